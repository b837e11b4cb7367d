/*
 * Supplies the turning and the danger switching that BackAndForth's movement calls for.
 */
#include "level/Piranha.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Transform.h"

namespace Assets::Larkspan::Script {

LONGARM_COMPONENT(Piranha)

namespace {

void Mirror(Platform::Transform& t) {
    Platform::Vector3 s = t.localScale();
    s.x = -s.x;
    t.SetLocalScale(s);
}

}  // namespace

bool Piranha::Prepare() {
    originPos = transform().localPosition().XY();
    if (onOffColl && !NeedCollider()) return false;
    // This flip is undone by the first MoveBegins, so the first swim has the authored facing.
    Mirror(transform());
    return true;
}

void Piranha::MoveBegins() {
    Mirror(transform());
}

void Piranha::MoveEnds() {
    // Arrival anywhere but the origin turns the danger on.
    if (onOffColl) SetDanger(!AtOrigin());
}

}  // namespace Assets::Larkspan::Script
