// The screens around play as the player sees them on the shipped main scene (540 x 960 output pixels for
// the 1080 x 1920 layout), in English and in Korean: the loading screen, home, the level grid on its first
// and on a later page, the rating prompt and the offline pop-up, checked by the colours of telling areas.
// With LONGARM_SHOTS=<folder> the pictures are kept there for a person to look at.
#include <gtest/gtest.h>

#include <string>

#include "GameWorld.h"
#include "platform/core/Settings.h"
#include "platform/device/Reachability.h"
#include "platform/localization/Localization.h"
#include "progress/VariableController.h"
#include "ui/PanelLevel.h"
#include "ui/PanelLoading.h"
#include "ui/PanelNetwork.h"
#include "ui/PanelRate.h"

using namespace GameTest;
using namespace Assets::Larkspan::Script;
using VC = VariableController;

namespace {

bool Gold(Rgb c) {
    return c.r > 200 && c.g > 140 && c.b < 130;
}
bool Teal(Rgb c) {
    return c.g > 170 && c.b > 150 && c.r < 150;
}
bool Slate(Rgb c) {
    return c.r > 90 && c.r < 170 && c.g > 90 && c.g < 175 && c.b > 125 && c.b < 200 && c.b > c.r + 10;
}
bool Coral(Rgb c) {
    return c.r > 200 && c.g < 120 && c.b > 70 && c.b < 160;
}
bool Cream(Rgb c) {
    return c.r > 240 && c.g > 230 && c.b > 210;
}

// The game through its real loading screen, with 40 normal levels for the grid's pages (only the grid is
// looked at, so the levels past the twelfth need no scene).
class ScreensLook : public GameWorld, public ::testing::WithParamInterface<const char*> {
  protected:
    void SetUp() override {
        GameWorld::SetUp();
        Platform::Settings::Set("skipLoading", "false");
        VC::SetIsRate(true);  // no prompt of its own in the way
        ASSERT_TRUE(Platform::Localization::LoadTables());
        ASSERT_TRUE(Platform::Localization::UseLanguageForRun(GetParam()));
        Platform::Settings::Set("reachabilityMaxAgeSeconds", "0");  // the next poll sees a change at once
        ASSERT_NO_FATAL_FAILURE(Open(true));
        gc().listMapId.clear();
        for (int n = 1; n <= 40; ++n) gc().listMapId.push_back(n);
    }
    std::string Shot(const std::string& name) { return SaveFrame(name + "_" + Code()); }
    std::string Code() const { return std::string(GetParam()) == "Korean" ? "ko" : "en"; }
    // Opens the level grid from home with CurrentMapId at `current` (everything below it reached).
    void OpenGrid(int current) {
        VC::SetCurrentMapId(current);
        PanelLevel::instance->Show(true);
        Frames(1);  // the clamped scroll view keeps a short last page in view
    }
};

}  // namespace

TEST_P(ScreensLook, LoadingHomeGridRatingAndOffline) {
    ASSERT_TRUE(PanelLoading::instance->IsVisible());
    Seconds(4.0f);
    const std::string loading = Shot("1_loading");
    // The bar is 400 x 32 output pixels at the bottom; after 4 of 10 s the eased fill is past its middle.
    EXPECT_GT(Count(loading, 80, 740, 260, 760, Gold), 3000) << "the filled part of the bar";
    EXPECT_LT(Count(loading, 400, 740, 460, 760, Gold), 100) << "the empty end of the bar";

    Seconds(6.2f);
    ASSERT_FALSE(PanelLoading::instance->IsVisible());
    const std::string home = Shot("2_home");
    EXPECT_LT(Count(home, 80, 740, 460, 760, Gold), 2000) << "no loading bar over home";

    // First page: levels 1 to 4 reached (teal), level 5 current (yellow), the rest locked (slate).
    OpenGrid(4);
    const std::string first = Shot("3_grid_first_page");
    EXPECT_GT(Count(first, 70, 230, 170, 330, Teal), 5000) << "level 1";
    EXPECT_GT(Count(first, 220, 370, 320, 470, Gold), 5000) << "level 5, the current one";
    EXPECT_GT(Count(first, 370, 370, 470, 470, Slate), 3000) << "level 6, locked";
    PanelLevel::instance->Hide(false);

    // Level 21 is on the second page (levels 16 to 30): its first row is levels 16 to 18, all reached.
    OpenGrid(20);
    const std::string later = Shot("4_grid_later_page");
    EXPECT_GT(Count(later, 70, 230, 170, 330, Teal), 5000) << "level 16 at the top";
    EXPECT_GT(Count(later, 370, 370, 470, 470, Gold), 5000) << "level 21, the current one";
    EXPECT_GT(Count(later, 220, 510, 320, 610, Slate), 3000) << "level 23, locked";
    PanelLevel::instance->Hide(false);

    PanelRate::instance->Show(true);
    Seconds(0.3f);
    const std::string rate = Shot("5_rate");
    EXPECT_GT(Count(rate, 100, 180, 440, 260, Cream), 10000) << "the card";
    EXPECT_GT(Count(rate, 100, 440, 360, 480, Gold), 1500) << "four lit stars";
    EXPECT_LT(Count(rate, 395, 435, 445, 485, Gold), 100) << "the fifth star unlit";
    PanelRate::instance->Hide(false);

    Platform::Reachability::SetInterfaceProbe([] { return false; });
    Frames(3);
    ASSERT_FALSE(PanelNetwork::instance->CheckNetwork());
    Seconds(0.3f);
    const std::string offline = Shot("6_offline");
    EXPECT_GT(Count(offline, 215, 280, 325, 390, Coral), 1000) << "the no-wifi mark";
    EXPECT_GT(Count(offline, 160, 590, 380, 670, Gold), 8000) << "the retry button";
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreensLook, ::testing::Values("English", "Korean"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });
