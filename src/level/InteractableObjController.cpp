#include "level/InteractableObjController.h"

#include "platform/core/ComponentRegistry.h"

namespace Assets::Larkspan::Script {
LONGARM_COMPONENT(InteractableObjController)
}
