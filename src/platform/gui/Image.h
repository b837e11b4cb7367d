#pragma once
// A sprite or a plain colour in a user-interface rectangle, optionally filled only in part.

#include <string>

#include "platform/gui/Graphic.h"

namespace Platform {

class Image : public Graphic {
  public:
    enum class Type { Simple = 0, Filled = 1 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };
    // Where the fill grows from. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    // Radial360: 0 bottom, 1 right, 2 top, 3 left.
    using FillOrigin = int;

    std::string sprite;  // asset path (SVG or PNG); empty draws the colour alone
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    FillOrigin fillOrigin = 0;
    float fillAmount = 1.0f;      // 0..1 of the image drawn when Filled
    bool fillClockwise = true;    // radial fills only
    bool preserveAspect = false;  // fits the sprite inside the rectangle keeping its shape

    // Sizes the rectangle to the sprite's pixels (no effect until the sprite's size is known).
    void SetNativeSize();

    void PopulateMesh(UIMesh& mesh, float alpha) override;

    void Fields(FieldVisitor& f) override {
        Graphic::Fields(f);
        f("sprite", sprite);
        f("type", type);
        f("fillMethod", fillMethod);
        f("fillOrigin", fillOrigin);
        f("fillAmount", fillAmount);
        f("fillClockwise", fillClockwise);
        f("preserveAspect", preserveAspect);
    }

    // The sprite's size in pixels, or (0, 0) when it is unknown (no renderer, missing file). The drawing
    // backend installs the lookup.
    using SpriteSizeLookup = Vector2 (*)(const std::string& sprite);
    static void SetSpriteSizeLookup(SpriteSizeLookup lookup);
    static Vector2 SpriteSize(const std::string& sprite);
};

}  // namespace Platform
