// The start-up loading screen: its 10-second fill (eased, so the percentage is not linear), the network check
// that lets it close, the level lists and grid settled only then, the event number copied from the remote
// value, the developer switch and the command line's setting that skip it; and the short loading bar.
#include <string>

#include "ScreensWorld.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Settings.h"
#include "platform/gui/Image.h"
#include "platform/gui/Text.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "progress/VariableController.h"
#include "ui/PanelHome.h"
#include "ui/PanelLevel.h"
#include "ui/PanelLoading.h"
#include "ui/PanelLoadingShort.h"
#include "ui/PanelNetwork.h"
#include "ui/RemoteValues.h"

using namespace ScreensTest;
using VC = VariableController;

namespace {

// The static helpers read the live panels through their instances, so they may be used only after
// Boot. skipLoading is cleared after the base set-up, so the fill runs unless a test asks
// otherwise.
class Loading : public ScreensWorld {
  protected:
    void SetUp() override {
        ScreensWorld::SetUp();
        skipLoading = false;
    }
    static PanelLoading& Screen() { return *PanelLoading::instance; }
    static float Fill() { return Screen().sprHandLoading->fillAmount; }
    static std::string Percent() { return Screen().txtPercent->text; }
    // The button list serves as the sign that the level lists were settled, so it needs a world
    // with at least one level.
    static bool GridBuilt() { return !PanelLevel::instance->listImgBtnClassic.empty(); }
    static bool In(const std::vector<std::string>& lines, const std::string& line) {
        for (const std::string& l : lines)
            if (l.find(line) != std::string::npos) return true;
        return false;
    }
    bool Logged(const std::string& line) const { return In(log, line); }
    // Needs both halves: the line must be in the debug log and absent from the default one.
    bool LoggedForDebug(const std::string& line) const { return In(debugLog, line) && !In(log, line); }
};

}  // namespace

TEST_F(Loading, FillsForTenSecondsOverTheHomeScreenThenSettlesTheLevelLists) {
    // The source is in place before Boot, and its 2 differs from the 0 expected until the screen
    // closes, so the copy can be seen to happen at the end.
    RemoteValues::SetSource([] {
        RemoteValues v;
        v.eventInGame = 2;
        return v;
    });
    ASSERT_NO_FATAL_FAILURE(Boot());
    EXPECT_TRUE(Screen().IsVisible());
    EXPECT_TRUE(PanelHome::instance->IsVisible());  // beneath it
    EXPECT_FALSE(GridBuilt());
    // The two waits straddle the end of the fill: 9.9 seconds is just short of it, and 10.1 is
    // just past.
    Seconds(9.9f);
    EXPECT_TRUE(Screen().IsVisible());
    EXPECT_LT(Fill(), 1.0f);
    EXPECT_FALSE(GridBuilt());
    EXPECT_EQ(VC::EventID(), 0);
    Seconds(0.2f);
    EXPECT_FALSE(Screen().IsVisible());
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    EXPECT_EQ(Percent(), "100 %");
    EXPECT_TRUE(GridBuilt());
    EXPECT_FALSE(PanelNetwork::instance->IsVisible());
    EXPECT_EQ(VC::EventID(), 2);
    // Diagnostics: written at the debug level, kept out of the default log.
    EXPECT_TRUE(LoggedForDebug("eventInGame::::2"));
    EXPECT_TRUE(LoggedForDebug("eventID::::2"));
    EXPECT_TRUE(Logged("loading screen closed in frame"));
}

TEST_F(Loading, ThePercentageFollowsTheEasingNotTheClock) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    const struct {
        float seconds;  // since the fill began
    } cases[] = {{2.5f}, {5.0f}, {7.5f}};
    float elapsed = 0.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        // The cases hold times since the start, so only the difference is waited, 2.5 seconds each
        // time. They must stay in ascending order.
        Seconds(c.seconds - elapsed);
        elapsed = c.seconds;
        const float eased =
            Platform::EaseValue(Platform::Tween::defaultEase, c.seconds / PanelLoading::kFillSeconds);
        EXPECT_NEAR(Fill(), eased, 0.01f);
        // Rules out a linear fill: at 2.5 of 10 seconds the bar must be beyond 0.35, and at 7.5
        // beyond 0.85.
        EXPECT_GT(Fill(), c.seconds / PanelLoading::kFillSeconds + 0.1f);  // ahead of the clock
        // The cast cuts the fraction off, so a fill of 0.437 reads "43 %".
        EXPECT_EQ(Percent(), std::to_string(static_cast<int>(Fill() * 100.0f)) + " %");
    }
}

TEST_F(Loading, OfflineAtTheEndKeepsTheNetworkPopUpOverTheLoadingScreenUntilItReturns) {
    online = false;
    ASSERT_NO_FATAL_FAILURE(Boot());
    Seconds(10.2f);
    EXPECT_TRUE(Screen().IsVisible());
    EXPECT_TRUE(PanelNetwork::instance->IsVisible());
    EXPECT_FALSE(GridBuilt());
    // Waiting longer changes nothing: the pop-up does not time out, and only the connection coming
    // back closes it, without a tap.
    Seconds(5.0f);
    EXPECT_TRUE(PanelNetwork::instance->IsVisible());
    online = true;
    Frames(3);
    EXPECT_FALSE(PanelNetwork::instance->IsVisible());
    EXPECT_FALSE(Screen().IsVisible());
    EXPECT_TRUE(GridBuilt());
}

TEST_F(Loading, TheDeveloperSwitchAndTheSkipSettingCloseItAtOnce) {
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way == 0 ? "TurnOffLoading" : "skipLoading");
        // Each way gets a fresh world. SetUp also puts skipLoading back to false, so the two ways
        // are tested separately, and both are set before Boot, when the loading screen starts.
        TearDown();
        SetUp();
        if (way == 0)
            VC::SetTurnOffLoading(true);
        else
            skipLoading = true;
        ASSERT_NO_FATAL_FAILURE(Boot());
        EXPECT_FALSE(Screen().IsVisible());
        EXPECT_TRUE(GridBuilt());
        EXPECT_TRUE(PanelHome::instance->IsVisible());
    }
}

TEST_F(Loading, TheListsAreSettledOnceEvenIfAskedAgain) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    Seconds(10.2f);
    ASSERT_TRUE(GridBuilt());
    // Both calls below ask for the lists again. A second settling would show as the 5 being
    // overwritten by the remote value or as extra buttons in the grid.
    VC::SetEventID(5);  // the developer panel's choice stays
    Screen().ConfigListMap();
    PanelNetwork::instance->CheckNetwork();
    EXPECT_EQ(VC::EventID(), 5);
    EXPECT_EQ(PanelLevel::instance->listImgBtnClassic.size(), static_cast<size_t>(levelCount));
}

TEST_F(Loading, TheShortBarShowsTheLoadProgressAndClosesWhenFull) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    // Loaded additively, so the bar joins the screens that Boot opened instead of replacing them.
    // Its instance is read only after the load and one frame.
    ASSERT_TRUE(Platform::SceneManager::LoadSceneFromText(
        R"({"objects": [{"template": "prefabs/PanelLoadingShort.json"}]})", "Startup",
        Platform::LoadSceneMode::Additive));
    Frames(1);
    PanelLoadingShort& bar = *PanelLoadingShort::instance;
    // Set to a half first so that the zeros after Show prove that Show resets the bar.
    bar.SetPercent(0.5f);
    bar.Show();
    EXPECT_TRUE(bar.IsVisible());
    EXPECT_EQ(bar.sprHandLoading->fillAmount, 0.0f);
    EXPECT_EQ(bar.percent, 0.0f);
    // 42.7 is cut to "42", and this bar's text carries no percent sign.
    bar.SetPercent(0.427f);
    EXPECT_FLOAT_EQ(bar.sprHandLoading->fillAmount, 0.427f);
    EXPECT_EQ(bar.txtPercent->text, "42");
    EXPECT_TRUE(bar.IsVisible());
    // Reaching 1 hides the bar within the call itself; no frame runs before the check.
    bar.SetPercent(1.0f);
    EXPECT_EQ(bar.txtPercent->text, "100");
    EXPECT_FALSE(bar.IsVisible());
}
