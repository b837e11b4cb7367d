#include "ui/PanelNetwork.h"

#include "level/GameplayController.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "ui/PanelGameplay.h"

namespace Assets::Larkspan::Script {

LONGARM_COMPONENT(PanelNetwork)

void PanelNetwork::Awake() {
    if (!instance) instance = this;
    if (Platform::GameObject* load = panelLoad.Get()) load->SetActive(false);
}

void PanelNetwork::OnDestroy() {
    if (instance == this) instance = nullptr;
}

bool PanelNetwork::CheckNetwork() {
    static bool noted = false;
    if (!noted) {
        Platform::Log::Info("PanelNetwork: no reachability probe yet; the internet counts as reachable");
        noted = true;
    }
    Hide(false);
    GameplayController* gc = GameplayController::instance;
    if (gc && PanelGameplay::instance && PanelGameplay::instance->IsVisible())
        gc->gameState = GameState::play;
    return true;
}

}  // namespace Assets::Larkspan::Script
