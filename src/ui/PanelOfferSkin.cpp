/*
 * Starts hidden, and each opening pauses the round and stores a later level for the offer before
 * the panel appears.
 */
#include "ui/PanelOfferSkin.h"

#include "level/GameplayController.h"
#include "platform/core/ComponentRegistry.h"
#include "progress/VariableController.h"

namespace Assets::Larkspan::Script {

LONGARM_COMPONENT(PanelOfferSkin)

void PanelOfferSkin::Awake() {
    if (!instance) instance = this;
}

void PanelOfferSkin::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void PanelOfferSkin::Start() {
    PanelBase::Hide(false);
}

void PanelOfferSkin::Show(bool playSoundClick) {
    if (GameplayController::instance) GameplayController::instance->gameState = GameState::pause;
    // Stored on opening, whatever the player then does: 10 becomes 15, and a second opening makes
    // it 20.
    VariableController::SetLastLevelShowOfferSkin(VariableController::LastLevelShowOfferSkin() + 5);
    PanelBase::Show(playSoundClick);
}

}  // namespace Assets::Larkspan::Script
