#pragma once
// A shape that shows sprites set to draw inside it and hides sprites set to draw outside it (never drawn
// itself).

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Vector.h"
#include "platform/render/RenderList.h"

namespace Platform {

// Several masks add up (their union). A sprite with MaskInteraction::VisibleInsideMask shows only where a
// mask covers it, so with no mask it is hidden; VisibleOutsideMask shows only where no mask covers it.
class SpriteMask : public Component {
  public:
    std::string sprite;         // asset path whose alpha is the shape; empty: the rectangle `size`
    Vector2 size{1.0f, 1.0f};   // world units, before the object's scale
    Vector2 pivot{0.5f, 0.5f};  // as SpriteRenderer::pivot
    float alphaCutoff = 0.2f;   // sprite alpha at or below this does not mask; above it masks by that alpha
    // When set, the mask acts only on sprites with backSortingOrder < sortingOrder <= frontSortingOrder.
    bool isCustomRange = false;
    int frontSortingOrder = 0;
    int backSortingOrder = 0;

    SpriteMask() : serial_(NextRenderSerial()) {}
    ~SpriteMask() override;

    void Fields(FieldVisitor& f) override {
        f("sprite", sprite);
        f("size", size);
        f("pivot", pivot);
        f("alphaCutoff", alphaCutoff);
        f("isCustomRange", isCustomRange);
        f("frontSortingOrder", frontSortingOrder);
        f("backSortingOrder", backSortingOrder);
    }

    bool Affects(int sortingOrder) const {
        return !isCustomRange || (sortingOrder > backSortingOrder && sortingOrder <= frontSortingOrder);
    }

    void OnEnable() override;
    void OnDisable() override;
    static const RenderList<SpriteMask>& Live();
    std::uint64_t serial() const { return serial_; }

  private:
    friend class RenderList<SpriteMask>;
    int renderListIndex_ = -1;
    std::uint64_t serial_;
};

}  // namespace Platform
