/*
 * Makes the collider mandatory and sets it by where the door stands as a move ends.
 */
#include "level/Doors.h"

#include "platform/core/ComponentRegistry.h"

namespace Assets::Larkspan::Script {

LONGARM_COMPONENT(Doors)

bool Doors::Prepare() {
    return NeedCollider();
}

void Doors::MoveEnds() {
    SetDanger(!AtOrigin());
}

}  // namespace Assets::Larkspan::Script
