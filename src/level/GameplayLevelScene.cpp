// The level flow's scene work: loading a level scene (after the previous one's unload), taking or
// refusing it once it has loaded, and unloading it.
#include <algorithm>
#include <string>

#include "level/GameplayController.h"
#include "level/LevelCheck.h"
#include "level/ResultEffects.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "progress/VariableController.h"
#include "ui/PanelGameplay.h"
#include "ui/PanelHome.h"

namespace Assets::Larkspan::Script {

using VC = VariableController;

void GameplayController::UnloadCurrentScene() {
    ResultEffects::Clear();
    ++loadTicket_;  // a level still waiting to load is not loaded any more
    if (currentSceneName.empty()) return;
    unloadSceneOp = Platform::SceneManager::UnloadSceneAsync(currentSceneName);
    currentSceneName.clear();
}

void GameplayController::SetupSceneFile(const std::string& path) {
    gameState = GameState::setup;
    levelProblem_.clear();
    ResultEffects::Clear();
    SetMaskToDefault();
    KillReturnTweens();
    alreadyLose = false;
    roundEnded_ = false;
    returnRope = false;
    challengeMode = false;
    mapIdSelected = std::max(0, VC::CurrentMapId());
    if (PanelGameplay::instance) PanelGameplay::instance->Show(true);
    UnloadCurrentScene();
    StartRoutine(LoadLevelScene(path));
}

Platform::Routine GameplayController::LoadLevelScene(std::string file) {
    // A later start or the way home while this one waits for the unload (a quick second tap) takes over:
    // only the newest load goes on, and each waits on its own reference to the unload.
    const int mine = ++loadTicket_;
    const std::shared_ptr<Platform::AsyncOperation> unloading = unloadSceneOp;
    if (unloading)
        while (!unloading->isDone()) co_await Platform::WaitFrames{1};
    if (unloadSceneOp == unloading) unloadSceneOp.reset();
    if (mine != loadTicket_) co_return;
    if (!file.empty()) {
        loadSceneOp_ =
            Platform::SceneManager::LoadSceneFromFileAsync(file, Platform::LoadSceneMode::Additive);
        // The loader names the scene after the file's stem.
        std::string stem = file.substr(file.find_last_of('/') + 1);
        currentSceneName =
            stem.size() > 5 && stem.ends_with(".json") ? stem.substr(0, stem.size() - 5) : stem;
        Platform::Ref<GameplayController> self(this);
        loadSceneOp_->OnComplete([self](Platform::AsyncOperation& op) {
            if (GameplayController* gc = self.Get()) gc->OnLevelLoaded(op);
        });
        co_await Platform::WaitFrames{1};
        co_return;
    }
    // The map SetupMap picked from the series being played (normal, challenge or event); the normal list's
    // entry at CurrentMapId would load a normal level for the others.
    if (currentMap <= 0) {
        Platform::Log::Error("GameplayController: no map number for the level (" +
                             std::to_string(currentMap) + "); back to the home screen");
        LeaveLevel(nullptr);
        co_return;
    }
    const std::string name = "SceneMap " + std::to_string(currentMap);
    loadSceneOp_ = Platform::SceneManager::LoadSceneAsync(name, Platform::LoadSceneMode::Additive);
    currentSceneName = name;
    Platform::Ref<GameplayController> self(this);
    loadSceneOp_->OnComplete([self](Platform::AsyncOperation& op) {
        if (GameplayController* gc = self.Get()) gc->OnLevelLoaded(op);
    });
    co_await Platform::WaitFrames{1};
}

void GameplayController::OnLevelLoaded(Platform::AsyncOperation& op) {
    Platform::Scene* scene = op.scene();
    // A later start (a quick second tap) or the way home replaced this level while it loaded: it goes.
    if (&op != loadSceneOp_.get() || (scene && scene->name() != currentSceneName)) {
        if (scene) SwitchOffAndUnload(*scene);
        return;
    }
    if (!op.succeeded() || !scene) {
        // The loader has logged the file and the fault; nothing of the level exists.
        levelProblem_ = op.error().empty() ? "the level scene did not load" : op.error();
        if (!scene) currentSceneName.clear();
        LeaveLevel(nullptr);
        return;
    }
    std::string problem;
    if (!LevelCheck::Check(*scene, problem)) {
        levelProblem_ = problem;
        Platform::Log::Error(problem);
        LeaveLevel(scene);
    }
}

// Switched off at once, so none of its objects starts before the unload.
void GameplayController::SwitchOffAndUnload(Platform::Scene& scene) {
    for (Platform::GameObject* root : scene.rootObjects()) root->SetActive(false);
    Platform::SceneManager::UnloadSceneAsync(&scene);
}

void GameplayController::LeaveLevel(Platform::Scene* scene) {
    if (scene) {
        if (scene->name() == currentSceneName) currentSceneName.clear();
        SwitchOffAndUnload(*scene);
    }
    mapController = nullptr;
    gameState = GameState::pause;
    if (PanelGameplay::instance) PanelGameplay::instance->Hide(false);
    if (PanelHome::instance) PanelHome::instance->Show(false);
}

}  // namespace Assets::Larkspan::Script
