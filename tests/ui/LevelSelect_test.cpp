// The level grid from its shipped prefab: built once when loading ends, rows per page by screen template,
// faces from HighestMapIdAvailable and CurrentMapId, the scroll to the current page, presses on reached and
// locked levels, the locked challenge tab, the back button, and the coming-soon pop-up past the last level.
#include <string>

#include "ScreensWorld.h"
#include "platform/gui/GridLayoutGroup.h"
#include "platform/gui/Image.h"
#include "platform/gui/Text.h"
#include "platform/prefs/Prefs.h"
#include "progress/VariableController.h"
#include "ui/FixResolutionCanvas.h"
#include "ui/PanelComingSoon.h"
#include "ui/PanelGameplay.h"
#include "ui/PanelHome.h"
#include "ui/PanelLevel.h"

using namespace ScreensTest;
using VC = VariableController;

namespace {

using LevelSelect = ScreensWorld;
const std::string kGrid = "Canvas/PanelLevel/Content/Classic/Viewport/Grid";

PanelLevel& Grid() {
    return *PanelLevel::instance;
}

std::string Face(int level) {
    auto* image = Grid().listImgBtnClassic.at(static_cast<size_t>(level)).Get();
    return image ? image->sprite : "(gone)";
}

}  // namespace

TEST_F(LevelSelect, TheGridIsBuiltOnceFromTheLevelListWithComingSoonLast) {
    levelCount = 5;
    ASSERT_NO_FATAL_FAILURE(Boot());
    ASSERT_EQ(Grid().listImgBtnClassic.size(), 5u);
    Platform::Transform& grid = Object(kGrid)->transform();
    ASSERT_EQ(grid.childCount(), 7);  // the hidden template, five levels, coming soon
    EXPECT_FALSE(grid.GetChild(0)->gameObject().activeSelf());
    for (int i = 0; i < 5; ++i) {
        Platform::GameObject& button = grid.GetChild(i + 1)->gameObject();
        EXPECT_TRUE(button.activeSelf());
        EXPECT_EQ(button.GetComponent<Platform::Image>(),
                  Grid().listImgBtnClassic[static_cast<size_t>(i)].Get());
        EXPECT_EQ(button.transform().GetChild(0)->gameObject().GetComponent<Platform::Text>()->text,
                  std::to_string(i + 1));
    }
    EXPECT_EQ(grid.GetChild(6)->gameObject().name(), "ComingSoon");
    // The cell sizes come from the grid's layout.
    auto* layout = Object(kGrid)->GetComponent<Platform::GridLayoutGroup>();
    EXPECT_EQ(Grid().cellSizeY, layout->cellSize.y);
    EXPECT_EQ(Grid().spacingY, layout->spacing.y);
    EXPECT_EQ(Grid().paddingTop, layout->padding.top);

    Grid().ConfigBtnLevel();  // never rebuilt
    EXPECT_EQ(grid.childCount(), 7);
    EXPECT_EQ(Grid().listImgBtnClassic.size(), 5u);
}

TEST_F(LevelSelect, RowsPerPageFollowTheScreenShape) {
    const struct {
        int width, height;
        const char* name;
        int rows;
    } cases[] = {{1080, 1920, "Screen 9/16", 5},
                 {1080, 2340, "Screen 9/19.5", 6},
                 {1536, 2048, "Screen 3/4", 5},
                 {1080, 2520, "Screen 9/21", 6},
                 {1600, 2000, "Screen 1600/2000", 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        screenWidth = c.width;
        screenHeight = c.height;
        ASSERT_NO_FATAL_FAILURE(Boot());
        EXPECT_EQ(FixResolutionCanvas::instance->resoSelected, c.name);
        EXPECT_EQ(Grid().row, c.rows);
        EXPECT_EQ(Grid().page, 3 * c.rows);
    }
}

TEST_F(LevelSelect, FacesShowReachedLockedAndCurrentLevels) {
    levelCount = 5;
    ASSERT_NO_FATAL_FAILURE(Boot());
    VC::SetCurrentMapId(2);  // reached up to index 2
    VC::SetCurrentMapId(1);  // replaying index 1
    Grid().Show(true);
    EXPECT_TRUE(Grid().IsVisible());
    EXPECT_EQ(Face(0), Grid().winSpr);
    EXPECT_EQ(Face(1), Grid().currentSpr);
    EXPECT_EQ(Face(2), Grid().winSpr);
    EXPECT_EQ(Face(3), Grid().lockSpr);
    EXPECT_EQ(Face(4), Grid().lockSpr);
    EXPECT_NE(Grid().winSpr, Grid().lockSpr);
    EXPECT_NE(Grid().currentSpr, Grid().winSpr);
}

TEST_F(LevelSelect, AStoredIndexPastTheEndIsClampedWhenTheGridOpens) {
    levelCount = 5;
    ASSERT_NO_FATAL_FAILURE(Boot());
    VC::SetCurrentMapId(4);
    VC::SetCurrentMapId(5);  // after winning the last level: one past the end
    Grid().Show(true);
    EXPECT_EQ(VC::CurrentMapId(), 4);
    EXPECT_EQ(Face(4), Grid().currentSpr);
}

TEST_F(LevelSelect, ANegativeStoredIndexOpensTheFirstPageWithNoCurrentLevel) {
    levelCount = 47;
    ASSERT_NO_FATAL_FAILURE(Boot());
    Platform::Prefs::SetInt("CurrentMapId", -7);  // a damaged store
    Grid().Show(false);
    auto* content = Object(kGrid)->GetComponent<Platform::RectTransform>();
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, Grid().paddingTop);
    for (int i = 0; i < levelCount; ++i) EXPECT_NE(Face(i), Grid().currentSpr) << i;
    EXPECT_EQ(Face(0), Grid().winSpr);
}

TEST_F(LevelSelect, OpeningScrollsToThePageOfTheCurrentLevel) {
    levelCount = 47;
    ASSERT_NO_FATAL_FAILURE(Boot());
    const float padding = Grid().paddingTop;
    const float row = Grid().cellSizeY + Grid().spacingY;
    auto* content = Object(kGrid)->GetComponent<Platform::RectTransform>();
    const struct {
        int current;
        float rows;  // rows of cell + gap scrolled past
    } cases[] = {{0, 0.0f}, {14, 0.0f}, {20, 5.0f}, {44, 10.0f}, {46, 11.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        VC::SetCurrentMapId(c.current);
        Grid().Show(false);
        EXPECT_FLOAT_EQ(content->anchoredPosition().y, padding + row * c.rows);
        Frames(2);  // the scroll view leaves a page inside the content where it is
        EXPECT_NEAR(content->anchoredPosition().y, padding + row * c.rows, 0.5f);
        Grid().Hide(false);
    }
}

TEST_F(LevelSelect, OnATallScreenTheTwelveLevelsShowAtOnceWhateverThePageMaths) {
    // 6 rows a page and 5 rows of cells: the maths scroll the grid by its last page's 5 rows (out of view
    // above); the clamped scroll view puts its top back at the view's top before the frame is drawn.
    levelCount = 12;
    screenWidth = 1080;
    screenHeight = 2340;
    ASSERT_NO_FATAL_FAILURE(Boot());
    ASSERT_EQ(Grid().row, 6);
    VC::SetCurrentMapId(5);
    Grid().Show(true);
    auto* content = Object(kGrid)->GetComponent<Platform::RectTransform>();
    EXPECT_FLOAT_EQ(content->anchoredPosition().y,
                    Grid().paddingTop + 5.0f * (Grid().cellSizeY + Grid().spacingY));
    Frames(1);
    EXPECT_NEAR(content->anchoredPosition().y, 0.0f, 0.5f);
    Tap(kGrid + "/Level 3");
    EXPECT_FALSE(Grid().IsVisible());
    EXPECT_EQ(gc().mapIdSelected, 2);
}

TEST_F(LevelSelect, AReachedLevelStartsWhenPressedAndALockedOneDoesNothing) {
    levelCount = 5;
    ASSERT_NO_FATAL_FAILURE(Boot());
    VC::SetCurrentMapId(1);
    PanelHome::instance->ButtonSelectLv();
    ASSERT_TRUE(Grid().IsVisible());
    // Two rows are less than a page: the page maths scroll them out of view, and the clamped scroll view
    // puts them back before the frame is drawn.
    Frames(1);
    Tap(kGrid + "/Level 4");  // locked
    EXPECT_TRUE(Grid().IsVisible());
    EXPECT_EQ(VC::CurrentMapId(), 1);
    EXPECT_FALSE(PanelGameplay::instance->IsVisible());

    Tap(kGrid + "/Level 1");
    EXPECT_FALSE(Grid().IsVisible());
    EXPECT_FALSE(PanelHome::instance->IsVisible());
    EXPECT_TRUE(PanelGameplay::instance->IsVisible());
    EXPECT_EQ(VC::CurrentMapId(), 0);
    EXPECT_EQ(gc().mapIdSelected, 0);
    EXPECT_EQ(VC::CurrentMapType(), EventType::normal);
    Frames(3);
    EXPECT_EQ(gc().currentSceneName, "SceneMap 1");
    EXPECT_EQ(gc().gameState, GameState::play);
}

TEST_F(LevelSelect, TheLockedChallengeTabShowsItsNoticeOverTheClassicGrid) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    VC::SetChallengeOnLastTime(true);
    Grid().Show(true);
    EXPECT_TRUE(Active("Canvas/PanelLevel/Content/Notice"));
    EXPECT_TRUE(Active("Canvas/PanelLevel/Content/Classic"));
    EXPECT_FALSE(Active("Canvas/PanelLevel/Content/Challenge"));
    EXPECT_TRUE(Active("Canvas/PanelLevel/Content/Tabs/TabChallenge/Lock"));
    Tap("Canvas/PanelLevel/Content/Notice/Card/Ok");
    EXPECT_FALSE(Active("Canvas/PanelLevel/Content/Notice"));
    Tap("Canvas/PanelLevel/Content/Tabs/TabChallenge");
    EXPECT_TRUE(Active("Canvas/PanelLevel/Content/Notice"));

    VC::SetUnlockChallengeMode(true);  // only the developer panel could; the tab then opens
    Grid().ButtonHideNoticeChallenge();
    Tap("Canvas/PanelLevel/Content/Tabs/TabChallenge");
    EXPECT_TRUE(Active("Canvas/PanelLevel/Content/Challenge"));
    EXPECT_FALSE(Active("Canvas/PanelLevel/Content/Classic"));
    Tap("Canvas/PanelLevel/Content/Tabs/TabClassic");
    EXPECT_TRUE(Active("Canvas/PanelLevel/Content/Classic"));
    Grid().Show(false);
    EXPECT_FALSE(Active("Canvas/PanelLevel/Content/Tabs/TabChallenge/Lock"));
}

TEST_F(LevelSelect, BackReturnsQuietlyToAnOpenHomeAndWithAClickToAHiddenOne) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    ASSERT_TRUE(PanelHome::instance->IsVisible());
    Grid().Show(false);
    const long clicks = Requests("PlaySoundClickButton");
    const long music = Requests("PlayMusicHome");
    Tap("Canvas/PanelLevel/Content/Back");
    EXPECT_FALSE(Grid().IsVisible());
    EXPECT_TRUE(PanelHome::instance->IsVisible());
    EXPECT_EQ(Requests("PlaySoundClickButton"), clicks);
    EXPECT_EQ(Requests("PlayMusicHome"), music);

    PanelHome::instance->Hide(false);  // the grid opened from a result pop-up
    Grid().Show(false);
    Tap("Canvas/PanelLevel/Content/Back");
    EXPECT_TRUE(PanelHome::instance->IsVisible());
    EXPECT_EQ(Requests("PlaySoundClickButton"), clicks + 1);
    EXPECT_EQ(Requests("PlayMusicHome"), music + 1);
}

TEST_F(LevelSelect, PastTheLastLevelComingSoonPausesAndItsBackButtonLeadsHome) {
    levelCount = 2;
    ASSERT_NO_FATAL_FAILURE(Boot());
    ASSERT_NO_FATAL_FAILURE(StartLevel(1));
    PanelHome::instance->Hide(false);
    gc().SetupMap(false, 2, false);  // the next level after the last one
    EXPECT_TRUE(PanelComingSoon::instance->IsVisible());
    EXPECT_EQ(gc().gameState, GameState::pause);
    EXPECT_EQ(VC::CurrentMapId(), 1);
    const long stops = Requests("StopSound");
    Tap("Canvas/PanelComingSoon/Content/Card/Back");
    EXPECT_FALSE(PanelComingSoon::instance->IsVisible());
    EXPECT_FALSE(PanelGameplay::instance->IsVisible());
    EXPECT_TRUE(PanelHome::instance->IsVisible());
    EXPECT_EQ(Requests("StopSound"), stops + 1);
    Frames(2);
    EXPECT_TRUE(gc().currentSceneName.empty());  // the home screen unloads the level
}
