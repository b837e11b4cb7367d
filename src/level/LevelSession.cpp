#include "level/LevelSession.h"

#include <algorithm>

#include "level/GameplayController.h"
#include "level/MapController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "ui/PanelHome.h"
#include "ui/PanelLoading.h"
#include "ui/PanelLose.h"
#include "ui/PanelOfferSkin.h"
#include "ui/PanelPush.h"
#include "ui/PanelRate.h"
#include "ui/PanelWin.h"

namespace Assets::Larkspan::Script {

namespace {
// After a result the flow opens its pop-up a moment later (a new level does not cancel that), as a player
// would wait for it before pressing on: frames until the pop-up is up, at most a few seconds.
void SettleResult(LevelSession& session) {
    GameplayController* gc = GameplayController::instance;
    if (!gc || (gc->gameState != GameState::win && gc->gameState != GameState::lose)) return;
    for (int i = 0; i < 300; ++i) {
        if ((PanelWin::instance && PanelWin::instance->IsVisible()) ||
            (PanelLose::instance && PanelLose::instance->IsVisible()))
            return;
        if (!PanelWin::instance && !PanelLose::instance) return;
        session.Frame();
    }
}

// A prompt that opens over a level being played (the cross-promotion turn at a level's start, a rating
// prompt due from the last result) holds the round at pause; a player closes it and plays on.
void ClosePromptsOverPlay() {
    GameplayController* gc = GameplayController::instance;
    if (!gc || gc->gameState != GameState::pause) return;
    if (PanelRate::instance && PanelRate::instance->IsVisible()) PanelRate::instance->Hide(false);
    if (PanelPush::instance && PanelPush::instance->IsVisible()) PanelPush::instance->Hide(false);
}

}  // namespace

// The screens a player closes before starting a level by a button: the start-up loading screen (it settles
// the level lists as it closes), home, the prompts that came with the last result, and the result pop-ups.
void LevelSession::CloseScreens() {
    if (PanelLoading::instance) PanelLoading::instance->ConfigListMap();
    if (PanelHome::instance) PanelHome::instance->Hide(false);
    if (PanelRate::instance && PanelRate::instance->IsVisible()) PanelRate::instance->Hide(false);
    if (PanelPush::instance && PanelPush::instance->IsVisible()) PanelPush::instance->Hide(false);
    if (PanelWin::instance) PanelWin::instance->Hide(false);
    if (PanelLose::instance) PanelLose::instance->Hide(false);
}

namespace {
constexpr int kStartFrames = 600;  // a level that does not play within 10 s of game time has failed
}  // namespace

void LevelSession::DeclineSkinOffer() {
    if (PanelOfferSkin::instance && PanelOfferSkin::instance->IsVisible())
        PanelOfferSkin::instance->ButtonHide();
}

void LevelSession::Frame() {
    Platform::Time::fixedStep = step;
    Platform::Engine::Instance().Frame(step);
    ++frames;
    if (afterFrame) afterFrame();
}

bool LevelSession::Open(const std::string& mainSceneFile, std::string& error) {
    if (!Platform::SceneManager::LoadSceneFromFile(mainSceneFile, Platform::LoadSceneMode::Single)) {
        error = "cannot load the main scene " + mainSceneFile;
        return false;
    }
    for (int i = 0; i < 3 && !GameplayController::instance; ++i) Frame();
    if (!GameplayController::instance) {
        error = mainSceneFile + " has no GameplayController";
        return false;
    }
    Frame();
    return true;
}

std::string LevelSession::Result() {
    GameplayController* gc = GameplayController::instance;
    if (!gc) return "none";
    if (gc->gameState == GameState::win) return "win";
    if (gc->gameState == GameState::lose) return "lose";
    return "none";
}

bool LevelSession::WaitForPlay(const std::string& sceneName, std::string& error) {
    GameplayController* gc = GameplayController::instance;
    for (int i = 0; i < kStartFrames; ++i) {
        Frame();
        DeclineSkinOffer();
        gc = GameplayController::instance;
        if (!gc) break;
        MapController* map = gc->mapController.Get();
        const Platform::Scene* scene = map ? map->gameObject().scene() : nullptr;
        if (gc->gameState == GameState::play && scene && scene->name() == sceneName) return true;
    }
    error = sceneName + " did not start (see the log)";
    return false;
}

bool LevelSession::StartLevel(int map, std::string& error) {
    GameplayController* gc = GameplayController::instance;
    if (!gc) {
        error = "no level flow controller";
        return false;
    }
    auto at = std::find(gc->listMapId.begin(), gc->listMapId.end(), map);
    if (at == gc->listMapId.end()) {
        error = "level " + std::to_string(map) + " is not in the level list";
        return false;
    }
    SettleResult(*this);
    CloseScreens();
    gc->SetupMap(false, static_cast<int>(at - gc->listMapId.begin()), false);
    return WaitForPlay("SceneMap " + std::to_string(map), error);
}

bool LevelSession::StartChallenge(int index, std::string& error) {
    GameplayController* gc = GameplayController::instance;
    if (!gc || index < 0 || static_cast<size_t>(index) >= gc->listMapChallengeId.size()) {
        error = "challenge level " + std::to_string(index) + " is not in the challenge list";
        return false;
    }
    SettleResult(*this);
    CloseScreens();
    gc->SetupMap(false, index, true);
    return WaitForPlay("SceneMap " + std::to_string(gc->listMapChallengeId[static_cast<size_t>(index)]),
                       error);
}

bool LevelSession::StartScene(const std::string& file, std::string& error) {
    GameplayController* gc = GameplayController::instance;
    if (!gc) {
        error = "no level flow controller";
        return false;
    }
    SettleResult(*this);
    CloseScreens();
    gc->SetupSceneFile(file);
    // The loader names the scene after the file's stem.
    std::string stem = file.substr(file.find_last_of('/') + 1);
    if (stem.size() > 5 && stem.ends_with(".json")) stem.resize(stem.size() - 5);
    return WaitForPlay(stem, error);
}

std::string LevelSession::Play(LevelBot& bot, double settleSeconds) {
    // A drag longer than a few minutes of game time is a bot that lost its way.
    const long long limit = frames + static_cast<long long>(300.0 / step);
    while (bot.Step() == LevelBot::Status::running && frames < limit) {
        ClosePromptsOverPlay();
        Frame();
    }
    Frame();  // the release reaches the game
    const long long settle = static_cast<long long>(settleSeconds / step);
    long long quiet = 0;
    while (frames < limit) {
        GameplayController* gc = GameplayController::instance;
        if (!gc || gc->gameState == GameState::win || gc->gameState == GameState::lose) break;
        // The rope return (over) ends in a win; anything else settles after a quiet while.
        if (gc->gameState != GameState::over && ++quiet > settle) break;
        bot.Step();
        Frame();
    }
    return Result();
}

}  // namespace Assets::Larkspan::Script
