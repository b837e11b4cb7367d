/*
 * Keeps one rope segment's drawing in step with its two ends and tests it for contacts. The point
 * setters and SetData store the ends, recompute distance, then resize the strips and place the
 * transform, in that order, because both drawing steps read distance. CheckLose builds its rays
 * from the drawn size and transform, so it tests what was last drawn, including a shortening by
 * SetDeltaSize. CheckBlock remembers the outline it lit in block, and SwitchBlockOff releases it
 * when the contact ends or the object is disabled.
 */
#include "rope/RopeItem.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "level/BlockOutline.h"
#include "level/GameplayController.h"
#include "level/InteractableObjController.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "rope/RopeCastResult.h"
#include "rope/RopeControl.h"

namespace DrawRope {

using Assets::Larkspan::Script::BlockOutline;
using Assets::Larkspan::Script::GameplayController;
using Assets::Larkspan::Script::InteractableObjController;
using Platform::Vector2;

LONGARM_COMPONENT(RopeItem)

void RopeItem::Fields(Platform::FieldVisitor& f) {
    // The ray and overlap results and the lit block are not visited; distance is visited as
    // stored, not recomputed from the ends.
    f("renderRope", renderRope);
    f("renderBonder", renderBonder);
    f("renderJoint", renderJoint);
    f("bonderSize", bonderSize);
    f("startPoint", startPoint);
    f("endPoint", endPoint);
    f("size", size);
    f("distance", distance);
}

namespace {
constexpr float kRad2Deg = static_cast<float>(180.0 / std::numbers::pi);
// Sprite() returns a reference, so the answer for a missing inner strip must be an object that
// outlives the call.
const std::string kNoSprite;

// Null when nothing was hit or the collider's object has no such component; CheckLose passes that
// null on with the hit point.
InteractableObjController* ObjectOf(const Platform::RaycastHit2D& h) {
    return h.collider ? h.collider->gameObject().GetComponent<InteractableObjController>() : nullptr;
}
}  // namespace

void RopeItem::Awake() {
    FindRenderers();
}

void RopeItem::FindRenderers() {
    // Only unset references are filled, so renderers assigned beforehand are kept. The child count
    // is checked before child 0 is read.
    if (!renderBonder) renderBonder = gameObject().GetComponent<Platform::SpriteRenderer>();
    if (!renderRope && transform().childCount() > 0)
        renderRope = transform().GetChild(0)->gameObject().GetComponent<Platform::SpriteRenderer>();
}

void RopeItem::OnDisable() {
    // A segment that is deactivated, for example into the pool, must not leave its block's outline
    // lit.
    SwitchBlockOff();
}

bool RopeItem::IsActive() const {
    return gameObject().activeSelf();
}

void RopeItem::SetIsActive(bool value) {
    if (gameObject().activeSelf() != value) gameObject().SetActive(value);
}

const std::string& RopeItem::Sprite() const {
    return renderRope ? renderRope->sprite : kNoSprite;
}

void RopeItem::SetSprite(const std::string& sprite) {
    if (renderRope) renderRope->sprite = sprite;
}

void RopeItem::SetSize(float value) {
    size = value;
    // Thickness moves neither the ends nor the middle, so the transform needs no update.
    ChangeRenderSize(0.0f);
}

void RopeItem::SetStartPoint(Vector2 value) {
    startPoint = value;
    distance = Vector2::Distance(startPoint, endPoint);
    ChangeRenderSize(0.0f);
    ChangeTranform(0.0f);
}

void RopeItem::SetEndPoint(Vector2 value) {
    endPoint = value;
    distance = Vector2::Distance(startPoint, endPoint);
    ChangeRenderSize(0.0f);
    ChangeTranform(0.0f);
}

void RopeItem::SetData(float newSize, Vector2 newStart, Vector2 newEnd) {
    // The size goes in first, because the overload called next already draws with it.
    size = newSize;
    SetData(newStart, newEnd);
}

void RopeItem::SetData(Vector2 newStart, Vector2 newEnd) {
    startPoint = newStart;
    endPoint = newEnd;
    distance = Vector2::Distance(startPoint, endPoint);
    ChangeRenderSize(0.0f);
    ChangeTranform(0.0f);
}

void RopeItem::SetDeltaSize(float delta) {
    // distance and endPoint keep their full values, so the shortening is only drawn and the next
    // setter draws the whole length again.
    ChangeRenderSize(delta);
    ChangeTranform(delta);
}

void RopeItem::ChangeRenderSize(float delta) {
    // The inner strip is at most 1 unit thick. With bonderSize (1, 1), distance 4, size 1.5 and
    // delta -0.5, the inner strip is 3.5 by 0.5 and the outline 4.5 by 1.5.
    const float inner = std::min(size - bonderSize.y, 1.0f);
    if (renderRope) renderRope->size = {distance + delta, inner};
    if (renderBonder) renderBonder->size = {distance + bonderSize.x + delta, size};
    if (renderJoint) renderJoint->size = {size, size};
}

void RopeItem::ChangeTranform(float delta) {
    // Coinciding ends give atan2(0, 0), which is 0, so a segment of no length is drawn unrotated.
    Vector2 d = endPoint - startPoint;
    float angle =
        static_cast<float>(std::atan2(static_cast<double>(d.y), static_cast<double>(d.x))) * kRad2Deg;
    transform().SetRotation(angle);
    Vector2 e = endPoint;
    // A segment of length 0 has no direction to shorten along; it stays a point.
    if (delta != 0.0f && distance != 0.0f) e = startPoint + (d * (distance + delta)) / distance;
    // The strips are centred on the drawn part, not on the full segment: from (0, 0) to (4, 0)
    // with delta -1, e is (3, 0) and the middle (1.5, 0). The depth z is kept.
    Vector2 mid = (startPoint + e) / 2.0f;
    transform().SetPosition({mid.x, mid.y, transform().position().z});
    if (Platform::SpriteRenderer* joint = renderJoint.Get()) {
        Platform::Transform& t = joint->transform();
        // The joint stays at the start whatever delta is, since shortening happens at the other
        // end.
        t.SetPosition({startPoint.x, startPoint.y, t.position().z});
    }
}

void RopeItem::CheckLose() {
    int mask = RopeControl::LayerBit("Enemy");
    Vector2 origin = transform().position().XY();
    float drawn = renderRope ? renderRope->size.x : distance;
    // Half the drawn length each way from the middle covers the strip: drawn 4 at scale 1 gives
    // two rays of 2.
    float length = drawn / 2.0f * transform().localScale().x;
    Vector2 dir = endPoint - startPoint;
    // Cleared first, so that a result of an earlier call does not remain when the layer is missing
    // and no ray is cast.
    hit = Platform::RaycastHit2D{};
    hit1 = Platform::RaycastHit2D{};
    if (mask != 0) {
        hit = Platform::Physics2D::Raycast(origin, dir, length, mask);
        hit1 = Platform::Physics2D::Raycast(origin, -dir, length, mask);
    }
    GameplayController* gc = GameplayController::instance;
    if (!gc) return;
    // At most one loss is reported per call; the ray towards endPoint takes precedence.
    if (hit)
        gc->Lose(hit.point, ObjectOf(hit));
    else if (hit1)
        gc->Lose(hit1.point, ObjectOf(hit1));
}

void RopeItem::CheckBlock() {
    int mask = RopeControl::LayerBit("Block");
    float radius = renderBonder ? renderBonder->size.y : size;
    Platform::Collider2D* found =
        mask != 0 ? Platform::Physics2D::OverlapCircle(startPoint, radius, mask) : nullptr;
    hit2 = found;
    if (found) {
        if (BlockOutline* outline = found->gameObject().GetComponent<BlockOutline>()) {
            block = outline;
            outline->TurnOutline(gameObject().name(), true);
        }
    } else {
        SwitchBlockOff();
    }
}

void RopeItem::SwitchBlockOff() {
    if (BlockOutline* outline = block.Get()) {
        outline->TurnOutline(gameObject().name(), false);
        // Forgetting the outline makes a repeated call do nothing.
        block = nullptr;
    }
}

bool RopeItem::AreEqual(const RopeItem* a, const RopeItem* b) {
    if (!a || !b) return !a && !b;
    // Direction counts: a segment from A to B does not equal one from B to A unless the ends
    // coincide.
    return RopeCastResult::Coincide(a->startPoint, b->startPoint) &&
           RopeCastResult::Coincide(a->endPoint, b->endPoint);
}

bool RopeItem::Equals(const Platform::Object* other) const {
    const auto* item = dynamic_cast<const RopeItem*>(other);
    return item && AreEqual(this, item);
}

std::size_t RopeItem::GetHashCode() const {
    // Only the offset between the ends is hashed, so (0, 0) to (1, 2) and (5, 5) to (6, 7) share a
    // hash though they are not equal.
    Vector2 d = endPoint - startPoint;
    return std::hash<float>{}(d.x) ^ (std::hash<float>{}(d.y) << 2);
}

}  // namespace DrawRope
