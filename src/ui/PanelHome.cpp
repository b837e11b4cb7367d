#include "ui/PanelHome.h"

#include <algorithm>

#include "audio/SoundMusicController.h"
#include "level/GameplayController.h"
#include "platform/core/ComponentRegistry.h"
#include "progress/VariableController.h"
#include "ui/PanelLevel.h"

namespace Assets::Larkspan::Script {

using VC = VariableController;

LONGARM_COMPONENT(PanelHome)

void PanelHome::Awake() {
    if (!instance) instance = this;
}

void PanelHome::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void PanelHome::Start() {
    Show(true);
}

void PanelHome::Show(bool playSoundClick) {
    if (SoundMusicController* sound = SoundMusicController::instance) {
        sound->musicGameplayNormal = false;
        if (playSoundClick) sound->PlayMusicHome();
    }
    if (GameplayController::instance) GameplayController::instance->UnloadCurrentScene();
    PanelBase::Show(playSoundClick);
}

void PanelHome::ButtonPlay() {
    GameplayController* gc = GameplayController::instance;
    if (!gc) return;
    if (VC::CurrentMapType() != EventType::normal) {
        const int count = static_cast<int>(gc->listMapIdHalloween.size());
        if (VC::CurrentMapHalloweenID() >= count) VC::SetCurrentMapHalloweenID(count - 1);
        gc->SetupMap(false, VC::CurrentMapHalloweenID(), false);
        Hide(false);
        return;
    }
    const int challenges = static_cast<int>(gc->listMapChallengeId.size());
    if (VC::CurrentMapChallengeId() >= challenges) VC::SetCurrentMapChallengeId(challenges - 1);
    const int levels = static_cast<int>(gc->listMapId.size());
    if (VC::CurrentMapId() >= levels) VC::SetCurrentMapId(levels - 1);
    gc->countToShowOfferTime = 0;
    if (VC::ChallengeOnLastTime())
        gc->SetupMap(false, VC::CurrentMapChallengeId(), true);
    else
        gc->SetupMap(false, VC::CurrentMapId(), false);
    Hide(false);
}

void PanelHome::ButtonSelectLv() {
    if (PanelLevel::instance) PanelLevel::instance->Show(true);
}

}  // namespace Assets::Larkspan::Script
