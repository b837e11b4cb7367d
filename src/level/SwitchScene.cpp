#include "level/SwitchScene.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneManager.h"
#include "ui/PanelLoadingShort.h"

namespace Assets::Larkspan::Script {

LONGARM_COMPONENT(SwitchScene)

void SwitchScene::Awake() {
    // The main scene's file is read and checked on a thread from the moment the start-up scene exists.
    Platform::SceneManager::Prefetch(sceneName);
}

void SwitchScene::Start() {
    StartRoutine(LoadMain());
}

Platform::Routine SwitchScene::LoadMain() {
    co_await Platform::WaitForSeconds{0.1f};
    operation_ = Platform::SceneManager::LoadSceneAsync(sceneName, Platform::LoadSceneMode::Single);
    if (PanelLoadingShort* loading = PanelLoadingShort::instance) {
        loading->Show();
        loading->SetPercent(operation_->progress());  // once: the bar is not updated while it loads
    }
}

}  // namespace Assets::Larkspan::Script
