// Choosing, loading and setting up levels: states, the coming-soon end of a series, the camera fit, the HUD
// title, the offer-hint countdown, and levels that cannot be played.
#include <string>

#include "LevelWorld.h"
#include "level/SceneController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/device/Localization.h"
#include "platform/render/Camera.h"
#include "progress/VariableController.h"
#include "skins/SkinController.h"
#include "ui/FixResolutionCanvas.h"
#include "ui/PanelComingSoon.h"
#include "ui/PanelGameplay.h"
#include "ui/PanelHome.h"
#include "ui/PanelLose.h"
#include "ui/PanelOfferSkin.h"
#include "ui/PanelWin.h"

using namespace LevelTest;
using Platform::SceneManager;
using VC = VariableController;

namespace {
using LevelFlow = LevelWorld;
bool Loaded(const std::string& name) {
    return SceneManager::GetSceneByName(name) != nullptr;
}
}  // namespace

// Index 1 selects the second entry of the map list, which is map 2 and the file SceneMap 2. The
// identifiers and the setup state are set within the call, while play has to wait for the scene to
// be built.
TEST_F(LevelFlow, SetupMapLoadsTheLevelAndEntersPlayWhenItReportsIn) {
    gc().SetupMap(false, 1, false);
    EXPECT_EQ(gc().gameState, GameState::setup);
    EXPECT_TRUE(PanelGameplay::instance->IsVisible());
    EXPECT_EQ(VC::CurrentMapId(), 1);
    EXPECT_EQ(VC::CurrentMap(), 2);
    EXPECT_EQ(gc().mapIdSelected, 1);
    Frames(
        1);  // built and switched on at the end of the frame, where its map controller starts and reports in
    EXPECT_TRUE(Loaded("SceneMap 2"));
    EXPECT_EQ(gc().gameState, GameState::play);
    EXPECT_EQ(gc().currentSceneName, "SceneMap 2");
    // The rope starts as one segment from the start to the end point; the level root went down 0.25.
    ASSERT_EQ(rope().Count(), 1);
    // The local y values of -3 and -2 are each lowered by 0.25, which leaves the rope 1 unit long.
    EXPECT_NEAR(rope().Item(0)->StartPoint().y, -3.25f, 1e-4f);
    EXPECT_NEAR(hand().Position().y, -2.25f, 1e-4f);
    EXPECT_NEAR(gc().originLength, 1.0f, 1e-5f);
    EXPECT_EQ(Requests("PlayMusicGameplay:"), 1);  // the level has no own track: the playlist
}

TEST_F(LevelFlow, AnEnemyTouchedWhileALevelIsSetUpLosesNothing) {
    gc().SetupMap(false, 1, false);
    ASSERT_EQ(gc().gameState, GameState::setup);
    gc().Lose({0.5f, 0.5f}, nullptr);
    EXPECT_FALSE(gc().alreadyLose);
    EXPECT_EQ(gc().gameState, GameState::setup);
    Frames(1);
    ASSERT_EQ(gc().gameState, GameState::play);
    Seconds(2.5f);
    EXPECT_FALSE(PanelLose::instance && PanelLose::instance->IsVisible());
    gc().Lose({0.5f, 0.5f}, nullptr);  // in play it counts
    EXPECT_EQ(gc().gameState, GameState::lose);
}

TEST_F(LevelFlow, AWonRoundPausedByAPromptIsNotLostAfterwards) {
    gc().SetupMap(false, 1, false);
    Frames(1);
    ASSERT_EQ(gc().gameState, GameState::play);
    gc().Win();
    gc().gameState = GameState::pause;  // the rating prompt opens over the win pop-up
    gc().Lose({0.5f, 0.5f}, nullptr);
    EXPECT_FALSE(gc().alreadyLose);
    Seconds(2.5f);
    EXPECT_FALSE(PanelLose::instance && PanelLose::instance->IsVisible());
    gc().SetupMap(false, 1, false);  // the next round can be lost again
    for (int i = 0; i < 20 && gc().gameState != GameState::play; ++i) Frames(1);
    ASSERT_EQ(gc().gameState, GameState::play);
    gc().Lose({0.5f, 0.5f}, nullptr);
    EXPECT_EQ(gc().gameState, GameState::lose);
}

// Starting another index must unload the earlier level. The scene count confirms it, since two
// levels left side by side would give 3.
TEST_F(LevelFlow, TheNextLevelReplacesThePreviousScene) {
    ASSERT_NO_FATAL_FAILURE(StartLevel(0));
    gc().SetupMap(false, 2, false);
    Frames(3);
    EXPECT_FALSE(Loaded("SceneMap 1"));
    EXPECT_TRUE(Loaded("SceneMap 3"));
    EXPECT_EQ(gc().gameState, GameState::play);
    EXPECT_EQ(SceneManager::sceneCount(), 2);  // the main scene and one level
}

// A second level started while the first is still loading (a quick second tap) replaces it: one level
// scene, the second, in play.
TEST_F(LevelFlow, ALevelStartedWhileAnotherLoadsReplacesIt) {
    for (int between : {0, 1}) {
        SCOPED_TRACE(between);
        gc().SetupMap(false, 1, false);
        Frames(between);
        gc().SetupMap(false, 2, false);
        Frames(6);
        EXPECT_FALSE(Loaded("SceneMap 2"));
        EXPECT_TRUE(Loaded("SceneMap 3"));
        EXPECT_EQ(gc().gameState, GameState::play);
        EXPECT_EQ(SceneManager::sceneCount(), 2);  // the main scene and one level
    }
    // The way home while a level loads leaves no level behind.
    gc().SetupMap(false, 1, false);
    gc().UnloadCurrentScene();
    Frames(6);
    EXPECT_FALSE(Loaded("SceneMap 2"));
    EXPECT_FALSE(Loaded("SceneMap 3"));
    EXPECT_EQ(SceneManager::sceneCount(), 1);
}

// The list has three maps, so index 3 is past its end. The stored index stays at the last valid
// one, 2, and the game is paused behind the panel.
TEST_F(LevelFlow, PastTheLastLevelShowsComingSoonAndLoadsNothing) {
    ASSERT_NO_FATAL_FAILURE(StartLevel(2));
    gc().SetupMap(false, 3, false);
    EXPECT_EQ(gc().gameState, GameState::pause);
    EXPECT_TRUE(PanelComingSoon::instance->IsVisible());
    EXPECT_EQ(VC::CurrentMapId(), 2);
    EXPECT_EQ(VC::CurrentMap(), 3);
    Frames(3);
    EXPECT_TRUE(Loaded("SceneMap 3"));  // the previous level stays
    EXPECT_EQ(gc().currentSceneName, "SceneMap 3");
}

TEST_F(LevelFlow, TheRoundBehindComingSoonKeepsItsResult) {
    // NEXT after winning the last level, SKIP after losing it, or the HUD's skip while playing it: the level
    // stays loaded behind the pop-up, and its arm touching its guard there must neither lose the won or
    // skipped round nor lose the lost one again, behind the pop-up or later over the home screen.
    enum class End { won, lost, skippedInPlay };
    for (const End end : {End::won, End::lost, End::skippedInPlay}) {
        SCOPED_TRACE(static_cast<int>(end));
        ASSERT_NO_FATAL_FAILURE(StartLevel(2));
        switch (end) {
            case End::won:
                gc().Win();
                Seconds(3.5f);  // the win pop-up has opened (2 s, then its 1 s camera move)
                ASSERT_TRUE(PanelWin::instance->IsVisible());
                PanelWin::instance->ButtonNextLevel();
                break;
            case End::lost:
                gc().Lose({0.5f, 0.5f}, nullptr);
                ASSERT_EQ(gc().gameState, GameState::lose);
                Seconds(3.5f);
                PanelGameplay::instance->SuccessSkip(true);
                break;
            case End::skippedInPlay:
                ASSERT_EQ(gc().gameState, GameState::play);
                PanelGameplay::instance->SuccessSkip(true);
                break;
        }
        ASSERT_TRUE(PanelComingSoon::instance->IsVisible());
        ASSERT_EQ(gc().gameState, GameState::pause);
        EXPECT_EQ(VC::CurrentMapId(), 2);
        EXPECT_FALSE(PanelWin::instance->IsVisible());
        EXPECT_FALSE(PanelLose::instance->IsVisible());
        gc().Lose({0.5f, 0.5f}, nullptr);
        EXPECT_EQ(gc().gameState, GameState::pause);  // no loss: nothing pops up over the pop-up or home
        Seconds(2.5f);
        EXPECT_FALSE(PanelLose::instance->IsVisible());
        PanelComingSoon::instance->ButtonBack();
        gc().Lose({0.5f, 0.5f}, nullptr);  // the frame the level scene is still being unloaded
        Seconds(2.5f);
        EXPECT_TRUE(PanelHome::instance->IsVisible());
        EXPECT_FALSE(PanelLose::instance->IsVisible());
        EXPECT_FALSE(PanelComingSoon::instance->IsVisible());
    }
}

// Index 5 is brought back to 1, the last of two challenge maps, so the controller's own currentMap
// becomes 8. The stored map of the normal series keeps its 42, because the two series save their
// progress separately.
TEST_F(LevelFlow, ComingSoonInTheChallengeSeriesLeavesCurrentMapAlone) {
    gc().listMapChallengeId = {7, 8};
    VC::SetCurrentMap(42);
    gc().SetupMap(false, 5, true);
    EXPECT_EQ(VC::CurrentMapChallengeId(), 1);
    EXPECT_EQ(VC::CurrentMap(), 42);
    EXPECT_EQ(gc().currentMap, 8);
}

TEST_F(LevelFlow, TheCameraFitsTheWidthOnTallScreensAndTheHeightOnWideOnes) {
    struct Case {
        int width, height;
        float halfWidth, halfHeight;  // what the camera shows round its centre, world units
    } cases[] = {{1080, 1920, 2.8125f, 5.0f},     {1080, 2520, 2.8125f, 6.5625f},
                 {1080, 2340, 2.8125f, 6.09375f}, {1080, 2160, 2.8125f, 5.625f},
                 {1080, 1440, 3.75f, 5.0f},       {1080, 1620, 3.333333f, 5.0f}};
    Platform::Camera* cam = Platform::Camera::main();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        cam->pixelWidth = c.width;
        cam->pixelHeight = c.height;
        Frames(1);  // the flow sees the new shape
        EXPECT_NEAR(cam->orthographicSize, c.halfHeight, 1e-4f);
        EXPECT_NEAR(cam->orthographicSize * cam->aspect(), c.halfWidth, 1e-4f);
        EXPECT_FLOAT_EQ(gc().camSize, cam->orthographicSize);
    }
    // A change of shape during a result's zoom-out keeps the zoom.
    cam->orthographicSize = gc().camSize + 3.0f;
    cam->pixelHeight = 1920;
    Frames(1);
    EXPECT_FLOAT_EQ(gc().camSize, 5.0f);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 8.0f);
}

// The number is the last index to include, so 3 gives four entries. Start is called directly,
// without waiting for a frame.
TEST_F(LevelFlow, AutoSetIdMapRebuildsTheNormalList) {
    auto* other = Platform::GameObject::Create("Flow2")->AddComponent<GameplayController>();
    other->autoSetIdMap = 3;
    other->Start();
    EXPECT_EQ(other->listMapId, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_NE(GameplayController::instance, other);  // the first controller stays the instance
}

// The number shown is the index plus one. Upper-casing has to follow the chosen language: in
// Turkish a small i becomes a capital with a dot, U+0130, where plain rules would give I.
TEST_F(LevelFlow, HudTitleIsTheUpperCasedTermAndTheLevelNumber) {
    ASSERT_NO_FATAL_FAILURE(StartLevel(0));
    EXPECT_EQ(PanelGameplay::instance->txtLevel->text, "LEVEL 1");
    Platform::Localization::SetTerm("Turkish", "level", "bölüm i");
    Platform::Localization::SetCurrentLanguage("Turkish");
    // The level is started again after the language change, and the title is read from that start.
    ASSERT_NO_FATAL_FAILURE(StartLevel(2));
    EXPECT_EQ(PanelGameplay::instance->txtLevel->text, "BÖLÜM \u0130 3");
}

// Level two is meant as index 2, which the HUD shows as level 3. The checks at 4.9 and 5.1 seconds
// enclose the 5 second countdown.
TEST_F(LevelFlow, OfferHintPointerAppearsFiveSecondsIntoLevelTwoOnly) {
    Platform::GameObject* pointer = PanelGameplay::instance->tutoMap2.Get();
    ASSERT_NO_FATAL_FAILURE(StartLevel(1));
    Seconds(6.0f);
    EXPECT_FALSE(pointer->activeSelf());  // index 1: no countdown
    ASSERT_NO_FATAL_FAILURE(StartLevel(2));
    EXPECT_FALSE(pointer->activeSelf());
    Seconds(4.9f);
    EXPECT_FALSE(pointer->activeSelf());
    Seconds(0.2f);
    EXPECT_TRUE(pointer->activeSelf());
    // The pointer is still showing from the run before, so the last check also proves that a new
    // start switches it off.
    VC::SetShowHintFirstTime(true);
    ASSERT_NO_FATAL_FAILURE(StartLevel(2));
    Seconds(6.0f);
    EXPECT_FALSE(pointer->activeSelf());  // a hint was shown once: no countdown
}

TEST_F(LevelFlow, ClockIsHiddenOutsideChallengeMode) {
    Platform::GameObject* clock = &PanelGameplay::instance->imgClock->gameObject();
    // Switched on beforehand, so that finding it off shows the level start did it.
    clock->SetActive(true);
    ASSERT_NO_FATAL_FAILURE(StartLevel(0));
    EXPECT_FALSE(clock->activeSelf());
}

// Index 11 leads to map 2, so the file written here is loaded. The last digit of the index, 1,
// then picks the second entry of the controller's list, MapB.
TEST_F(LevelFlow, SceneControllerPlaysTheLevelOfTheLastDigit) {
    LevelSpec desc;
    // Two levels in one scene: "Map" for digit 0 and "MapB", switched off, for digit 1.
    WriteFile("scenes/SceneMap 2.json",
              "{" + LevelSpec::Templates() +
                  R"(, "objects": [{"name": "Levels", "components": [{"type": "SceneController",
                  "fields": {"mapController": ["Map", "MapB"]}}]}, )" +
                  desc.MapObject("Map", false) + ", " + desc.MapObject("MapB", false) + "]}");
    // The list needs 12 entries for index 11 to exist, and the last one points back at map 2.
    gc().listMapId = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 2};
    ASSERT_NO_FATAL_FAILURE(StartLevel(11));  // digit 1
    EXPECT_EQ(gc().mapController->gameObject().name(), "MapB");
    EXPECT_TRUE(gc().mapController->gameObject().activeSelf());
    Platform::Scene* scene = SceneManager::GetSceneByName("SceneMap 2");
    ASSERT_NE(scene, nullptr);
    // Counting the matches keeps the loop from passing just because no root of that name was
    // found.
    int maps = 0;
    for (Platform::GameObject* root : scene->rootObjects())
        if (root->name() == "Map") {
            ++maps;
            EXPECT_FALSE(root->activeSelf());  // the other level stays off
        }
    EXPECT_EQ(maps, 1);
    EXPECT_EQ(SceneController::instance->mapController.size(), 2u);
}

// Levels that cannot be played: one error naming the file and the object, back home, never left in setup.
TEST_F(LevelFlow, BrokenLevelsAreRejectedWithOneErrorAndTheHomeScreen) {
    // Each case takes a level that plays and spoils one thing in it, so the error can be tied to
    // that one cause.
    struct Case {
        const char* what;
        LevelSpec desc;
        const char* mentions;  // the object or thing the error names
    };
    std::vector<Case> cases;
    {
        LevelSpec s;
        // The reference list is replaced by one without objReward, while the reward object itself
        // stays in the level.
        s.mapFields = R"("objStartPoint": "Map/Start", "objEndPoint": "Map/End", "ropeControl": "Map/Rig")";
        cases.push_back({"no reward", s, "objReward"});
    }
    {
        LevelSpec s;
        // The object is found, but it carries no components, so nothing can react to the hand.
        s.reward = R"({"name": "Reward", "layer": "Reward", "position": [0, 3]})";
        cases.push_back({"reward without reaction", s, "\"Map\"/\"Reward\""});
    }
    {
        LevelSpec s;
        s.mapFields = R"("objReward": "Map/Reward", "objStartPoint": "Map/Start", "objEndPoint": "Map/End")";
        cases.push_back({"no rope rig", s, "ropeControl"});
    }
    {
        LevelSpec s;
        // The 29 characters are the mouseInput key, its value and the comma after it, which leaves
        // valid JSON. Should the rig text change so that it is no longer found, replace throws and
        // the test fails instead of trying an unspoilt level.
        s.rig.replace(s.rig.find(R"("mouseInput": "Map/Rig/Hand", "barrier)"), 29, "");
        cases.push_back({"rig without hand", s, "\"Map\"/\"Rig\""});
    }
    {
        LevelSpec s;
        s.extra = R"({"name": "Ghost", "components": [{"type": "NoSuchComponent"}]},)";
        cases.push_back({"unknown component", s, "NoSuchComponent"});
    }
    {
        LevelSpec s;
        // Added to the working references rather than replacing them, so the bad path is the one
        // thing wrong.
        s.mapFields += R"(, "objPlayer": "Map/Nobody")";
        cases.push_back({"bad reference", s, "Map/Nobody"});
    }
    {
        LevelSpec s;
        // Without a map controller no one reports in, and the wait for it has to end by itself.
        s.withMapController = false;
        cases.push_back({"no map controller", s, "MapController"});
    }
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round overwrites the same file, which index 1 then loads.
        WriteLevel(2, c.desc);
        // Home is hidden first, otherwise finding it visible at the end would prove nothing.
        PanelHome::instance->Hide(false);
        // Created anew in each round, so the count covers one level's errors.
        LogCapture errors;
        gc().SetupMap(false, 1, false);
        Frames(4);
        // Exactly one line is wanted, since a single fault should not set off follow-up errors. It
        // has to be an ASSERT because the next checks read the first line.
        ASSERT_EQ(errors.lines.size(), 1u) << (errors.lines.empty() ? "" : errors.lines[0]);
        EXPECT_NE(errors.lines[0].find("SceneMap 2.json"), std::string::npos) << errors.lines[0];
        EXPECT_NE(errors.lines[0].find(c.mentions), std::string::npos) << errors.lines[0];
        EXPECT_EQ(gc().gameState, GameState::pause);
        EXPECT_TRUE(PanelHome::instance->IsVisible());
        EXPECT_FALSE(PanelGameplay::instance->IsVisible());
        EXPECT_FALSE(Loaded("SceneMap 2"));
        // The controller must let go of the rejected level too: no scene name and no map
        // controller may remain.
        EXPECT_TRUE(gc().currentSceneName.empty());
        EXPECT_FALSE(gc().mapController);
    }
    // A good level plays afterwards.
    ASSERT_NO_FATAL_FAILURE(StartLevel(0));
}

// Here the file itself is gone, so the error names the scene. The way out is the same as for a
// level with broken contents.
TEST_F(LevelFlow, AMissingLevelFileGoesBackHome) {
    std::filesystem::remove(root / "scenes/SceneMap 3.json");
    PanelHome::instance->Hide(false);
    LogCapture errors;
    gc().SetupMap(false, 2, false);
    Frames(3);
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("SceneMap 3"), std::string::npos) << errors.lines[0];
    EXPECT_EQ(gc().gameState, GameState::pause);
    EXPECT_TRUE(PanelHome::instance->IsVisible());
}

// Skin 3 is the one skin locked behind ads, so the search from 1 passes over 2 and stops there.
// The offer opens at index 5 but not at 4, and the threshold then moves from 5 to 10.
TEST_F(LevelFlow, SkinOfferOpensFromItsThresholdAndMovesItOnByFive) {
    auto* offer = Platform::GameObject::Create("Offer")->AddComponent<PanelOfferSkin>();
    Platform::GameObject* content = Platform::GameObject::Create("OfferContent");
    offer->thisPanelPopup = content;
    auto& skins = SkinController::GetListSkinInfo();
    skins.assign(4, SkinController::SkinInfo{});
    skins[3].skinState = SkinController::SkinState::isLockAds;
    // Eight entries over three level files, which makes indexes 4 and 5 playable without writing
    // more files.
    gc().listMapId = {1, 2, 3, 1, 2, 3, 1, 2};
    Frames(1);  // the offer hides itself when it starts
    ASSERT_FALSE(offer->IsVisible());
    ASSERT_NO_FATAL_FAILURE(StartLevel(4));
    EXPECT_EQ(SkinController::CurrentSkinOfferId(), 3);  // the search starts at 1 and finds 3
    EXPECT_FALSE(offer->IsVisible());                    // index 4 is below the threshold 5
    gc().SetupMap(false, 5, false);
    Frames(3);
    EXPECT_TRUE(offer->IsVisible());
    // The level has loaded, but the game waits in pause while the offer is open.
    EXPECT_EQ(gc().gameState, GameState::pause);
    EXPECT_EQ(VC::LastLevelShowOfferSkin(), 10);
    // The skin list and the offer id are shared beyond this controller, so both are put back for
    // the tests that follow.
    skins.clear();
    SkinController::SetCurrentSkinOfferId(1);
}

// Index 1 still hides the button and index 2 shows it. Losing makes it unusable and takes the HUD
// away, while the level's hint object stays off because no hint was asked for.
TEST_F(LevelFlow, HintButtonShowsFromTheThirdLevelAndStopsAtTheEnd) {
    Platform::Button* hint = PanelGameplay::instance->btnHint.Get();
    ASSERT_NO_FATAL_FAILURE(StartLevel(1));
    EXPECT_FALSE(hint->gameObject().activeSelf());
    ASSERT_NO_FATAL_FAILURE(StartLevel(2));
    EXPECT_TRUE(hint->gameObject().activeSelf());
    EXPECT_TRUE(hint->interactable);
    EXPECT_FALSE(hint->transform().GetChild(0)->gameObject().activeSelf());  // the first hint is free
    gc().Lose({2.0f, 2.0f}, nullptr);
    EXPECT_FALSE(hint->interactable);
    EXPECT_FALSE(PanelGameplay::instance->IsVisible());
    EXPECT_FALSE(map().objHint->activeSelf());
}
