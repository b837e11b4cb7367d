#include "ui/PanelController.h"

#include "platform/core/ComponentRegistry.h"
#include "ui/PanelComingSoon.h"
#include "ui/PanelGameplay.h"
#include "ui/PanelLevel.h"
#include "ui/PanelLoading.h"
#include "ui/PanelLose.h"
#include "ui/PanelNetwork.h"
#include "ui/PanelPush.h"
#include "ui/PanelRate.h"
#include "ui/PanelWin.h"

namespace Assets::Larkspan::Script {

LONGARM_COMPONENT(PanelController)

void PanelController::Awake() {
    if (!instance) instance = this;
}

void PanelController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void PanelController::Start() {
    // The screens that exist so far, in the start-up order, then the loading screen over the home screen.
    if (PanelGameplay::instance) PanelGameplay::instance->Hide(false);
    if (PanelWin::instance) PanelWin::instance->Hide(false);
    if (PanelLose::instance) PanelLose::instance->Hide(false);
    if (PanelLevel::instance) PanelLevel::instance->Hide(false);
    if (PanelNetwork::instance) PanelNetwork::instance->Hide(false);
    if (PanelRate::instance) PanelRate::instance->Hide(false);
    if (PanelPush::instance) PanelPush::instance->Hide(false);
    if (PanelComingSoon::instance) PanelComingSoon::instance->Hide(false);
    if (PanelLoading::instance) PanelLoading::instance->Show(false);
}

}  // namespace Assets::Larkspan::Script
