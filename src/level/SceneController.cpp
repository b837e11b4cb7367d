/*
 * Switches on one of the scene's several levels, chosen by the last digit of the current map id,
 * and has it report itself to the level flow. The latest instance is shared through a static
 * pointer.
 */
#include "level/SceneController.h"

#include <string>

#include "level/MapController.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "progress/VariableController.h"

namespace Assets::Larkspan::Script {

LONGARM_COMPONENT(SceneController)

void SceneController::Awake() {
    instance = this;
}

void SceneController::OnDestroy() {
    // A newer controller may already have taken the pointer in Awake; destroying the older one
    // must not clear it.
    if (instance == this) instance = nullptr;
}

void SceneController::Start() {
    SetupAfterLoadScene(VariableController::CurrentMapId() % 10);
}

void SceneController::SetupAfterLoadScene(int i) {
    MapController* map = i >= 0 && static_cast<size_t>(i) < mapController.size()
                             ? mapController[static_cast<size_t>(i)].Get()
                             : nullptr;
    if (!map) {
        Platform::Log::Error("SceneController on \"" + gameObject().name() +
                             "\": no map controller for level digit " + std::to_string(i));
        return;
    }
    // Activated first, so the level is already switched on when the flow receives it.
    map->gameObject().SetActive(true);
    map->ConfigMapController();
}

}  // namespace Assets::Larkspan::Script
