/*
 * Pauses the round while its message is up; the back button then closes the play display, stops
 * the sound and brings up the home screen, reaching each through its instance pointer.
 */
#include "ui/PanelComingSoon.h"

#include "audio/SoundMusicController.h"
#include "level/GameplayController.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/gui/ActionRegistry.h"
#include "ui/PanelGameplay.h"
#include "ui/PanelHome.h"

namespace Assets::Larkspan::Script {

LONGARM_COMPONENT(PanelComingSoon)
LONGARM_ACTION(PanelComingSoon, ButtonBack)

void PanelComingSoon::Awake() {
    if (!instance) instance = this;
}

void PanelComingSoon::OnDestroy() {
    // A duplicate that did not register in Awake must leave the first one's pointer alone.
    if (instance == this) instance = nullptr;
}

void PanelComingSoon::Show(bool playSoundClick) {
    if (GameplayController::instance) GameplayController::instance->gameState = GameState::pause;
    PanelBase::Show(playSoundClick);
}

void PanelComingSoon::ButtonBack() {
    Hide(false);
    if (PanelGameplay::instance) PanelGameplay::instance->Hide(false);
    if (SoundMusicController::instance) SoundMusicController::instance->StopSound();
    if (PanelHome::instance) PanelHome::instance->Show(true);
}

}  // namespace Assets::Larkspan::Script
