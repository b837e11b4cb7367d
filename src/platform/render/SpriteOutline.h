#pragma once
// A coloured outline drawn round the sprite of the same object, behind it (lights a barrier the rope
// touches).

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Vector.h"
#include "platform/render/RenderList.h"

namespace Platform {

class SpriteRenderer;

class SpriteOutline : public Component {
  public:
    Color color{1.0f, 1.0f, 1.0f, 1.0f};  // the outline's colour; alpha 0 hides it
    float width = 0.05f;                  // thickness in world units; drawn at least 1 pixel when above 0
    bool outlineOn = true;                // SetOutline's state

    ~SpriteOutline() override;

    void Fields(FieldVisitor& f) override {
        f("color", color);
        f("width", width);
        f("outlineOn", outlineOn);
    }

    void SetOutline(bool on) { outlineOn = on; }
    // Drawn this frame: on, visible colour, positive width.
    bool Visible() const { return outlineOn && color.a > 0.0f && width > 0.0f; }

    void OnEnable() override;
    void OnDisable() override;

    // Every enabled outline on an active object.
    static const RenderList<SpriteOutline>& Live();
    // Links to the SpriteRenderer of this object if not linked yet; the draw pass calls it each frame.
    SpriteRenderer* Target();

  private:
    friend class RenderList<SpriteOutline>;
    friend class SpriteRenderer;
    void Unlink(SpriteRenderer* renderer);
    int renderListIndex_ = -1;
    SpriteRenderer* target_ = nullptr;
};

}  // namespace Platform
