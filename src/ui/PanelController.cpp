#include "ui/PanelController.h"

#include "level/GameplayController.h"
#include "platform/core/ComponentRegistry.h"
#include "ui/PanelComingSoon.h"
#include "ui/PanelGameplay.h"
#include "ui/PanelLevel.h"
#include "ui/PanelLoading.h"
#include "ui/PanelLose.h"
#include "ui/PanelNetwork.h"
#include "ui/PanelOfferSkin.h"
#include "ui/PanelPush.h"
#include "ui/PanelRate.h"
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
    // The start-up order; settings, the developer panel and the shop take their places here when their
    // screens exist. Then the loading screen over the home screen.
    HideIfPresent<PanelGameplay>();
    HideIfPresent<PanelWin>();
    HideIfPresent<PanelLose>();
    HideIfPresent<PanelLevel>();
    HideIfPresent<PanelNetwork>();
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
