/*
 * Looks for a hand with a ray from the component's own position and answers with two chained
 * tweens on the glove. Start must run first, since it works out the direction, both end positions
 * and the layer mask that Update uses.
 */
#include "level/BoxingObj.h"

#include "level/LevelObjectKit.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"

namespace Assets::Larkspan::Script {

using Platform::Vector2;

LONGARM_COMPONENT(BoxingObj)

void BoxingObj::Fields(Platform::FieldVisitor& f) {
    f("distance", distance);
    f("dir", dir);
    f("handBoxing", handBoxing);
    f("nextPos", nextPos);
    f("ease", ease);
}

Vector2 BoxingObj::DirectionVector(Direction d) {
    switch (d) {
        case Direction::up:
            return {0.0f, 1.0f};
        case Direction::down:
            return {0.0f, -1.0f};
        case Direction::left:
            return {-1.0f, 0.0f};
        case Direction::right:
            return {1.0f, 0.0f};
    }
    // Reached when the number in dir matches no enumerator; it then counts as up.
    return {0.0f, 1.0f};
}

Platform::GameObject* BoxingObj::Glove() const {
    return handBoxing ? handBoxing.Get() : &gameObject();
}

void BoxingObj::Start() {
    dirVt = DirectionVector(dir);
    originPos = Glove()->transform().localPosition().XY();
    // A nextPos of about (0, 0) counts as not authored: from local (2, 1), with dir left and
    // distance 3, it becomes (-1, 1).
    if (nextPos.SqrMagnitude() < 1e-10f) nextPos = transform().localPosition().XY() + dirVt * distance;
    handMask_ = Platform::LayerMask::GetMask({"Hand"});
}

void BoxingObj::Update() {
    if (active || LevelObjectKit::State() != GameState::play) return;
    const Vector2 from = transform().position().XY();
    const Platform::RaycastHit2D hit = Platform::Physics2D::Raycast(from, dirVt, distance, handMask_);
    if (!hit.collider) return;
    Platform::Log::Debug("hitname::" + hit.collider->gameObject().name());
    // Set before the tween starts and cleared when the way back completes, so no second punch can
    // start on top of the first.
    active = true;
    Platform::Transform& glove = Glove()->transform();
    const float z = glove.localPosition().z;
    Platform::Tween::MoveLocal(glove, {nextPos.x, nextPos.y, z}, 0.2f)
        .SetEase(ease)
        .OnComplete([this, &glove, z] {
            Platform::Tween::MoveLocal(glove, {originPos.x, originPos.y, z}, 0.2f).OnComplete([this] {
                active = false;
            });
        });
}

}  // namespace Assets::Larkspan::Script
