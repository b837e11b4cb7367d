// The gameplay screen's skip and hint paid with rewarded videos, in a headless game with real levels: the
// pointer presses the button, then waits out the video or closes it early.
#include <gtest/gtest.h>

#include "LevelWorld.h"
#include "ServicesFixture.h"
#include "platform/core/SceneManager.h"
#include "platform/gui/Button.h"
#include "platform/gui/Image.h"
#include "progress/VariableController.h"
#include "ui/PanelGameplay.h"

namespace {

using namespace ServicesTest;
using VC = VariableController;

// Plays real levels and presses the HUD's skip and hint buttons through the pointer routing, so a
// press passes from the button to PanelGameplay, on to the advertising module and then to the
// provider's overlay. Watch then sits out the video or closes it early, and the tests check that
// the level or hint changes just for a video seen to its end. The recording telemetry shows which
// requests were made, and PlayWithAVideo must come first wherever a press is meant to open a
// video.
class SkipFlow : public LevelTest::LevelWorld {
  protected:
    void SetUp() override {
        Provider::Reset();
        Platform::Settings::Clear();
        // No delays are set here, unlike in ServicesFixture, so the waits in Watch rely on the
        // provider's own timings.
        Platform::Settings::Set("adSdkKey", kKey);
        Platform::Settings::Set("rewardedUnitId", kUnit);
        ServicesTelemetry::Install(&telemetry);
        LevelWorld::SetUp();
        Platform::GameObject* services = Platform::GameObject::Create("Services");
        services->AddComponent<CC_Interface>();
        services->AddComponent<CC_Ads>();
        // The HUD's skip and hint buttons as the main scene wires them.
        Platform::GameObject* canvas = Platform::GameObject::Create("HUDCanvas");
        canvas->AddComponent<Platform::Canvas>()->sortingOrder = 10;
        // The panel is looked up at the press, not here, so the button follows whichever instance
        // is current then.
        skip = AddButton(*canvas, "Skip", {400, -800}, [] { PanelGameplay::instance->ButtonSkip(); });
        hint = AddButton(*canvas, "Hint", {-400, -800}, [] { PanelGameplay::instance->ButtonHint(); });
    }
    void TearDown() override {
        LevelWorld::TearDown();
        Provider::Reset();
        Platform::Settings::Clear();
        // The telemetry is a member of this fixture and must be uninstalled before it is
        // destroyed.
        ServicesTelemetry::Install(nullptr);
    }
    static Platform::GameObject* AddButton(Platform::GameObject& canvas, const char* name,
                                           Platform::Vector2 at, std::function<void()> onClick) {
        Platform::GameObject* b = Platform::GameObject::Create(name);
        b->transform().SetParent(&canvas.transform(), false);
        auto* rt = b->AddComponent<Platform::RectTransform>();
        rt->sizeDelta = {200, 200};
        rt->SetAnchoredPosition(at);
        b->AddComponent<Platform::Image>();
        b->AddComponent<Platform::Button>()->onClick.AddListener(std::move(onClick));
        return b;
    }
    // Level `index` playing and a video loaded.
    void PlayWithAVideo(int index) {
        ASSERT_NO_FATAL_FAILURE(StartLevel(index));
        // At most 300 frames, or 5 s, so a video that does not load fails the assertion below
        // instead of hanging the run.
        for (int i = 0; i < 300 && !CC_Ads::Current->IsReady(); ++i) Frames(1);
        ASSERT_TRUE(CC_Ads::Current->IsReady());
    }
    RecordingTelemetry telemetry;
    Platform::GameObject* skip = nullptr;
    Platform::GameObject* hint = nullptr;
};

}  // namespace

TEST_F(SkipFlow, ASkipPaidByAVideoWatchedToTheEndStartsTheNextLevel) {
    ASSERT_NO_FATAL_FAILURE(PlayWithAVideo(0));
    Tap(LogicalCentreOf(*skip));
    ASSERT_TRUE(Provider::IsShowing());
    // Records count levels from one: index 0 is reported as level 1, and its scene is "SceneMap
    // 1".
    EXPECT_EQ(telemetry.Count("record:Reward_PanelGameplay_Skip:1"), 1);
    Tap(LogicalCentreOf(*skip));  // under the overlay: nothing happens
    EXPECT_EQ(telemetry.Count("record:"), 1);
    ASSERT_NO_FATAL_FAILURE(Watch(false));
    EXPECT_EQ(VC::CurrentMapId(), 1);
    // The next level may need a few frames to reach play; ten is the limit.
    for (int i = 0; i < 10 && gc().gameState != GameState::play; ++i) Frames(1);
    EXPECT_EQ(gc().gameState, GameState::play);
    EXPECT_EQ(gc().currentSceneName, "SceneMap 2");
    EXPECT_EQ(Platform::SceneManager::GetSceneByName("SceneMap 1"), nullptr);
    EXPECT_EQ(Platform::Prefs::GetInt("ShowRVCount"), 1);
}

TEST_F(SkipFlow, ASkipWhoseVideoIsClosedEarlyStaysOnTheLevel) {
    ASSERT_NO_FATAL_FAILURE(PlayWithAVideo(0));
    Tap(LogicalCentreOf(*skip));
    ASSERT_NO_FATAL_FAILURE(Watch(true));
    // Leaves time for a late skip to show itself before the level is checked.
    Seconds(2.0f);
    EXPECT_EQ(VC::CurrentMapId(), 0);
    EXPECT_EQ(gc().currentSceneName, "SceneMap 1");
    EXPECT_EQ(gc().gameState, GameState::play);
}

TEST_F(SkipFlow, ASkipWithoutALoadedVideoChangesNothing) {
    ASSERT_NO_FATAL_FAILURE(StartLevel(0));
    // Guards the premise: the level has started, but no frames were spent waiting for a video.
    ASSERT_FALSE(CC_Ads::Current->IsReady());
    Tap(LogicalCentreOf(*skip));
    EXPECT_FALSE(Provider::IsShowing());
    // A press made without a video must not be remembered and carried out later.
    Seconds(3.0f);
    EXPECT_EQ(VC::CurrentMapId(), 0);
    // The record is made at the press, even when no video can be shown.
    EXPECT_EQ(telemetry.Count("record:Reward_PanelGameplay_Skip:1"), 1);
}

TEST_F(SkipFlow, APaidHintShowsOnlyAfterAVideoWatchedToTheEnd) {
    VC::SetShowHintFirstTime(true);  // the free hint is gone
    ASSERT_NO_FATAL_FAILURE(PlayWithAVideo(2));
    Platform::GameObject& hintPath = *map().objHint;
    // Hidden by hand, so a visible path afterwards can be put down to the hint.
    hintPath.SetActive(false);
    Tap(LogicalCentreOf(*hint));
    ASSERT_NO_FATAL_FAILURE(Watch(true));
    EXPECT_FALSE(hintPath.activeSelf());
    // The video closed early is spent; this gives the next one time to load, and Watch fails if it
    // has not.
    Seconds(2.0f);
    Tap(LogicalCentreOf(*hint));
    // Both presses count, the unrewarded one included; index 2 is reported as level 3.
    EXPECT_EQ(telemetry.Count("record:Reward_PanelGameplay_Hint:3"), 2);
    ASSERT_NO_FATAL_FAILURE(Watch(false));
    EXPECT_TRUE(hintPath.activeSelf());
}
