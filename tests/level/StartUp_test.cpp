// Start-up: the first scene loads the main scene in its place; a level scene opened on its own hands its
// map number to the main scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "level/MapController.h"
#include "level/SwitchScene.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/prefs/Prefs.h"
#include "progress/VariableController.h"
#include "ui/PanelLoadingShort.h"

using namespace Platform;
using namespace Assets::Larkspan::Script;

namespace {

// Unlike LevelWorld, this fixture loads no main scene: it only puts one on disk, so that a test
// can watch the code under test load it.
class StartUp : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::Instance().Reset();
        SceneManager::Reset();
        Prefs::Install(nullptr);
        root = std::filesystem::temp_directory_path() /
               ("longarm_startup_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root / "scenes");
        // Four plain objects give the load something to spread over several frames. The unnamed
        // stream closes at the end of the statement, so the file is complete before a test loads
        // it.
        std::ofstream(root / "scenes/MainScene.json")
            << R"({"objects": [{"name": "A"}, {"name": "B"}, {"name": "C"}, {"name": "D"}]})";
        Platform::Assets::SetRoot(root.string() + "/");
    }
    void TearDown() override {
        Engine::Instance().Reset();
        SceneManager::Reset();
        Platform::Assets::SetRoot("");
        // Goes last, once the scenes are dropped and the assets root no longer points into the
        // folder.
        std::filesystem::remove_all(root);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Instance().Frame(1.0 / 60.0);
    }
    std::filesystem::path root;
};

}  // namespace

TEST_F(StartUp, SwitchSceneLoadsTheMainSceneAfterAMomentAndShowsTheFirstProgressOnly) {
    ASSERT_TRUE(SceneManager::LoadSceneFromText(R"({"objects": [
        {"name": "Switch", "components": [{"type": "SwitchScene"}]},
        {"name": "Loading", "components": [{"type": "PanelLoadingShort", "fields": {"thisPanelPopup": "Loading/Bar"}}],
         "children": [{"name": "Bar", "active": false}]}]})",
                                                "Startup", LoadSceneMode::Single));
    SceneManager::SetObjectsPerFrame(1);  // the main scene takes four frames to build
    auto* sw = GameObject::Find("Switch")->GetComponent<SwitchScene>();
    // Together with the two frames below this brackets the delay: nothing has begun after 5
    // frames, and the load is under way after 7 (0.117 s).
    Frames(5);  // 0.083 s
    EXPECT_FALSE(sw->operation());
    EXPECT_FALSE(PanelLoadingShort::instance->IsVisible());
    Frames(2);
    ASSERT_TRUE(sw->operation());
    // Taken while the Startup scene still exists. Its SwitchScene goes away with that scene when
    // the load completes, so sw must not be used in the later checks.
    auto op = sw->operation();
    EXPECT_TRUE(PanelLoadingShort::instance->IsVisible());
    // At one object a frame, two frames leave the four-object scene partly built, which is what
    // the next two checks rely on.
    Frames(2);
    EXPECT_GT(op->progress(), 0.0f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(PanelLoadingShort::instance->fillAmount, 0.0f);  // the progress when the load began, only
    Frames(5);
    EXPECT_TRUE(op->succeeded());
    EXPECT_NE(SceneManager::GetSceneByName("MainScene"), nullptr);
    EXPECT_EQ(SceneManager::GetSceneByName("Startup"), nullptr);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
}

TEST_F(StartUp, ALevelOpenedOnItsOwnHandsItsNumberToTheMainScene) {
    // The scene comes from text, and its name alone carries the map number: "SceneMap 37" must
    // yield 37.
    ASSERT_TRUE(SceneManager::LoadSceneFromText(
        R"({"objects": [{"name": "Map", "components": [{"type": "MapController"}]}]})", "SceneMap 37",
        LoadSceneMode::Single));
    auto* map = GameObject::Find("Map")->GetComponent<MapController>();
    ASSERT_TRUE(map->HandOverToMainScene());
    // The number is left in VariableController, which outlasts the level scene that the main scene
    // replaces.
    EXPECT_EQ(VariableController::AddLevel(), 37);
    Frames(2);
    EXPECT_NE(SceneManager::GetSceneByName("MainScene"), nullptr);
    EXPECT_EQ(SceneManager::GetSceneByName("SceneMap 37"), nullptr);
}

TEST_F(StartUp, ASceneNameWithoutAMapNumberKeepsTheLevel) {
    // One name lacks the prefix, one has a letter before the digit, and one ends where the number
    // should start.
    for (const char* name : {"Level", "SceneMap x7", "SceneMap "}) {
        SCOPED_TRACE(name);
        // Loading in Single mode replaces the scene of the previous pass, so Find returns the new
        // Map.
        ASSERT_TRUE(SceneManager::LoadSceneFromText(
            R"({"objects": [{"name": "Map", "components": [{"type": "MapController"}]}]})", name,
            LoadSceneMode::Single));
        auto* map = GameObject::Find("Map")->GetComponent<MapController>();
        EXPECT_FALSE(map->HandOverToMainScene());
        EXPECT_EQ(VariableController::AddLevel(), -1);
        // Gives a load started by mistake the same two frames that suffice in the test above, so
        // the check that follows would notice it.
        Frames(2);
        EXPECT_EQ(SceneManager::GetSceneByName("MainScene"), nullptr);
    }
}
