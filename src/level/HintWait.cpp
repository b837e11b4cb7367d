/*
 * Registers the component that holds a hint marker's waiting time.
 */
#include "level/HintWait.h"

#include "platform/core/ComponentRegistry.h"

namespace Assets::Larkspan::Script {

LONGARM_COMPONENT(HintWait)

}  // namespace Assets::Larkspan::Script
