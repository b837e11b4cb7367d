/*
 * Brings the panels into their starting state and keeps the round paused while pop-ups need it.
 * HoldRound remembers the game state and pauses, GiveBackRound restores that state when the last
 * holder leaves, and Update pauses again in each frame that shows a modal pop-up. They share
 * holders_ and heldState_, while the game state itself lives in GameplayController.
 */
#include "ui/PanelController.h"

#include <algorithm>

#include "level/GameplayController.h"
#include "platform/core/ComponentRegistry.h"
#include "ui/PanelComingSoon.h"
#include "ui/PanelGameplay.h"
#include "ui/PanelHack.h"
#include "ui/PanelLevel.h"
#include "ui/PanelLoading.h"
#include "ui/PanelLose.h"
#include "ui/PanelNetwork.h"
#include "ui/PanelOfferSkin.h"
#include "ui/PanelPush.h"
#include "ui/PanelRate.h"
#include "ui/PanelSetting.h"
#include "ui/PanelShop.h"
#include "ui/PanelWin.h"

namespace Assets::Larkspan::Script {

LONGARM_COMPONENT(PanelController)

namespace {
template <class P>
void HideIfPresent() {
    if (P::instance) P::instance->Hide(false);
}
template <class P>
bool Visible() {
    return P::instance && P::instance->IsVisible();
}
}  // namespace

// The first controller to wake becomes the instance; Start and Update return at once in any other.
void PanelController::Awake() {
    if (!instance) instance = this;
}

void PanelController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void PanelController::Start() {
    if (instance != this) return;
    // The start-up order (the developer panel stays open under its own switch), then the loading screen
    // over the home screen.
    HideIfPresent<PanelGameplay>();
    HideIfPresent<PanelWin>();
    HideIfPresent<PanelLose>();
    HideIfPresent<PanelSetting>();
    HideIfPresent<PanelLevel>();
    HideIfPresent<PanelNetwork>();
    if (!PanelHack::HackLevelMode()) HideIfPresent<PanelHack>();
    HideIfPresent<PanelRate>();
    HideIfPresent<PanelPush>();
    HideIfPresent<PanelComingSoon>();
    HideIfPresent<PanelShop>();
    if (PanelLoading::instance) PanelLoading::instance->Show(false);
}

// Only these pop-ups make Update force a pause. Another panel that needs the round stopped has to
// arrange it itself, for instance through HoldRound.
bool PanelController::ModalPopupVisible() {
    return Visible<PanelRate>() || Visible<PanelPush>() || Visible<PanelNetwork>() ||
           Visible<PanelOfferSkin>();
}

void PanelController::Update() {
    if (instance != this || !GameplayController::instance) return;
    // A reference, so the assignment below changes the game's own state.
    GameState& state = GameplayController::instance->gameState;
    // Closing a pop-up restores nothing here; the state comes back through GiveBackRound.
    if (!ModalPopupVisible()) return;
    // The level flow moved the round on under an open pop-up (a level that finished setting up): that is
    // what the round goes back to.
    if (!holders_.empty() && state != GameState::pause) heldState_ = state;
    state = GameState::pause;
}

// The holder serves only as an identity and is never dereferenced, so the same pointer must be
// passed to GiveBackRound. Holding twice adds one entry, and one give-back releases it.
void PanelController::HoldRound(const void* holder) {
    GameplayController* gc = GameplayController::instance;
    if (!gc) return;
    // Without a controller the round is still paused, but no state is remembered for
    // GiveBackRound.
    if (PanelController* pc = instance) {
        auto& holders = pc->holders_;
        const bool held = std::find(holders.begin(), holders.end(), holder) != holders.end();
        // If A holds a running round, the running state is saved. When B then holds, the round is
        // already paused and the saved state stays; without this test B would overwrite it with
        // pause and the round would never resume.
        if (holders.empty() || gc->gameState != GameState::pause) pc->heldState_ = gc->gameState;
        if (!held) holders.push_back(holder);
    }
    gc->gameState = GameState::pause;
}

void PanelController::GiveBackRound(const void* holder) {
    PanelController* pc = instance;
    if (!pc) return;
    auto& holders = pc->holders_;
    const auto it = std::find(holders.begin(), holders.end(), holder);
    // A holder that is not listed changes nothing, so a repeated give-back cannot end another's
    // hold.
    if (it == holders.end()) return;
    holders.erase(it);
    // While another holder remains, the round stays paused, in whatever order the holders leave.
    if (holders.empty() && GameplayController::instance)
        GameplayController::instance->gameState = pc->heldState_;
}

}  // namespace Assets::Larkspan::Script
