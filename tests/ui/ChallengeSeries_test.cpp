// The challenge series as shipped: its state asset bounds the stored states, winning enough of the normal
// series opens the grid's challenge tab, a challenge level plays its layer, and its coins are paid once.
#include <gtest/gtest.h>

#include "GameWorld.h"
#include "level/ChallengeMode.h"
#include "level/HintController.h"
#include "level/LevelBot.h"
#include "level/MapChallengeController.h"
#include "level/MapController.h"
#include "platform/gui/Image.h"
#include "platform/gui/Text.h"
#include "progress/VariableController.h"
#include "ui/PanelGameplay.h"
#include "ui/PanelLevel.h"
#include "ui/PanelWin.h"

using namespace GameTest;
using namespace Assets::Larkspan::Script;
using VC = VariableController;

namespace {

// Runs the challenge series in a live game: which states are stored, what opens its tab, how a
// level is won or timed out, and what the grid then shows. The tests put progress in place through
// VC and MapChallengeController, act through a panel or SetupMap, and read back both stored values
// and visible objects. Order matters in them: progress is written before a panel is shown, because
// showing the panel is what evaluates it.
class ChallengeSeries : public GameWorld {
  protected:
    bool ShippedLevels() const override { return true; }
    void SetUp() override {
        GameWorld::SetUp();
        Open();
    }
    // Plays challenge level `index` along its hint (waits included) and lets the result settle.
    std::string WinChallenge(int index) {
        gc().SetupMap(false, index, true);
        WaitForPlay(120);
        MapController* map = gc().mapController.Get();
        // Failures come back as text because a fatal gtest assertion cannot be used in a function
        // that returns a value. The caller compares with "win", so a mismatch prints the reason.
        if (!map || !map->objHint) return "no level";
        HintController& hint = *map->objHint->GetComponent<HintController>();
        LevelBot bot;
        bot.Follow(hint.PathPoints(), hint.PathWaits());
        // One bot step per frame, for at most 1200 frames (20 s at 60 frames a second), so a bot
        // that gets stuck ends the loop instead of hanging the test.
        for (int f = 0; f < 1200 && bot.Step() == LevelBot::Status::running; ++f) Frames(1);
        for (int f = 0; f < 600 && gc().gameState != GameState::win; ++f) Frames(1);
        // Read before the settling wait, so that a later change of state cannot alter the answer.
        const bool won = gc().gameState == GameState::win;
        // Long enough for the win to be recorded, about two seconds after it happens, and for the
        // pop-up's camera move to end. Coins and states read earlier could still be the old ones.
        Seconds(3.2f);
        return won ? "win"
                   : "no win: " + bot.problem() + " state " +
                         std::to_string(static_cast<int>(gc().gameState));
    }
};

}  // namespace

TEST_F(ChallengeSeries, TheStateAssetHoldsOneEntryPerChallengeLevel) {
    const int count = static_cast<int>(gc().listMapChallengeId.size());
    // With six or more levels, the write to index count - 1 below cannot land on entries 0 and 1,
    // which were just checked.
    ASSERT_GE(count, 6);
    EXPECT_EQ(static_cast<int>(MapChallengeController::GetListmapChallengeInfo().size()), count);
    EXPECT_EQ(MapChallengeController::GetState(0), MapChallengeState::isCoinRemain);
    EXPECT_EQ(MapChallengeController::GetState(1), MapChallengeState::isLock);
    // Both sides of the upper bound: with six levels, index 5 keeps what is written, while a write
    // to index 6 is dropped and a read of it answers isLock.
    MapChallengeController::SetState(count - 1, MapChallengeState::isUnlock);
    EXPECT_EQ(MapChallengeController::GetState(count - 1), MapChallengeState::isUnlock);
    MapChallengeController::SetState(count, MapChallengeState::isUnlock);  // past the asset: ignored
    EXPECT_EQ(MapChallengeController::GetState(count), MapChallengeState::isLock);
}

TEST_F(ChallengeSeries, WinningTheTwelfthLevelOpensTheChallengeTab) {
    // Indices count from zero, so the level numbered mapsToUnlockChallenge has that index minus
    // one. With a threshold of 12 the cases are 5 (closed), 10 (closed) and 11 (open).
    struct Case {
        int wonIndex;
        bool open;
    } cases[] = {{5, false}, {gc().mapsToUnlockChallenge - 2, false}, {gc().mapsToUnlockChallenge - 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wonIndex);
        // Closes the tab again for each case, so an open flag can come only from this case's win.
        VC::SetUnlockChallengeMode(false);
        VC::SetCurrentMapId(c.wonIndex);
        PanelWin::instance->Show(false);  // the win of that level
        EXPECT_EQ(VC::UnlockChallengeMode(), c.open);
        PanelWin::instance->Hide(false);
    }
    PanelLevel::instance->Show(false);
    PanelLevel::instance->ButtonChallengeOn();
    Frames(2);
    EXPECT_TRUE(Shown("Canvas/PanelLevel/Content/Challenge"));
}

TEST_F(ChallengeSeries, SkippingToTheThirteenthLevelOpensTheChallengeTabToo) {
    ASSERT_NE(PanelGameplay::instance, nullptr);
    VC::SetIsRate(true);  // no rating or notification question over the levels
    VC::SetIsShowPushFirst(true);
    PlayFromHome();
    const int required = gc().mapsToUnlockChallenge;
    // The boundary is the same as for a win: with a threshold of 12, skipping index 10 leaves the
    // tab closed and skipping index 11, which moves the player on to index 12, opens it.
    struct Case {
        int skippedIndex;
        bool open;
    } cases[] = {{required - 2, false}, {required - 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skippedIndex);
        VC::SetUnlockChallengeMode(false);
        gc().SetupMap(false, c.skippedIndex, false);
        WaitForPlay(120);
        // Called directly, so no video has to be watched. The index and the unlock flag change
        // within the call, hence no wait before the two checks.
        PanelGameplay::instance->SuccessSkip(true);
        EXPECT_EQ(VC::CurrentMapId(), c.skippedIndex + 1);
        EXPECT_EQ(VC::UnlockChallengeMode(), c.open);
        WaitForPlay(120);  // the next level, which the skip started, is in play
    }
}

TEST_F(ChallengeSeries, AProfileThatSkippedPastTheRequiredLevelsFindsTheTabOpen) {
    // Stored before skips counted: far enough in the normal series, the tab still marked closed.
    VC::SetUnlockChallengeMode(false);
    // The current index is far below the threshold, so the tab can open only on the strength of
    // the highest available level.
    VC::SetCurrentMapId(2);  // replaying an early level
    VC::SetHighestMapIdAvailable(gc().mapsToUnlockChallenge + 3);
    PanelLevel::instance->Show(false);
    EXPECT_TRUE(VC::UnlockChallengeMode());
    EXPECT_FALSE(Shown("Canvas/PanelLevel/Content/Tabs/TabChallenge/Lock"));
    PanelLevel::instance->ButtonChallengeOn();
    Frames(2);
    EXPECT_TRUE(Shown("Canvas/PanelLevel/Content/Challenge"));
    EXPECT_FALSE(Shown("Canvas/PanelLevel/Content/Notice"));
    PanelLevel::instance->Hide(false);

    VC::SetUnlockChallengeMode(false);  // not yet far enough: stays closed
    // One below the threshold: with 12 required, index 11 is available but that level has not been
    // passed yet, so showing the panel must leave the flag alone.
    VC::SetHighestMapIdAvailable(gc().mapsToUnlockChallenge - 1);
    VC::SetCurrentMapId(gc().mapsToUnlockChallenge - 1);
    PanelLevel::instance->Show(false);
    EXPECT_FALSE(VC::UnlockChallengeMode());
}

TEST_F(ChallengeSeries, AChallengeLevelPlaysItsLayerAndPaysItsCoinsOnce) {
    const int before = VC::CoinChallenge();
    PlayFromHome();  // the home screen out of the way, as a player's first level leaves it
    gc().SetupMap(false, 0, true);
    WaitForPlay(120);
    ChallengeMode* layer = gc().mapController->objChallengeMode.Get();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->gameObject().activeInHierarchy());
    for (const auto& extra : layer->objChallengeActiveNoDelay) EXPECT_TRUE(extra->activeInHierarchy());
    // Read from the loaded map now, because WinChallenge sets the level up afresh.
    const int coins = gc().mapController->GetCoinChallenge();
    EXPECT_GT(coins, 0);

    ASSERT_EQ(WinChallenge(0), "win");
    EXPECT_EQ(VC::CoinChallenge(), before + coins);
    // The win moves two entries: the level won goes from isCoinRemain to isUnlock, and the next
    // one from isLock to isCoinRemain.
    EXPECT_EQ(MapChallengeController::GetState(0), MapChallengeState::isUnlock);
    EXPECT_EQ(MapChallengeController::GetState(1), MapChallengeState::isCoinRemain);
    EXPECT_EQ(gc().currentSceneName, "SceneMap " + std::to_string(gc().listMapChallengeId[0]));

    ASSERT_EQ(WinChallenge(0), "win");  // again: nothing more
    EXPECT_EQ(VC::CoinChallenge(), before + coins);
}

TEST_F(ChallengeSeries, TheBlockerStopsAHandThatWaitsTooLong) {
    gc().SetupMap(false, 1, true);
    WaitForPlay(120);
    const float timeOut = gc().mapController->TimeChallenge();
    ASSERT_GT(timeOut, 0.0f);
    // Half a second on each side of the limit: with a limit of 8 s the state is checked at about
    // 7.5 s and 8.5 s.
    Seconds(timeOut - 0.5f);
    EXPECT_EQ(gc().gameState, GameState::play);
    Seconds(1.0f);
    EXPECT_EQ(gc().gameState, GameState::lose);
}

namespace {

class ChallengeButtons : public GameWorld {
  protected:
    bool ShippedLevels() const override { return true; }
    // Ids count from zero and the object names from one, so id 0 gives "Challenge 1".
    static std::string Button(int id) {
        return "Canvas/PanelLevel/Content/Challenge/Grid/Challenge " + std::to_string(id + 1);
    }
};

}  // namespace

TEST_F(ChallengeButtons, EachButtonShowsItsLevelsStoredStateWhenTheGridOpens) {
    // A fatal failure inside Open would only return from Open. This wrapper ends the test as well,
    // before it reaches for panels that may not exist.
    ASSERT_NO_FATAL_FAILURE(Open(true));
    VC::SetUnlockChallengeMode(true);
    // Makes the panel open straight on the challenge view, which is why no tab is pressed before
    // the grid is checked.
    VC::SetChallengeOnLastTime(true);
    struct Look {
        const char* face;
        bool clock, coin, won;
        float numberAlpha;
    };
    const Look locked{"sprites/ui_level_locked.svg", false, false, false, 0.5f};
    const Look remain{"sprites/ui_level_current.svg", true, true, false, 1.0f};
    const Look won{"sprites/ui_level_open.svg", false, false, true, 1.0f};
    auto expect = [&](int id, const Look& look) {
        SCOPED_TRACE(id);
        const std::string b = Button(id);
        EXPECT_EQ(Object(b).GetComponent<Platform::Image>()->sprite, look.face);
        EXPECT_EQ(Shown(b + "/Clock"), look.clock);
        EXPECT_EQ(Shown(b + "/Coin"), look.coin);
        EXPECT_EQ(Shown(b + "/Won"), look.won);
        EXPECT_NEAR(Object(b + "/Number").GetComponent<Platform::Text>()->color.a, look.numberAlpha, 0.01f);
    };
    MapChallengeController::SetState(0, MapChallengeState::isUnlock);
    MapChallengeController::SetState(1, MapChallengeState::isUnlock);
    MapChallengeController::SetState(2, MapChallengeState::isCoinRemain);
    PanelLevel::instance->Show(false);
    Frames(3);
    ASSERT_TRUE(Shown("Canvas/PanelLevel/Content/Challenge"));
    // Ids 3 to 5 were not written above, so they show the locked look of a fresh profile.
    const Look first[] = {won, won, remain, locked, locked, locked};
    for (int id = 0; id < 6; ++id) expect(id, first[id]);
    const Platform::Image& classicTab =
        *Object("Canvas/PanelLevel/Content/Tabs/TabClassic").GetComponent<Platform::Image>();
    const Platform::Image& challengeTab =
        *Object("Canvas/PanelLevel/Content/Tabs/TabChallenge").GetComponent<Platform::Image>();
    EXPECT_EQ(challengeTab.color, PanelLevel::instance->colorTabOn);  // the open view's tab is marked
    EXPECT_EQ(classicTab.color, PanelLevel::instance->colorTabOff);
    // If the two colours were equal, the checks above would pass whichever tab was marked.
    EXPECT_NE(PanelLevel::instance->colorTabOn, PanelLevel::instance->colorTabOff);
    SaveFrame("challenge_tab");

    // Won meanwhile (as a challenge level's win stores it), the next opening shows it.
    PanelLevel::instance->Hide(false);
    // Written while the panel is hidden, so the new looks can appear only if opening the grid
    // reads the states again.
    MapChallengeController::SetState(2, MapChallengeState::isUnlock);
    MapChallengeController::SetState(3, MapChallengeState::isCoinRemain);
    PanelLevel::instance->Show(false);
    Frames(3);
    const Look second[] = {won, won, won, remain, locked, locked};
    for (int id = 0; id < 6; ++id) expect(id, second[id]);
    Tap("Canvas/PanelLevel/Content/Tabs/TabClassic");
    EXPECT_EQ(classicTab.color, PanelLevel::instance->colorTabOn);
    EXPECT_EQ(challengeTab.color, PanelLevel::instance->colorTabOff);
}
