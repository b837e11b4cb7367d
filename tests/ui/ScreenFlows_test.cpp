// Whole flows headless, frame by frame: start-up through the loading screen to the home screen and level 1;
// a won level raising the level grid's reached level; the offline pop-up blocking the next level until the
// connection returns.
#include "ScreensWorld.h"
#include "progress/VariableController.h"
#include "ui/PanelGameplay.h"
#include "ui/PanelHome.h"
#include "ui/PanelLevel.h"
#include "ui/PanelLoading.h"
#include "ui/PanelNetwork.h"
#include "ui/PanelWin.h"

using namespace ScreensTest;
using VC = VariableController;

namespace {

using ScreenFlows = ScreensWorld;

std::string Face(int level) {
    return PanelLevel::instance->listImgBtnClassic.at(static_cast<size_t>(level))->sprite;
}

}  // namespace

TEST_F(ScreenFlows, StartUpGoesThroughLoadingToHomeAndPlayStartsLevelOne) {
    skipLoading = false;
    ASSERT_NO_FATAL_FAILURE(Boot());
    EXPECT_TRUE(PanelLoading::instance->IsVisible());
    EXPECT_TRUE(PanelHome::instance->IsVisible());
    Seconds(10.1f);
    EXPECT_FALSE(PanelLoading::instance->IsVisible());
    EXPECT_FALSE(PanelNetwork::instance->IsVisible());
    ASSERT_TRUE(PanelHome::instance->IsVisible());
    EXPECT_EQ(PanelLevel::instance->listImgBtnClassic.size(), 3u);

    PanelHome::instance->ButtonPlay();
    EXPECT_FALSE(PanelHome::instance->IsVisible());
    EXPECT_TRUE(PanelGameplay::instance->IsVisible());
    Frames(3);
    EXPECT_EQ(gc().currentSceneName, "SceneMap 1");
    EXPECT_EQ(gc().gameState, GameState::play);
    EXPECT_EQ(gc().mapIdSelected, 0);
}

TEST_F(ScreenFlows, WinningALevelRaisesTheGridsReachedLevel) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    EXPECT_FALSE(Active("ResultMask/Frame"));  // the result frame is not drawn (nor rasterised) at home
    ASSERT_NO_FATAL_FAILURE(StartLevel(0));
    PanelHome::instance->Hide(false);
    EXPECT_EQ(VC::HighestMapIdAvailable(), 0);
    gc().Win();
    Seconds(2.1f);  // the win pop-up opens two seconds later and raises the stored index
    EXPECT_TRUE(Active("ResultMask/Frame"));  // framing the level
    EXPECT_EQ(VC::CurrentMapId(), 1);
    EXPECT_EQ(VC::HighestMapIdAvailable(), 1);

    PanelWin::instance->ButtonSelectLv();
    ASSERT_TRUE(PanelLevel::instance->IsVisible());
    EXPECT_EQ(Face(0), PanelLevel::instance->winSpr);
    EXPECT_EQ(Face(1), PanelLevel::instance->currentSpr);
    EXPECT_EQ(Face(2), PanelLevel::instance->lockSpr);
    Frames(1);  // the clamped scroll view brings the short grid into view
    Tap("Canvas/PanelLevel/Content/Classic/Viewport/Grid/Level 2");
    EXPECT_FALSE(PanelLevel::instance->IsVisible());
    EXPECT_FALSE(Active("ResultMask/Frame"));
    Frames(3);
    EXPECT_EQ(gc().currentSceneName, "SceneMap 2");
    EXPECT_EQ(gc().gameState, GameState::play);
}

TEST_F(ScreenFlows, OfflineBlocksTheNextLevelUntilTheConnectionReturns) {
    skipLoading = false;
    ASSERT_NO_FATAL_FAILURE(Boot());
    Seconds(10.1f);
    PanelHome::instance->ButtonPlay();
    Frames(3);
    ASSERT_EQ(gc().gameState, GameState::play);

    online = false;
    Frames(2);
    gc().Win();
    Seconds(2.1f);
    PanelWin::instance->ButtonNextLevel();
    Frames(3);
    EXPECT_EQ(gc().currentSceneName, "SceneMap 2");
    EXPECT_TRUE(PanelNetwork::instance->IsVisible());
    EXPECT_EQ(gc().gameState, GameState::pause);
    Seconds(3.0f);
    EXPECT_EQ(gc().gameState, GameState::pause);

    online = true;
    Frames(3);
    EXPECT_FALSE(PanelNetwork::instance->IsVisible());
    EXPECT_EQ(gc().gameState, GameState::play);
}
