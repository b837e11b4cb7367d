/*
 * Turns a won level into stored progress, then into a visible pop-up. Show first moves the stored
 * level index on by one for the mode being played, then hands a reveal callback to the camera
 * zoom, and the panel appears only when that callback runs. The buttons therefore work with an
 * index that is already one ahead: the next-level button sets up the map from it as it stands,
 * while replay subtracts one. Each button that leaves the panel goes through Hide, which also
 * restores the camera.
 */
#include "ui/PanelWin.h"

#include <algorithm>
#include <cstdio>

#include "audio/SoundMusicController.h"
#include "level/GameplayController.h"
#include "level/MapChallengeController.h"
#include "level/MapController.h"
#include "level/ResultEffects.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/gui/ActionRegistry.h"
#include "progress/VariableController.h"
#include "ui/PanelController.h"
#include "ui/PanelLevel.h"

namespace Assets::Larkspan::Script {

using VC = VariableController;

LONGARM_COMPONENT(PanelWin)
LONGARM_ACTION(PanelWin, ButtonNextLevel)
LONGARM_ACTION(PanelWin, ButtonReplay)
LONGARM_ACTION(PanelWin, ButtonSelectLv)

void PanelWin::Awake() {
    if (!instance) instance = this;
}

void PanelWin::OnDestroy() {
    // Only the registered panel clears the pointer, so destroying a second copy leaves the first
    // one reachable.
    if (instance == this) instance = nullptr;
}

void PanelWin::Fields(Platform::FieldVisitor& f) {
    PanelBase::Fields(f);
    f("txtResult", txtResult);
    f("txtCoinPlus", txtCoinPlus);
    f("txtCoinCurrent", txtCoinCurrent);
    f("confetti", confetti);
}

namespace {
// The group a text sits in (its parent object), or nullptr.
Platform::GameObject* GroupOf(Platform::Text* text) {
    // A missing text and a text without a parent both end as nullptr, which callers skip.
    Platform::Transform* parent = text ? text->transform().parent() : nullptr;
    return parent ? &parent->gameObject() : nullptr;
}
}  // namespace

void PanelWin::SetTxtResult(const std::string& text) {
    if (Platform::Text* t = txtResult.Get()) t->text = text;
}

void PanelWin::Show(bool playSoundClick) {
    GameplayController* gc = GameplayController::instance;
    // The gain group may still be on from an earlier win, so it starts hidden; only a win that
    // pays coins turns it on again.
    if (Platform::GameObject* g = GroupOf(txtCoinPlus.Get())) g->SetActive(false);
    const bool challenge = gc && gc->challengeMode;
    if (VC::CurrentMapType() != EventType::normal) {
        VC::SetCurrentMapHalloweenID(VC::CurrentMapHalloweenID() + 1);
    } else if (challenge) {
        const int id = VC::CurrentMapChallengeId();
        // Coins are paid only in the isCoinRemain state. The state becomes isUnlock just after, so
        // winning the same level again pays nothing.
        if (MapChallengeController::GetState(id) == MapChallengeState::isCoinRemain) {
            int coins = gc->mapController ? gc->mapController->GetCoinChallenge() : 0;
            char plus[16];
            std::snprintf(plus, sizeof plus, "+%d", coins);
            if (Platform::Text* t = txtCoinPlus.Get()) t->text = plus;
            if (Platform::GameObject* g = GroupOf(txtCoinPlus.Get())) g->SetActive(true);
            VC::SetCoinChallenge(VC::CoinChallenge() + coins);
            VC::SetHighestMapChallengeIdAvailable(id);
        }
        MapChallengeController::SetState(id, MapChallengeState::isUnlock);
        VC::SetCurrentMapChallengeId(id + 1);
        // Only a locked successor changes, so one already won keeps isUnlock and cannot pay twice.
        // Winning id 4 stores id 5 and turns 5 from isLock into isCoinRemain.
        if (MapChallengeController::GetState(id + 1) == MapChallengeState::isLock)
            MapChallengeController::SetState(id + 1, MapChallengeState::isCoinRemain);
    } else {
        VC::SetCurrentMapId(VC::CurrentMapId() + 1);
        MapChallengeController::UnlockSeriesIfReached();
    }
    if (Platform::GameObject* g = GroupOf(txtCoinCurrent.Get())) g->SetActive(challenge);
    // Read after the payment above: with 30 coins held and 10 gained, the texts are "+10" and
    // "40".
    if (Platform::Text* t = txtCoinCurrent.Get()) t->text = std::to_string(VC::CoinChallenge());
    if (gc) {
        gc->countToShowOfferTime = 0;
        gc->ShowMask();
    }
    // The callback may run after the zoom, so it holds a reference and looks the panel up again,
    // doing nothing if it is gone.
    Platform::Ref<PanelWin> self(this);
    auto reveal = [self, playSoundClick, challenge] {
        PanelWin* panel = self.Get();
        if (!panel) return;
        GameplayController* g = GameplayController::instance;
        if (Platform::GameObject* effect = panel->confetti.Get(); effect && g)
            ResultEffects::Spawn(*effect, &g->transform());
        if (SoundMusicController::instance) SoundMusicController::instance->PlaySoundConfetti();
        if (!challenge && PanelController::instance) {
            PanelController::instance->CheckPush();
            PanelController::instance->CheckRate();
        }
        // The base version is named explicitly; a plain Show here would come back to this override
        // and record the win a second time.
        panel->PanelBase::Show(playSoundClick);
    };
    if (gc)
        gc->ZoomOutForResult(reveal);
    else
        reveal();
}

void PanelWin::Hide(bool playSoundClick) {
    if (GameplayController::instance) GameplayController::instance->RestoreCamSize();
    PanelBase::Hide(playSoundClick);
}

void PanelWin::ButtonNextLevel() {
    GameplayController* gc = GameplayController::instance;
    if (!gc) return;
    if (VC::CurrentMapType() == EventType::normal) gc->delayTimeChallenge = 0.0f;
    // Show has already advanced the stored index: this is the level after the one won.
    gc->SetupCurrentMap();
    Hide(false);
}

void PanelWin::ButtonReplay() {
    GameplayController* gc = GameplayController::instance;
    if (!gc) return;
    // Steps back over the advance made in Show: after winning index 4 the store holds 5, and 4 is
    // replayed. The two list modes also cap at the last entry, so a stored 25 with 20 maps gives
    // 19.
    int index = 0;
    if (VC::CurrentMapType() != EventType::normal) {
        index = VC::CurrentMapHalloweenID() - 1;
    } else if (gc->challengeMode) {
        index =
            std::min(VC::CurrentMapChallengeId() - 1, static_cast<int>(gc->listMapChallengeId.size()) - 1);
    } else {
        index = std::min(VC::CurrentMapId() - 1, static_cast<int>(gc->listMapId.size()) - 1);
    }
    gc->SetupMap(false, index, gc->challengeMode);
    Hide(false);
}

void PanelWin::ButtonSelectLv() {
    Hide(false);
    if (GameplayController::instance) GameplayController::instance->gameState = GameState::pause;
    if (VC::CurrentMapType() == EventType::normal && PanelLevel::instance) PanelLevel::instance->Show(true);
}

}  // namespace Assets::Larkspan::Script
