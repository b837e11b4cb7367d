#include "ui/PanelController.h"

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

bool PanelController::ModalPopupVisible() {
    return Visible<PanelRate>() || Visible<PanelPush>() || Visible<PanelNetwork>() ||
           Visible<PanelOfferSkin>();
}

void PanelController::Update() {
    if (instance != this || !GameplayController::instance) return;
    if (ModalPopupVisible()) GameplayController::instance->gameState = GameState::pause;
}

}  // namespace Assets::Larkspan::Script
