#include "ui/PanelLevel.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"

namespace Assets::Larkspan::Script {

LONGARM_COMPONENT(PanelLevel)

void PanelLevel::Awake() {
    if (!instance) instance = this;
}

void PanelLevel::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void PanelLevel::ConfigBtnLevel() {
    Platform::Log::Info("PanelLevel.ConfigBtnLevel: the level grid is not built yet");
}

}  // namespace Assets::Larkspan::Script
