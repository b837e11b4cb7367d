/*
 * Polls the round and applies both object lists again on each Update while the reward counts as
 * taken and the round is not lost.
 */
#include "level/Underwear.h"

#include "level/LevelObjectKit.h"
#include "platform/core/ComponentRegistry.h"

namespace Assets::Larkspan::Script {

LONGARM_COMPONENT(Underwear)

void Underwear::Update() {
    if (LevelObjectKit::State() == GameState::lose || !LevelObjectKit::RewardTaken()) return;
    LevelObjectKit::SetActiveAll(objActive, true);
    LevelObjectKit::SetActiveAll(objDeactive, false);
}

}  // namespace Assets::Larkspan::Script
