#include "ui/PanelGameplay.h"

#include "audio/SoundMusicController.h"
#include "level/GameplayController.h"
#include "level/MapController.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/gui/Button.h"
#include "platform/gui/Graphic.h"  // Button.h names Graphic without defining it
#include "progress/VariableController.h"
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
    f("btnHint", btnHint);
    f("imgClock", imgClock);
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
    if (Platform::GameObject* hint = btnHint.Get()) hint->SetActive(hintShown);
    PanelBase::Show(playSoundClick);
}

void PanelGameplay::ConfigButtonHintVideoIcon() {
    Platform::GameObject* hint = btnHint.Get();
    if (!hint || hint->transform().childCount() == 0) return;
    hint->transform().GetChild(0)->gameObject().SetActive(VC::ShowHintFirstTime());
}

void PanelGameplay::SetTxtLevel(const std::string& text) {
    levelText = text;
}

void PanelGameplay::SetHintInteractable(bool value) {
    if (Platform::GameObject* hint = btnHint.Get())
        if (auto* button = hint->GetComponent<Platform::Button>()) button->interactable = value;
}

bool PanelGameplay::HintInteractable() const {
    Platform::GameObject* hint = btnHint.Get();
    auto* button = hint ? hint->GetComponent<Platform::Button>() : nullptr;
    return button && button->interactable;
}

void PanelGameplay::SetClockVisible(bool visible) {
    if (Platform::GameObject* clock = imgClock.Get()) clock->SetActive(visible);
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
    if (Platform::GameObject* b = btnShowUI.Get()) b->SetActive(true);
    if (Platform::GameObject* b = btnHideUI.Get()) b->SetActive(false);
}

void PanelGameplay::ButtonShowUI() {
    Show(true);
    if (Platform::GameObject* b = btnShowUI.Get()) b->SetActive(false);
    if (Platform::GameObject* b = btnHideUI.Get()) b->SetActive(true);
}

void PanelGameplay::ButtonHint() {
    if (!VC::ShowHintFirstTime()) {
        if (Platform::GameObject* pointer = tutoMap2.Get()) pointer->SetActive(false);
        if (GameplayController* gc = GameplayController::instance) {
            gc->StopCountShowOfferHint();
            if (MapController* map = gc->mapController.Get()) map->ShowHint();
        }
        if (SoundMusicController::instance) SoundMusicController::instance->StopSound();
        return;
    }
    Platform::Log::Info("PanelGameplay: a paid hint needs a rewarded video, which is not built yet");
}

void PanelGameplay::ButtonSkip() {
    Platform::Log::Info("PanelGameplay: a skip needs a rewarded video, which is not built yet");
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
