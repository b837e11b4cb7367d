/*
 * Registers Button as a component; clicks reach onClick through its Activate.
 */
#include "platform/gui/Button.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/gui/Graphic.h"

namespace Platform {

LONGARM_COMPONENT(Button)

}  // namespace Platform
