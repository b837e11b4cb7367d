#include "level/GameplayController.h"

#include "platform/core/ComponentRegistry.h"

namespace Assets::Larkspan::Script {

LONGARM_COMPONENT(GameplayController)

void GameplayController::Awake() {
    if (!instance) instance = this;
}

void GameplayController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void GameplayController::Lose(Platform::Vector2 hitPoint, InteractableObjController* /*objLose*/) {
    if (gameState == GameState::win || alreadyLose) return;
    alreadyLose = true;
    loseHitPoint = hitPoint;
    gameState = GameState::lose;
}

}  // namespace Assets::Larkspan::Script
