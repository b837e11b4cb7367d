#include "ui/PanelNetwork.h"

#include "level/GameplayController.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/device/Reachability.h"
#include "platform/gui/ActionRegistry.h"
#include "progress/ActionHelper.h"
#include "ui/PanelGameplay.h"
#include "ui/PanelLoading.h"

namespace Assets::Larkspan::Script {

LONGARM_COMPONENT(PanelNetwork)
LONGARM_ACTION(PanelNetwork, ButtonClose)

namespace {
bool HudVisible() {
    return PanelGameplay::instance && PanelGameplay::instance->IsVisible();
}
}  // namespace

void PanelNetwork::Awake() {
    if (!instance) instance = this;
    if (Platform::GameObject* load = panelLoad.Get()) load->SetActive(false);
}

void PanelNetwork::Start() {
    // The first answer is on its way long before the loading screen asks.
    if (instance == this) Platform::Reachability::IsReachable();
}

void PanelNetwork::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void PanelNetwork::Update() {
    if (instance != this) return;
    // Asking every frame keeps the last result fresh for the next check (a new probe once it is older than
    // the "reachabilityMaxAgeSeconds" setting); the answer never waits for the probe.
    const bool reachable = Platform::Reachability::IsReachable();
    if (reachable && IsVisible() && !retry_) CheckNetwork();
}

bool PanelNetwork::CheckNetwork() {
    GameplayController* gc = GameplayController::instance;
    if (!Platform::Reachability::IsReachable()) {
        Show(false);
        if (gc && HudVisible()) gc->gameState = GameState::pause;
        return false;
    }
    Hide(false);
    if (gc && HudVisible()) gc->gameState = GameState::play;
    if (PanelLoading::instance && PanelLoading::instance->IsVisible())
        PanelLoading::instance->ConfigListMap();
    return true;
}

void PanelNetwork::ButtonClose() {
    if (retry_) return;  // one retry at a time
    if (Platform::GameObject* load = panelLoad.Get()) load->SetActive(true);
    Platform::Ref<PanelNetwork> self(this);
    retry_ = StartRoutine(ActionHelper::StartAction(
        [self] {
            if (!self) return;
            self->retry_ = {};
            if (Platform::GameObject* load = self->panelLoad.Get()) load->SetActive(false);
            self->CheckNetwork();
        },
        kRetrySeconds, false));
}

}  // namespace Assets::Larkspan::Script
