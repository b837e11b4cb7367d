/*
 * Runs the display over a level: it reacts to taps, shows the clock and passes the real work to
 * GameplayController, which holds the round state. Hint and skip share one path:
 * RequestRewardedVideo asks for a video and hands the outcome to SuccessShowHint or SuccessSkip,
 * where false ends the matter. A skip moves the stored progress on before it sets up the next map,
 * because later steps read it. The challenge clock is a chain of one-second routines held in
 * `countdown`, with at most one step pending. Scene references and singletons may be null and are
 * tested before use.
 */
#include "ui/PanelGameplay.h"

#include "audio/SoundMusicController.h"
#include "level/GameplayController.h"
#include "level/MapChallengeController.h"
#include "level/MapController.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/gui/ActionRegistry.h"
#include "progress/ActionHelper.h"
#include "progress/VariableController.h"
#include "services/CC_Interface.h"
#include "ui/PanelController.h"
#include "ui/PanelHome.h"
#include "ui/PanelLose.h"
#include "ui/RewardedRequest.h"

namespace Assets::Larkspan::Script {

using VC = VariableController;

LONGARM_COMPONENT(PanelGameplay)
LONGARM_ACTION(PanelGameplay, ButtonHideOfferHint)
LONGARM_ACTION(PanelGameplay, ButtonReplay)
LONGARM_ACTION(PanelGameplay, ButtonBack)
LONGARM_ACTION(PanelGameplay, ButtonHideUI)
LONGARM_ACTION(PanelGameplay, ButtonShowUI)
LONGARM_ACTION(PanelGameplay, ButtonHint)
LONGARM_ACTION(PanelGameplay, ButtonSkip)

void PanelGameplay::Awake() {
    // The first panel to wake keeps the slot and a second one leaves it alone. OnDestroy clears it
    // only for the panel that holds it, so the end of a duplicate does not cut off the live one.
    if (!instance) instance = this;
}

void PanelGameplay::Update() {
    // With the show button inactive there is nothing to put back. Once it is active, the pair
    // stays as it is while the round is in play or pause and the home screen is hidden. Another
    // state such as won or lost, a missing controller or a visible home screen swaps it back to
    // "hide".
    Platform::Button* showUI = btnShowUI.Get();
    if (!showUI || !showUI->gameObject().activeSelf()) return;
    GameplayController* gc = GameplayController::instance;
    const bool running = gc && (gc->gameState == GameState::play || gc->gameState == GameState::pause);
    if (running && !(PanelHome::instance && PanelHome::instance->IsVisible())) return;
    showUI->gameObject().SetActive(false);
    if (Platform::Button* hideUI = btnHideUI.Get()) hideUI->gameObject().SetActive(true);
}

void PanelGameplay::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void PanelGameplay::Fields(Platform::FieldVisitor& f) {
    PanelBase::Fields(f);
    f("txtLevel", txtLevel);
    f("txtTime", txtTime);
    f("imgClock", imgClock);
    f("btnHint", btnHint);
    f("btnHideUI", btnHideUI);
    f("btnShowUI", btnShowUI);
    f("tutoMap2", tutoMap2);
}

void PanelGameplay::Show(bool playSoundClick) {
    SetHintInteractable(true);
    if (Platform::GameObject* pointer = tutoMap2.Get()) pointer->SetActive(false);
    GameplayController* gc = GameplayController::instance;
    // CurrentMapId counts from 0, so ids 0 and 1 of the normal series, its first two levels, show
    // no hint button and id 2 does. Challenge mode and other series show it from their first map.
    bool hintShown =
        VC::CurrentMapId() > 1 || VC::CurrentMapType() != EventType::normal || (gc && gc->challengeMode);
    if (Platform::Button* hint = btnHint.Get()) hint->gameObject().SetActive(hintShown);
    if (Platform::Button* b = btnShowUI.Get()) b->gameObject().SetActive(false);
    if (Platform::Button* b = btnHideUI.Get()) b->gameObject().SetActive(true);
    PanelBase::Show(playSoundClick);
}

void PanelGameplay::ConfigButtonHintVideoIcon() {
    Platform::Button* hint = btnHint.Get();
    // GetChild(0) needs at least one child, hence the count test. ShowHintFirstTime is true once
    // the free hint is spent, the same reading ButtonHint uses.
    if (!hint || hint->transform().childCount() == 0) return;
    hint->transform().GetChild(0)->gameObject().SetActive(VC::ShowHintFirstTime());
}

void PanelGameplay::SetTxtLevel(const std::string& text) {
    if (Platform::Text* label = txtLevel.Get()) label->text = text;
}

void PanelGameplay::SetHintInteractable(bool value) {
    if (Platform::Button* hint = btnHint.Get()) hint->interactable = value;
}

bool PanelGameplay::HintInteractable() const {
    return btnHint && btnHint->interactable;
}

void PanelGameplay::SetClockVisible(bool visible) {
    if (Platform::Image* clock = imgClock.Get()) clock->gameObject().SetActive(visible);
}

void PanelGameplay::ShowOfferHint() {
    if (Platform::GameObject* pointer = tutoMap2.Get()) pointer->SetActive(true);
}

void PanelGameplay::ButtonHideOfferHint() {
    if (GameplayController::instance) GameplayController::instance->gameState = GameState::play;
}

void PanelGameplay::ButtonReplay() {
    if (GameplayController::instance) GameplayController::instance->SetupCurrentMap();
}

void PanelGameplay::ButtonBack() {
    // The pending clock step is stopped before the screens change, or it would go on counting for
    // a round that was left. Showing the home screen also unloads the level scene.
    if (GameplayController::instance && GameplayController::instance->challengeMode && countdown)
        StopRoutine(countdown);
    Hide(false);
    if (PanelHome::instance) PanelHome::instance->Show(true);
    if (SoundMusicController::instance) SoundMusicController::instance->StopSound();
}

void PanelGameplay::ButtonHideUI() {
    Hide(false);
    // The show button has to be active once the content is hidden, as it is the way back. Its
    // active state is also what makes Update start watching the round.
    if (Platform::Button* b = btnShowUI.Get()) b->gameObject().SetActive(true);
    if (Platform::Button* b = btnHideUI.Get()) b->gameObject().SetActive(false);
}

void PanelGameplay::ButtonShowUI() {
    // This is the full Show, so it also makes the hint button interactable again and puts the
    // pointer away.
    Show(true);
    if (Platform::Button* b = btnShowUI.Get()) b->gameObject().SetActive(false);
    if (Platform::Button* b = btnHideUI.Get()) b->gameObject().SetActive(true);
}

void PanelGameplay::ButtonHint() {
    if (!VC::ShowHintFirstTime()) {
        // A free hint goes through the same steps as a paid one, just without the video.
        SuccessShowHint(true);
        return;
    }
    RequestRewardedVideo("Reward_PanelGameplay_Hint", &PanelGameplay::SuccessShowHint);
}

void PanelGameplay::SuccessShowHint(bool show) {
    if (!show) return;
    if (Platform::GameObject* pointer = tutoMap2.Get()) pointer->SetActive(false);
    GameplayController* gc = GameplayController::instance;
    if (gc) {
        gc->StopCountShowOfferHint();
        if (MapController* map = gc->mapController.Get()) map->ShowHint();
    }
    if (SoundMusicController* sound = SoundMusicController::instance) {
        sound->StopSound();
        if (gc && gc->challengeMode) sound->PlaySoundClockFast();  // stopping the effects stopped it
    }
}

void PanelGameplay::ButtonSkip() {
    RequestRewardedVideo("Reward_PanelGameplay_Skip", &PanelGameplay::SuccessSkip);
}

// Without a services facade the request ends with a log line and `onResult` is not called, so a
// caller must not count on an answer. Otherwise the outcome may arrive long after this function
// has returned.
void PanelGameplay::RequestRewardedVideo(const std::string& placement,
                                         void (PanelGameplay::*onResult)(bool)) {
    CC_Interface* services = CC_Interface::current;
    if (!services) {
        Platform::Log::Warn("PanelGameplay: no game-services facade; " + placement + " is not available");
        return;
    }
    ToastWhenNoVideo(*services);
    // The answer may come after this panel is gone (a scene reset while the video shows).
    Platform::Ref<PanelGameplay> self(this);
    services->ShowRewardAds(placement, VC::MapIdForLog(), [self, onResult](bool earned) {
        if (PanelGameplay* panel = self.Get()) (panel->*onResult)(earned);
    });
}

void PanelGameplay::SuccessSkip(bool skip) {
    if (!skip) return;
    GameplayController* gc = GameplayController::instance;
    if (!gc) return;
    if (PanelLose::instance && PanelLose::instance->IsVisible()) PanelLose::instance->Hide(false);
    if (SoundMusicController* s = SoundMusicController::instance) {
        s->StopSound();
        s->PlaySoundClickButton();
    }
    // The old round's challenge delay and offer count are zeroed before the next map is set up, so
    // neither carries over.
    gc->delayTimeChallenge = 0.0f;
    gc->countToShowOfferTime = 0;
    if (VC::CurrentMapType() != EventType::normal) return;
    if (gc->challengeMode) {
        const int id = VC::CurrentMapChallengeId();
        // isCoinRemain marks a challenge whose coins are still to be paid. Moving it to isUnlock
        // in the same step makes the payment happen once: skipping the map again finds isUnlock
        // and adds nothing.
        if (MapChallengeController::GetState(id) == MapChallengeState::isCoinRemain) {
            MapChallengeController::SetState(id, MapChallengeState::isUnlock);
            const int coins = gc->mapController ? gc->mapController->GetCoinChallenge() : 0;
            VC::SetCoinChallenge(VC::CoinChallenge() + coins);
        }
        VC::SetCurrentMapChallengeId(id + 1);
        // The highest id can only rise here. Skipping map 3 with a highest of 3 gives current 4
        // and highest 4; with a highest of 7 it gives current 4 and leaves the 7.
        if (VC::HighestMapChallengeIdAvailable() < id + 1) VC::SetHighestMapChallengeIdAvailable(id + 1);
        gc->SetupMap(false, VC::CurrentMapChallengeId(), true);
        return;
    }
    // The id is advanced first because CheckRate compares it with its start level: a skip from id
    // 4 is tested as 5. A challenge skip has already returned above and counts no turn of the
    // rating prompt.
    VC::SetCurrentMapId(VC::CurrentMapId() + 1);
    MapChallengeController::UnlockSeriesIfReached();  // a skip passes a level as a win does
    gc->SetupMap(false, VC::CurrentMapId(), false);
    if (PanelController::instance) PanelController::instance->CheckRate();
}

void PanelGameplay::DisplayTime(int s, float ms) {
    Platform::Text* label = txtTime.Get();
    if (s < 0) {
        if (label) label->text = "0:00";
        return;
    }
    if (label) label->text = (s <= 9 ? "0:0" : "0:") + std::to_string(s);
    // A clock already running is stopped, so a new call restarts it instead of leaving two chains
    // to write the same label.
    if (countdown) StopRoutine(countdown);
    Platform::Ref<PanelGameplay> self(this);
    countdown = StartRoutine(ActionHelper::StartAction(
        [self, s, ms] {
            PanelGameplay* p = self.Get();
            if (!p) return;
            // The running step clears its own handle first, or the DisplayTime call below would
            // try to stop the routine it is called from. From 1 the chain shows 0:01, then 0:00,
            // then a call with -1 writes 0:00 once more and starts no further routine.
            p->countdown = {};
            const int next = s - 1;
            // The colour is set before the text, so the step from 4 to 3 shows 0:03 already in
            // red.
            if (next <= 3)
                if (Platform::Text* t = p->txtTime.Get()) t->color = {1.0f, 0.0f, 0.0f, 1.0f};
            p->DisplayTime(next, ms);
        },
        1.0f, false));
}

}  // namespace Assets::Larkspan::Script
