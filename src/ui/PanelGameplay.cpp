#include "ui/PanelGameplay.h"

#include "audio/SoundMusicController.h"
#include "level/GameplayController.h"
#include "level/MapController.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "progress/VariableController.h"
#include "services/CC_Interface.h"
#include "ui/PanelController.h"
#include "ui/PanelHome.h"
#include "ui/PanelLose.h"

namespace Assets::Larkspan::Script {

using VC = VariableController;

LONGARM_COMPONENT(PanelGameplay)

void PanelGameplay::Awake() {
    if (!instance) instance = this;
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
    bool hintShown =
        VC::CurrentMapId() > 1 || VC::CurrentMapType() != EventType::normal || (gc && gc->challengeMode);
    if (Platform::Button* hint = btnHint.Get()) hint->gameObject().SetActive(hintShown);
    PanelBase::Show(playSoundClick);
}

void PanelGameplay::ConfigButtonHintVideoIcon() {
    Platform::Button* hint = btnHint.Get();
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
    GameplayController* gc = GameplayController::instance;
    if (!gc) return;
    if (VC::CurrentMapType() != EventType::normal)
        gc->SetupMap(false, VC::CurrentMapHalloweenID(), false);
    else if (gc->challengeMode)
        gc->SetupMap(false, VC::CurrentMapChallengeId(), true);
    else
        gc->SetupMap(false, VC::CurrentMapId(), false);
}

void PanelGameplay::ButtonBack() {
    if (GameplayController::instance && GameplayController::instance->challengeMode && countdown)
        StopRoutine(countdown);
    Hide(false);
    if (PanelHome::instance) PanelHome::instance->Show(true);
    if (SoundMusicController::instance) SoundMusicController::instance->StopSound();
}

void PanelGameplay::ButtonHideUI() {
    Hide(false);
    if (Platform::Button* b = btnShowUI.Get()) b->gameObject().SetActive(true);
    if (Platform::Button* b = btnHideUI.Get()) b->gameObject().SetActive(false);
}

void PanelGameplay::ButtonShowUI() {
    Show(true);
    if (Platform::Button* b = btnShowUI.Get()) b->gameObject().SetActive(false);
    if (Platform::Button* b = btnHideUI.Get()) b->gameObject().SetActive(true);
}

void PanelGameplay::ButtonHint() {
    if (!VC::ShowHintFirstTime()) {
        SuccessShowHint(true);
        return;
    }
    RequestRewardedVideo("Reward_PanelGameplay_Hint", &PanelGameplay::SuccessShowHint);
}

void PanelGameplay::SuccessShowHint(bool show) {
    if (!show) return;
    if (Platform::GameObject* pointer = tutoMap2.Get()) pointer->SetActive(false);
    if (GameplayController* gc = GameplayController::instance) {
        gc->StopCountShowOfferHint();
        if (MapController* map = gc->mapController.Get()) map->ShowHint();
    }
    if (SoundMusicController::instance) SoundMusicController::instance->StopSound();
}

void PanelGameplay::ButtonSkip() {
    RequestRewardedVideo("Reward_PanelGameplay_Skip", &PanelGameplay::SuccessSkip);
}

void PanelGameplay::RequestRewardedVideo(const std::string& placement,
                                         void (PanelGameplay::*onResult)(bool)) {
    CC_Interface* services = CC_Interface::current;
    if (!services) {
        Platform::Log::Warn("PanelGameplay: no game-services facade; " + placement + " is not available");
        return;
    }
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
    gc->delayTimeChallenge = 0.0f;
    gc->countToShowOfferTime = 0;
    if (VC::CurrentMapType() != EventType::normal) return;
    if (gc->challengeMode) {
        Platform::Log::Info("PanelGameplay: skipping a challenge level is not built yet");
        return;
    }
    VC::SetCurrentMapId(VC::CurrentMapId() + 1);
    gc->SetupMap(false, VC::CurrentMapId(), false);
    if (PanelController::instance) PanelController::instance->CheckRate();
}

}  // namespace Assets::Larkspan::Script
