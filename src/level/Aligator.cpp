/*
 * Takes the rest position from where the scene placed the object, and switches danger at each
 * move's start, on only when leaving rest.
 */
#include "level/Aligator.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Transform.h"

namespace Assets::Larkspan::Script {

LONGARM_COMPONENT(Aligator)

bool Aligator::Prepare() {
    originPos = transform().localPosition().XY();
    return !onOffColl || NeedCollider();
}

void Aligator::MoveBegins() {
    if (onOffColl) SetDanger(AtOrigin());
}

}  // namespace Assets::Larkspan::Script
