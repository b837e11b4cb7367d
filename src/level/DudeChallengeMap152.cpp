/*
 * Registers the variant; its walk still begins in the inherited Start.
 */
#include "level/DudeChallengeMap152.h"

#include "platform/core/ComponentRegistry.h"

namespace Assets::Larkspan::Script {

LONGARM_COMPONENT(DudeChallengeMap152)

}  // namespace Assets::Larkspan::Script
