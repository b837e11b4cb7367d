/*
 * Gives level objects null-tolerant access to the current round, its hand and their object lists,
 * looked up afresh through the level flow's instance on each call, so nothing is cached between
 * levels.
 */
#include "level/LevelObjectKit.h"

#include "level/GameplayController.h"
#include "level/MapController.h"
#include "platform/core/Log.h"
#include "rope/MouseInput.h"
#include "rope/RopeControl.h"

namespace Assets::Larkspan::Script {

GameState LevelObjectKit::State() {
    return GameplayController::instance ? GameplayController::instance->gameState : GameState::pause;
}

// Any link of the chain may be missing, for instance between levels, and each is tested before the
// next is followed.
DrawRope::MouseInput* LevelObjectKit::Hand() {
    GameplayController* gc = GameplayController::instance;
    MapController* map = gc ? gc->mapController.Get() : nullptr;
    DrawRope::RopeControl* rc = map ? map->ropeControl.Get() : nullptr;
    return rc ? rc->mouseInput.Get() : nullptr;
}

bool LevelObjectKit::RewardTaken() {
    const DrawRope::MouseInput* hand = Hand();
    return hand && hand->mouseUp && hand->hitReward;
}

void LevelObjectKit::SetActiveAll(const std::vector<Platform::Ref<Platform::GameObject>>& list, bool on) {
    for (const auto& entry : list)
        if (Platform::GameObject* o = entry.Get()) o->SetActive(on);
}

// Only writes the warning, on every call; staying still is up to the caller.
void LevelObjectKit::Inert(const Platform::Component& who, const std::string& what) {
    Platform::Log::Warn(who.TypeName() + ": \"" + who.gameObject().name() + "\" " + what +
                        "; it stays still");
}

}  // namespace Assets::Larkspan::Script
