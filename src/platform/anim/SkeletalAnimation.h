#pragma once
// A skeletal animation in the world: drawn by the sprite pass at its object's transform, ordered like
// sprites.

#include <cstdint>

#include "platform/anim/SkeletonPlayer.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Vector.h"
#include "platform/render/RenderList.h"

namespace Platform {

// Skeleton units become world units through pixelsPerUnit, then the object's scale, turn and position.
// Attachments are drawn as rectangles (a sheared attachment is drawn unsheared at its size and turn).
class SkeletalAnimation : public Component, public Anim::SkeletonPlayer {
  public:
    int sortingOrder = 0;       // as SpriteRenderer: higher draws later; ties draw in creation order
    Color color{};              // multiplied with every slot's colour
    float pixelsPerUnit = 100;  // skeleton units per world unit, above 0

    SkeletalAnimation() : serial_(NextRenderSerial()) {}
    ~SkeletalAnimation() override;

    void Fields(FieldVisitor& f) override {
        PlayerFields(f);
        f("sortingOrder", sortingOrder);
        f("color", color);
        f("pixelsPerUnit", pixelsPerUnit);
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

    // Every animation that is enabled on an active object, in no particular order.
    static const RenderList<SkeletalAnimation>& Live();
    std::uint64_t serial() const { return serial_; }

  private:
    friend class RenderList<SkeletalAnimation>;
    int renderListIndex_ = -1;
    std::uint64_t serial_;
};

}  // namespace Platform
