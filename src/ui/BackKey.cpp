/*
 * Tests the screens from the top down and lets the first match handle the key. The order of the
 * tests is the rule: a screen checked earlier hides those after it. True means the key is used up,
 * even where nothing happens.
 */
#include "ui/BackKey.h"

#include "audio/SoundMusicController.h"
#include "level/GameplayController.h"
#include "platform/core/GameObject.h"
#include "ui/PanelComingSoon.h"
#include "ui/PanelController.h"
#include "ui/PanelGameplay.h"
#include "ui/PanelHome.h"
#include "ui/PanelLose.h"
#include "ui/PanelWin.h"

namespace Assets::Larkspan::Script {

namespace {

template <class P>
bool Visible() {
    return P::instance && P::instance->IsVisible();
}

// A result pop-up closes and the home screen opens (home music, level unloaded).
void ResultToHome(PanelBase& popup) {
    // Closes silently, since the home screen's Show below is the one asked for the click sound.
    popup.Hide(false);
    if (GameplayController::instance) GameplayController::instance->gameState = GameState::pause;
    if (SoundMusicController::instance) SoundMusicController::instance->StopSound();
    if (PanelHome::instance) PanelHome::instance->Show(true);
}

}  // namespace

bool BackKey::Press() {
    // Swallows the key so that nothing beneath the pop-up reacts.
    if (PanelController::ModalPopupVisible()) return true;
    if (Visible<PanelComingSoon>()) {
        PanelComingSoon::instance->ButtonBack();
        return true;
    }
    if (Visible<PanelLose>()) {
        ResultToHome(*PanelLose::instance);
        return true;
    }
    if (Visible<PanelWin>()) {
        ResultToHome(*PanelWin::instance);
        return true;
    }
    if (PanelGameplay* hud = PanelGameplay::instance) {
        Platform::Button* showUI = hud->btnShowUI.Get();
        // The display counts as hidden by the player only while its show button is really on
        // screen; activeInHierarchy also rules out a button under an inactive parent.
        if (!hud->IsVisible() && showUI && showUI->gameObject().activeInHierarchy()) {
            hud->ButtonShowUI();
            return true;
        }
        if (hud->IsVisible()) {
            hud->ButtonBack();
            return true;
        }
    }
    if (Visible<PanelHome>()) return false;
    return true;  // between a level's end and its pop-up, or while a level loads
}

}  // namespace Assets::Larkspan::Script
