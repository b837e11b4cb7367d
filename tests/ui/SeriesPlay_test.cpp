// The whole normal series one level after the other as a player goes through it: Play, the level won along
// its hint path by a finger on the real pointer routing, the win pop-up (and the prompts when they take their
// turn), Next; after the last, coming soon.
#include <gtest/gtest.h>

#include "GameWorld.h"
#include "level/HintController.h"
#include "level/LevelBot.h"
#include "level/MapController.h"
#include "progress/VariableController.h"
#include "ui/PanelComingSoon.h"
#include "ui/PanelGameplay.h"
#include "ui/PanelLose.h"
#include "ui/PanelPush.h"
#include "ui/PanelRate.h"
#include "ui/PanelWin.h"

using namespace GameTest;
using namespace Assets::Larkspan::Script;

namespace {

class SeriesPlay : public GameWorld {
  protected:
    bool ShippedLevels() const override { return true; }
};

}  // namespace

TEST_F(SeriesPlay, AreWonOneAfterTheOtherThroughTheScreens) {
    Open();
    PlayFromHome();
    int prompts = 0;
    const std::vector<int> maps = gc().listMapId;
    const int count = static_cast<int>(maps.size());
    ASSERT_GE(count, 12);
    for (int index = 0; index < count; ++index) {
        SCOPED_TRACE("level " + std::to_string(index + 1));
        EXPECT_EQ(TextOf("Canvas/Gameplay/Content/LevelPill/Level"), "LEVEL " + std::to_string(index + 1));
        EXPECT_EQ(gc().currentSceneName, "SceneMap " + std::to_string(maps[static_cast<size_t>(index)]));
        MapController* map = gc().mapController.Get();
        ASSERT_NE(map, nullptr);
        HintController* hint = map->objHint ? map->objHint->GetComponent<HintController>() : nullptr;
        ASSERT_NE(hint, nullptr);
        LevelBot bot;
        bot.Follow(hint->PathPoints(), hint->PathWaits());
        for (int f = 0; f < 3600 && bot.Step() == LevelBot::Status::running; ++f) Frames(1);
        ASSERT_EQ(bot.status(), LevelBot::Status::released) << bot.problem();
        for (int f = 0; f < 600 && gc().gameState != GameState::win; ++f) Frames(1);
        ASSERT_EQ(gc().gameState, GameState::win);
        Seconds(3.2f);
        ASSERT_TRUE(PanelWin::instance->IsVisible());
        EXPECT_FALSE(PanelLose::instance->IsVisible());  // a won round stays won under its prompts
        // The rating and the cross-promotion prompts take their turns over the win pop-up; the player
        // closes them.
        if (PanelRate::instance->IsVisible()) {
            ++prompts;
            Tap("Canvas/PanelRate/Content/Card/Close");
            EXPECT_FALSE(PanelRate::instance->IsVisible());
        }
        if (PanelPush::instance && PanelPush::instance->IsVisible()) {
            Tap("Canvas/PanelPush/Content/Card/Close");
            EXPECT_FALSE(PanelPush::instance->IsVisible());
        }
        EXPECT_EQ(VariableController::CurrentMapId(), index + 1);
        EXPECT_EQ(VariableController::HighestMapIdAvailable(), std::min(index + 1, count - 1));
        Tap("Canvas/Win/Content/Next");
        if (index < count - 1) WaitForPlay();
    }
    EXPECT_TRUE(PanelComingSoon::instance->IsVisible());
    EXPECT_EQ(VariableController::CurrentMapId(), count - 1);
    EXPECT_GE(prompts, 1);
}
