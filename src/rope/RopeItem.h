#pragma once
// One straight segment of the rope: its ends, thickness and length, its two drawn strips, and its contact
// tests (enemies along it, a block at its start). The chain writes it; the factory pools it.

#include <cstddef>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/core/Vector.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/SpriteRenderer.h"

namespace Assets::Larkspan::Script {
class BlockOutline;
}

namespace DrawRope {

class RopeItem : public Platform::Component {
  public:
    Platform::Ref<Platform::SpriteRenderer> renderRope;    // inner strip; found on the first child when unset
    Platform::Ref<Platform::SpriteRenderer> renderBonder;  // outline strip on this object; found when unset
    // Round elbow at the segment's start (where it meets the segment before): one disc, outline ring round
    // the sleeve colour, at the outline strip's order (the inner strips draw over it), so a bend shows no
    // notch. Optional.
    Platform::Ref<Platform::SpriteRenderer> renderJoint;
    // x: how much longer the outline strip is than the segment; y: how much thinner the inner strip is.
    Platform::Vector2 bonderSize{1.0f, 1.0f};
    Platform::Vector2 startPoint{};  // world units
    Platform::Vector2 endPoint{};
    float size = 0.0f;                         // thickness, world units
    float distance = 0.0f;                     // always |endPoint - startPoint| after any write
    Platform::RaycastHit2D hit;                // last enemy ray along endPoint - startPoint
    Platform::RaycastHit2D hit1;               // last enemy ray along startPoint - endPoint
    Platform::Ref<Platform::Collider2D> hit2;  // last block test: the collider found, or none
    Platform::Ref<Assets::Larkspan::Script::BlockOutline> block;  // the outline this segment switched on

    void Awake() override;
    void OnDisable() override;
    void Fields(Platform::FieldVisitor& f) override;

    bool IsActive() const;
    void SetIsActive(bool value);  // no change when already in that state
    const std::string& Sprite() const;
    void SetSprite(const std::string& sprite);
    float Size() const { return size; }
    void SetSize(float value);
    Platform::Vector2 StartPoint() const { return startPoint; }
    void SetStartPoint(Platform::Vector2 value);
    Platform::Vector2 EndPoint() const { return endPoint; }
    void SetEndPoint(Platform::Vector2 value);
    float Distance() const { return distance; }

    void SetData(float newSize, Platform::Vector2 newStart, Platform::Vector2 newEnd);
    void SetData(Platform::Vector2 newStart, Platform::Vector2 newEnd);
    // Redraws the segment; a negative delta draws it that much shorter at its end.
    void SetDeltaSize(float delta);

    // Enemy rays from the drawn middle both ways along the segment; a hit loses the round.
    void CheckLose();
    // Block overlap at the start point: lights the block's outline, or switches the one lit before off.
    void CheckBlock();

    // Same ends under the rope's same-point rule; absent equals absent only.
    static bool AreEqual(const RopeItem* a, const RopeItem* b);
    bool Equals(const Platform::Object* other) const;
    // hash(x) ^ (hash(y) << 2) of endPoint - startPoint.
    std::size_t GetHashCode() const;

    void ChangeRenderSize(float delta);
    void ChangeTranform(float delta);

  private:
    void FindRenderers();
    void SwitchBlockOff();
};

inline bool operator==(const RopeItem& a, const RopeItem& b) {
    return RopeItem::AreEqual(&a, &b);
}

}  // namespace DrawRope
