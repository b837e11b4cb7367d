#pragma once
// Draws one sprite at its object's transform: explicit size, colour, sorting order, simple or tiled.

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Vector.h"
#include "platform/render/RenderList.h"

namespace Platform {

class SpriteOutline;

class SpriteRenderer : public Component {
  public:
    enum class DrawMode { Simple = 0, Sliced = 1, Tiled = 2 };
    // How the sprite meets the sprite masks (SpriteMask): ignores them, shows only inside, or only outside.
    enum class MaskInteraction { None = 0, VisibleInsideMask = 1, VisibleOutsideMask = 2 };

    std::string sprite;        // asset path under assets/ (SVG or PNG); empty draws nothing
    Vector2 size{1.0f, 1.0f};  // drawn size in world units, before the object's scale
    Color color{};             // multiplied with the sprite's pixels
    int sortingOrder = 0;      // higher draws later (on top); equal orders draw in creation order
    // Simple stretches the art over `size`; Sliced keeps the borders below at their natural size and
    // stretches the middle; Tiled repeats the art at its natural size (pixels / pixelsPerUnit) from the left
    // edge, centred vertically, clipping the last tile.
    DrawMode drawMode = DrawMode::Simple;
    float pixelsPerUnit = 100;  // sprite pixels per world unit, for the sprite's natural size
    bool flipX = false;
    bool flipY = false;
    Vector2 pivot{0.5f, 0.5f};  // the point of the rect at the object's position, 0..1 from bottom-left
    Vector2 sliceLeftBottom{};  // Sliced: art pixels of the left and bottom borders
    Vector2 sliceRightTop{};    // Sliced: art pixels of the right and top borders
    MaskInteraction maskInteraction = MaskInteraction::None;

    SpriteRenderer() : serial_(NextRenderSerial()) {}
    ~SpriteRenderer() override;

    void Fields(FieldVisitor& f) override {
        f("sprite", sprite);
        f("size", size);
        f("color", color);
        f("sortingOrder", sortingOrder);
        f("drawMode", drawMode);
        f("pixelsPerUnit", pixelsPerUnit);
        f("flipX", flipX);
        f("flipY", flipY);
        f("pivot", pivot);
        f("sliceLeftBottom", sliceLeftBottom);
        f("sliceRightTop", sliceRightTop);
        f("maskInteraction", maskInteraction);
    }

    void OnEnable() override;
    void OnDisable() override;

    // Every renderer that is enabled on an active object, in no particular order.
    static const RenderList<SpriteRenderer>& Live();
    std::uint64_t serial() const { return serial_; }

  private:
    friend class RenderList<SpriteRenderer>;
    friend class SpriteOutline;
    int renderListIndex_ = -1;
    std::uint64_t serial_;
    // Set by an enabled SpriteOutline on the same object while it is linked to this renderer.
    SpriteOutline* outline_ = nullptr;

  public:
    SpriteOutline* outline() const { return outline_; }
};

}  // namespace Platform
