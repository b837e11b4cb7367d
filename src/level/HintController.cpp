#include "level/HintController.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "progress/VariableController.h"

namespace Assets::Larkspan::Script {

LONGARM_COMPONENT(HintController)

void HintController::CreateHint() {
    VariableController::SetShowHintFirstTime(true);
    Platform::Log::Info("HintController: drawing the hint path is not built yet; the hint object is shown");
}

}  // namespace Assets::Larkspan::Script
