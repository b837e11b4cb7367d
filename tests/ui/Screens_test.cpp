// First play as the player sees it: the screens drawn on the headless display, checked by the colours
// of a few telling areas. With LONGARM_SHOTS=<folder> the pictures are kept there for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>

#include "GameWorld.h"
#include "level/HintController.h"
#include "level/LevelBot.h"
#include "level/MapController.h"
#include "platform/services/RewardedVideoProvider.h"
#include "progress/VariableController.h"
#include "rope/Rope.h"
#include "rope/RopeControl.h"
#include "ui/PanelComingSoon.h"
#include "ui/PanelLose.h"
#include "ui/PanelWin.h"
#include "ui/Toast.h"

using namespace GameTest;
using namespace Assets::Larkspan::Script;

namespace {

// The display has 540 x 960 output pixels for the 1080 x 1920 layout: half a layout unit each.
bool Blue(Rgb c) {
    return c.b > 180 && c.r < 140;
}
bool Green(Rgb c) {
    return c.g > 150 && c.r < 140 && c.b < 140;
}
bool Gold(Rgb c) {
    return c.r > 200 && c.g > 140 && c.b < 130;
}
bool Coral(Rgb c) {
    return c.r > 200 && c.g < 140 && c.b > 70;
}
bool Light(Rgb c) {
    return c.r > 230 && c.g > 230 && c.b > 230;
}

class Screens : public GameWorld {
  protected:
    void SetUp() override {
        GameWorld::SetUp();
        VariableController::SetIsRate(true);
        Open(true);
    }
};

}  // namespace

TEST_F(Screens, FirstPlayLooksRight) {
    Seconds(0.5f);
    std::string home = SaveFrame("1_home");
    EXPECT_GT(Count(home, 140, 620, 400, 700, Green), 8000) << "the Play button";
    EXPECT_GT(Count(home, 60, 420, 480, 490, Gold), 3000) << "the title";

    PlayFromHome();
    Seconds(0.5f);
    std::string start = SaveFrame("2_level_start");
    EXPECT_GT(Count(start, 20, 20, 80, 100, Blue), 2000) << "the back button, top left";
    EXPECT_GT(Count(start, 460, 20, 520, 100, Green), 2000) << "the skip button, top right";
    EXPECT_GT(Count(start, 200, 40, 340, 75, Light), 300) << "the level label";

    // Round the lower wall and up past the upper one: the arm bends at both walls' corners.
    Drag({{1.3f, -2.3f}, {1.3f, -0.3f}, {-1.4f, 0.3f}, {-1.4f, 2.2f}}, false);
    SaveFrame("3_mid_drag");
    EXPECT_GE(gc().mapController->ropeControl->rope->Count(), 5);
    Up({-1.4f, 2.2f});
    Frames(2);

    Tap("Canvas/Gameplay/Content/Replay");
    WaitForPlay();
    WinLevel();
    Seconds(4.0f);
    ASSERT_TRUE(PanelWin::instance->IsVisible());
    std::string win = SaveFrame("4_win");
    EXPECT_GT(Count(win, 140, 100, 400, 150, Gold), 5000) << "the ribbon";
    EXPECT_GT(Count(win, 180, 840, 360, 900, Green), 5000) << "the next button";
    EXPECT_GT(Count(win, 10, 160, 530, 780, Gold), 4000) << "the frame round the level";

    Tap("Canvas/Win/Content/Next");
    WaitForPlay();
    LoseLevel();
    Seconds(4.5f);
    ASSERT_TRUE(PanelLose::instance->IsVisible());
    std::string lose = SaveFrame("5_lose");
    EXPECT_GT(Count(lose, 140, 100, 400, 150, Coral), 5000) << "the ribbon";
    EXPECT_GT(Count(lose, 180, 840, 360, 900, Green), 5000) << "the skip button";

    Tap("Canvas/Lose/Content/Skip");
    Seconds(1.0f);
    ASSERT_TRUE(Platform::RewardedVideoProvider::IsShowing());
    SaveFrame("6_video");
    Platform::RewardedVideoProvider::CloseVideo();
    Frames(2);
    Toast::instance->Show("No video ready yet, try again in a moment");
    Seconds(0.3f);
    std::string toast = SaveFrame("7_message");
    EXPECT_GT(Count(toast, 120, 440, 420, 470, Light), 500) << "the message";

    Tap("Canvas/Lose/Content/Replay");
    WaitForPlay();
    gc().SetupMap(false, static_cast<int>(gc().listMapId.size()), false);  // one past the last level
    Seconds(0.5f);
    ASSERT_TRUE(PanelComingSoon::instance->IsVisible());
    std::string soon = SaveFrame("8_coming_soon");
    EXPECT_GT(Count(soon, 180, 610, 360, 670, Blue), 4000) << "the home button";
}

// The other screen shapes the layout is made for: the tallest phones (9:21) and tablets (3:4). Corner
// buttons stay in their corners, the framed level sits between the ribbon and the buttons.
class ScreenShapes : public GameWorld, public ::testing::WithParamInterface<std::pair<int, int>> {
  protected:
    void SetUp() override {
        GameWorld::SetUp();
        VariableController::SetIsRate(true);
        Open(true, GetParam().first, GetParam().second);
    }
};

TEST_P(ScreenShapes, CornersAndPopUpsFit) {
    const int w = GetParam().first, h = GetParam().second;
    const std::string shape = std::to_string(w) + "x" + std::to_string(h);
    Seconds(0.5f);
    std::string home = SaveFrame("home_" + shape);
    EXPECT_GT(Count(home, w / 2 - 100, 0, w / 2 + 100, h, Green), 4000) << "the Play button";
    PlayFromHome();
    Seconds(0.5f);
    std::string start = SaveFrame("level_" + shape);
    // The corner buttons are 150 canvas units: the canvas fits the width on tall screens and the height
    // on wide ones, so a button is 150 / 1080 of the width or 150 / 1920 of the height, the smaller.
    const int b = std::min(w * 150 / 1080, h * 150 / 1920);
    EXPECT_GT(Count(start, b / 4, b / 4, b, b, Blue), b * b / 4) << "the back button, top left";
    EXPECT_GT(Count(start, w - b, b / 4, w - b / 4, b, Green), b * b / 4) << "the skip button, top right";
    WinLevel();
    Seconds(4.5f);
    ASSERT_TRUE(PanelWin::instance->IsVisible());
    std::string win = SaveFrame("win_" + shape);
    EXPECT_GT(Count(win, w / 4, 0, 3 * w / 4, h / 4, Gold), b * b / 2) << "the ribbon";
    EXPECT_GT(Count(win, w / 3, 3 * h / 4, 2 * w / 3, h, Green), b * b / 2) << "the next button";
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapes,
                         ::testing::Values(std::pair{540, 1260}, std::pair{720, 960}, std::pair{540, 1170}));

namespace {
class ShippedScreens : public Screens {
  protected:
    bool ShippedLevels() const override { return true; }
};
}  // namespace

// The shipped levels as a player sees them: a level of walls at start and mid-drag along its hint path, its
// win, and a loss on the laser level.
TEST_F(ShippedScreens, AWallLevelWonAndALaserLost) {
    VariableController::SetCurrentMapId(4);
    PlayFromHome();
    Seconds(0.5f);
    std::string start = SaveFrame("shipped_1_start");
    EXPECT_GT(Count(start, 20, 20, 80, 100, Blue), 2000) << "the back button";
    MapController* map = gc().mapController.Get();
    ASSERT_TRUE(map && map->objHint);
    LevelBot bot;
    bot.Follow(map->objHint->GetComponent<HintController>()->PathPoints());
    // Past half of the path's points: the arm has bent round the first walls.
    const size_t half = bot.points().size() / 2 + 1;
    for (int f = 0; f < 3600 && bot.Step() == LevelBot::Status::running && bot.next() < half; ++f) Frames(1);
    ASSERT_EQ(bot.status(), LevelBot::Status::running);
    Frames(1);
    SaveFrame("shipped_2_mid_drag");
    for (int f = 0; f < 3600 && bot.Step() == LevelBot::Status::running; ++f) Frames(1);
    ASSERT_EQ(bot.status(), LevelBot::Status::released);
    Seconds(5.0f);
    ASSERT_TRUE(PanelWin::instance->IsVisible());
    std::string win = SaveFrame("shipped_3_win");
    EXPECT_GT(Count(win, 140, 100, 400, 150, Gold), 5000) << "the ribbon";

    VariableController::SetCurrentMapId(7);  // the laser gate level next
    Tap("Canvas/Win/Content/Next");
    WaitForPlay();
    ASSERT_EQ(gc().currentSceneName, "SceneMap 8");
    LevelBot straight;
    straight.Straight(gc().mapController->objReward->transform().position().XY());
    for (int f = 0; f < 3600 && straight.Step() == LevelBot::Status::running; ++f) Frames(1);
    Seconds(4.5f);
    ASSERT_TRUE(PanelLose::instance->IsVisible());
    std::string lose = SaveFrame("shipped_4_lose");
    EXPECT_GT(Count(lose, 140, 100, 400, 150, Coral), 5000) << "the ribbon";
}
