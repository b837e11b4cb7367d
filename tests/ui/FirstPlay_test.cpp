// The screens of first play on the shipped main scene: start-up, home, the heads-up display, the win and
// lose pop-ups and the way between levels, all through pointer presses on the real layout.
#include <gtest/gtest.h>

#include "GameWorld.h"
#include "audio/SoundMusicController.h"
#include "level/MapController.h"
#include "level/ResultEffects.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Settings.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/render/Camera.h"
#include "platform/services/RewardedVideoProvider.h"
#include "progress/VariableController.h"
#include "ui/BackKey.h"
#include "ui/CanvasKeepObj.h"
#include "ui/MainCamKeepObj.h"
#include "ui/PanelComingSoon.h"
#include "ui/PanelController.h"
#include "ui/PanelGameplay.h"
#include "ui/PanelHome.h"
#include "ui/PanelLose.h"
#include "ui/PanelOfferSkin.h"
#include "ui/PanelWin.h"
#include "ui/Toast.h"

using namespace GameTest;
using namespace Assets::Larkspan::Script;
using VC = VariableController;

namespace {

// Plays the game as a newcomer would, pressing the real buttons and reading the screens that
// result. A typical test stores a level index, shows home so that it takes the index up, starts
// play, forces a win or a loss, and then follows the pop-up to the next round. Progress in VC, the
// controller's gameState and the panels' visibility must agree at each stage. Results arrive on a
// delay, with the pop-up ready about three seconds after the win or loss, so the waits between
// steps are part of what is tested.
constexpr const char* kPlay = "Canvas/Home/Content/Play";
constexpr const char* kHudLevel = "Canvas/Gameplay/Content/LevelPill/Level";

class FirstPlay : public GameWorld {
  protected:
    void SetUp() override {
        GameWorld::SetUp();
        VC::SetIsRate(true);  // rated already: no rating prompt over the win pop-ups here
        Open();
    }
    // These read the current instance on each call instead of keeping a pointer, since reloading
    // the main scene replaces the controller. An empty LevelScene() means that no level is loaded.
    static bool WinShown() { return PanelWin::instance->IsVisible(); }
    static bool LoseShown() { return PanelLose::instance->IsVisible(); }
    static bool HudShown() { return PanelGameplay::instance->IsVisible(); }
    static bool HomeShown() { return PanelHome::instance->IsVisible(); }
    static std::string LevelScene() { return GameplayController::instance->currentSceneName; }
};

}  // namespace

TEST_F(FirstPlay, StartUpOpensTheHomeScreenAloneOverTheMainScene) {
    EXPECT_NE(Platform::SceneManager::GetSceneByName("MainScene"), nullptr);
    EXPECT_EQ(Platform::SceneManager::GetSceneByName("Startup"), nullptr);
    EXPECT_TRUE(HomeShown());
    // The start-up order hid every other screen, though the scene authors the display's content active.
    EXPECT_FALSE(HudShown());
    EXPECT_FALSE(WinShown());
    EXPECT_FALSE(LoseShown());
    EXPECT_FALSE(PanelComingSoon::instance->IsVisible());
    EXPECT_FALSE(Shown("Canvas/Gameplay/ShowUI"));
    EXPECT_EQ(TextOf("Canvas/Home/Content/Level"), "LEVEL 1");
    EXPECT_EQ(TextOf(std::string(kPlay) + "/Label"), "PLAY");
    // Exactly one request: a second would mean that start-up opened home twice or that another
    // screen started the music as well.
    EXPECT_EQ(Requests("PlayMusicHome"), 1);
    // The shop and the settings open from here.
    for (const char* b : {"Shop", "Settings"}) {
        SCOPED_TRACE(b);
        auto* button =
            Object(std::string("Canvas/Home/Content/Buttons/") + b).GetComponent<Platform::Button>();
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->gameObject().activeInHierarchy());
        EXPECT_TRUE(button->IsInteractable());
    }
}

TEST_F(FirstPlay, PlayStartsTheStoredLevelWithTheDisplay) {
    VC::SetCurrentMapId(2);
    // Home reads the stored index when it is shown, so it has to be shown again after the change.
    // Index 2 reads "LEVEL 3", as labels count from one.
    PanelHome::instance->Show(false);
    EXPECT_EQ(TextOf("Canvas/Home/Content/Level"), "LEVEL 3");
    // Request counts run on from start-up, so the tests compare with a count taken just before the
    // action.
    const long clicks = Requests("PlaySoundClickButton");
    PlayFromHome();
    EXPECT_EQ(LevelScene(), "SceneMap 3");
    EXPECT_NE(Platform::SceneManager::GetSceneByName("SceneMap 3"), nullptr);
    EXPECT_FALSE(HomeShown());
    EXPECT_TRUE(HudShown());
    EXPECT_EQ(TextOf(kHudLevel), "LEVEL 3");
    EXPECT_EQ(Requests("PlaySoundClickButton"), clicks + 1);  // the display opens with one click
}

TEST_F(FirstPlay, BackLeavesTheLevelForHome) {
    PlayFromHome();
    EXPECT_EQ(TextOf(kHudLevel), "LEVEL 1");
    const long music = Requests("PlayMusicHome");
    Tap("Canvas/Gameplay/Content/Back");
    Frames(3);
    EXPECT_TRUE(HomeShown());
    EXPECT_FALSE(HudShown());
    EXPECT_EQ(LevelScene(), "");
    // Leaving for home must unload the level's scene too, not just clear its name; otherwise the
    // old level would remain beneath home.
    EXPECT_EQ(Platform::SceneManager::GetSceneByName("SceneMap 1"), nullptr);
    EXPECT_EQ(Requests("PlayMusicHome"), music + 1);
}

TEST_F(FirstPlay, ShowWithTheClickFlagTwiceClicksTwiceAndHideOfAHiddenPanelDoesNothing) {
    const long clicks = Requests("PlaySoundClickButton");
    // The qualified call runs PanelBase's own Show, not an override in the panel, so the clicks
    // counted here are those of the shared base. The second call clicks again although the panel
    // is already visible.
    PanelComingSoon::instance->PanelBase::Show(true);
    PanelComingSoon::instance->PanelBase::Show(true);
    EXPECT_TRUE(PanelComingSoon::instance->IsVisible());
    EXPECT_EQ(Requests("PlaySoundClickButton"), clicks + 2);
    PanelWin::instance->Hide(false);
    EXPECT_FALSE(WinShown());
    EXPECT_EQ(Requests("PlaySoundClickButton"), clicks + 2);
}

TEST_F(FirstPlay, LoadingTheMainSceneAgainKeepsOneCanvasAndOneCamera) {
    // Taken before the reload to compare identity afterwards: the kept objects must be the same
    // ones, not equal copies from the newly loaded scene.
    PanelHome* home = PanelHome::instance;
    PanelGameplay* hud = PanelGameplay::instance;
    const CanvasKeepObj* keep = CanvasKeepObj::instance;
    Platform::Camera* camera = Platform::Camera::main();
    ASSERT_NE(MainCamKeepObj::Current(), nullptr);
    auto op = Platform::SceneManager::LoadSceneAsync("MainScene", Platform::LoadSceneMode::Single);
    // Loading goes on over several frames. The loop is capped at 20, and the assertion on
    // succeeded() below reports a load that did not finish.
    for (int i = 0; i < 20 && !op->isDone(); ++i) Frames(1);
    Frames(2);
    ASSERT_TRUE(op->succeeded());
    // The reloaded scene brings its own canvas and camera. A count of one shows that the newcomers
    // were removed, since two canvases would draw each screen twice.
    EXPECT_EQ(Platform::Canvas::RootCanvasesInDrawOrder().size(), 1u);
    EXPECT_EQ(Platform::Camera::allCameras().size(), 1u);
    EXPECT_EQ(Platform::Camera::main(), camera);
    EXPECT_EQ(CanvasKeepObj::instance, keep);
    EXPECT_EQ(PanelHome::instance, home);
    EXPECT_EQ(PanelGameplay::instance, hud);
    ASSERT_NE(GameplayController::instance, nullptr);
    // The kept screens still work with the new controller.
    Tap(kPlay);
    WaitForPlay();
    EXPECT_TRUE(HudShown());
}

TEST_F(FirstPlay, AWinOpensTheWinPopUpTwoSecondsLaterAndNextPlaysTheFollowingLevel) {
    PlayFromHome();
    WinLevel();
    for (int i = 0; i < 240 && gc().gameState != GameState::win; ++i) Frames(1);
    ASSERT_EQ(gc().gameState, GameState::win);
    EXPECT_FALSE(HudShown());
    // The stages are checked at about 1.9 s, 2.1 s and 3.1 s after the win: nothing yet, then
    // progress recorded with the pop-up still hidden, then the pop-up visible.
    Seconds(1.9f);
    EXPECT_EQ(VC::CurrentMapId(), 0);
    EXPECT_FALSE(WinShown());
    Seconds(0.2f);
    EXPECT_EQ(VC::CurrentMapId(), 1);  // recorded when the pop-up opens, before its camera move ends
    EXPECT_FALSE(WinShown());
    Seconds(1.0f);
    ASSERT_TRUE(WinShown());
    // The pop-up's camera move widens the view by 3 units. Next has to restore camSize, checked
    // below, or the following level would start zoomed out.
    EXPECT_FLOAT_EQ(Platform::Camera::main()->orthographicSize, gc().camSize + 3.0f);
    EXPECT_EQ(TextOf("Canvas/Win/Content/Result"), "Too easy!");
    EXPECT_EQ(TextOf("Canvas/Win/Content/Ribbon/Title"), "LEVEL COMPLETE");
    EXPECT_EQ(Requests("PlaySoundConfetti"), 1);
    EXPECT_GE(Requests("PlaySoundWin"), 1);

    Tap("Canvas/Win/Content/Next");
    EXPECT_FALSE(WinShown());
    EXPECT_FLOAT_EQ(Platform::Camera::main()->orthographicSize, gc().camSize);
    WaitForPlay();
    EXPECT_EQ(LevelScene(), "SceneMap 2");
    EXPECT_EQ(TextOf(kHudLevel), "LEVEL 2");
    EXPECT_EQ(Platform::SceneManager::GetSceneByName("SceneMap 1"), nullptr);
}

TEST_F(FirstPlay, ReplayFromTheWinPopUpPlaysTheLevelJustWon) {
    PlayFromHome();
    WinLevel();
    // Covers the time until the win is declared as well as the three seconds or so before the
    // pop-up is visible.
    Seconds(4.0f);
    ASSERT_TRUE(WinShown());
    Tap("Canvas/Win/Content/Replay");
    WaitForPlay();
    EXPECT_EQ(TextOf(kHudLevel), "LEVEL 1");
    // The win had moved the current index to 1. Replay takes it back to 0 but leaves the highest
    // available level at 1, so replaying costs no progress.
    EXPECT_EQ(VC::CurrentMapId(), 0);
    EXPECT_EQ(VC::HighestMapIdAvailable(), 1);
}

TEST_F(FirstPlay, ALossOpensTheLosePopUpTwoSecondsLaterWithAPulsingSkip) {
    PlayFromHome();
    LoseLevel();
    ASSERT_EQ(gc().gameState, GameState::lose);
    EXPECT_FALSE(HudShown());
    // The checks fall at 1.95 s and 3.05 s after the loss, either side of the pop-up's opening.
    Seconds(1.95f);
    EXPECT_FALSE(LoseShown());
    Seconds(1.1f);
    ASSERT_TRUE(LoseShown());
    EXPECT_EQ(TextOf("Canvas/Lose/Content/Result"), "Caught red-handed!");
    Platform::Transform& skip = Object("Canvas/Lose/Content/Skip").transform();
    EXPECT_FLOAT_EQ(skip.localScale().x, 0.0f);  // grows after a beat
    // Two samples half a second apart, both on the rising half of the pulse. The first shows that
    // the button has grown to full size, the second that it is still growing and stays within
    // 1.25.
    Seconds(0.9f);
    const float a = skip.localScale().x;
    Seconds(0.5f);
    const float b = skip.localScale().x;
    EXPECT_GE(a, 1.0f);
    EXPECT_GT(b, a);  // pulsing towards 1.25
    EXPECT_LE(b, 1.25f);

    Tap("Canvas/Lose/Content/Replay");
    EXPECT_FALSE(LoseShown());
    // Kill returns how many tweens it ended, so 0 proves that closing the pop-up had already
    // stopped the pulse.
    EXPECT_EQ(Platform::Tween::Kill(skip), 0);  // no pulse left running
    WaitForPlay();
    EXPECT_EQ(TextOf(kHudLevel), "LEVEL 1");
    EXPECT_EQ(VC::CurrentMapId(), 0);
}

TEST_F(FirstPlay, ASkipWatchedToTheEndPlaysTheNextLevel) {
    PlayFromHome();
    Seconds(2.0f);  // the first video has loaded
    Tap("Canvas/Gameplay/Content/Skip");
    ASSERT_TRUE(Platform::RewardedVideoProvider::IsShowing());
    EXPECT_FALSE(Toast::instance->IsShowing());
    // Long enough to earn the reward. The test below closes its video after 2 s, which is too
    // early.
    Seconds(5.2f);
    // The outcome is settled when the video closes, and one frame later the skip has moved the
    // index on.
    Platform::RewardedVideoProvider::CloseVideo();
    Frames(1);
    EXPECT_EQ(VC::CurrentMapId(), 1);
    WaitForPlay();
    EXPECT_EQ(LevelScene(), "SceneMap 2");
    EXPECT_EQ(TextOf(kHudLevel), "LEVEL 2");
}

TEST_F(FirstPlay, AVideoClosedEarlyOrNotReadyChangesNothing) {
    PlayFromHome();
    // Right at the start the first video is still loading: the player is told, nothing else happens.
    Tap("Canvas/Gameplay/Content/Skip");
    EXPECT_FALSE(Platform::RewardedVideoProvider::IsShowing());
    ASSERT_TRUE(Toast::instance->IsShowing());
    EXPECT_EQ(Toast::instance->message(), "No video ready yet, try again in a moment");
    EXPECT_EQ(gc().gameState, GameState::play);
    // This wait does two jobs: the toast runs out, and the first video finishes loading, so the
    // same press now opens it.
    Seconds(2.0f);
    EXPECT_FALSE(Toast::instance->IsShowing());
    Tap("Canvas/Gameplay/Content/Skip");
    ASSERT_TRUE(Platform::RewardedVideoProvider::IsShowing());
    Seconds(2.0f);
    Platform::RewardedVideoProvider::CloseVideo();  // before the reward
    Frames(2);
    // Without the reward the round goes on as it was: same index, same scene, still in play and
    // with its display back.
    EXPECT_EQ(VC::CurrentMapId(), 0);
    EXPECT_EQ(LevelScene(), "SceneMap 1");
    EXPECT_EQ(gc().gameState, GameState::play);
    EXPECT_TRUE(HudShown());
}

TEST_F(FirstPlay, TheLosePopUpsSkipClosesItForTheNextLevelOnceTheVideoIsWatched) {
    PlayFromHome();
    LoseLevel();
    Seconds(4.0f);
    ASSERT_TRUE(LoseShown());
    Tap("Canvas/Lose/Content/Skip");
    ASSERT_TRUE(Platform::RewardedVideoProvider::IsShowing());
    Seconds(5.2f);
    Platform::RewardedVideoProvider::CloseVideo();
    Frames(1);
    EXPECT_FALSE(LoseShown());
    // The lose pop-up moved the camera too, so leaving it through a watched video must restore the
    // view just as its other ways out do.
    EXPECT_FLOAT_EQ(Platform::Camera::main()->orthographicSize, gc().camSize);
    WaitForPlay();
    EXPECT_EQ(TextOf(kHudLevel), "LEVEL 2");
}

TEST_F(FirstPlay, APaidHintIsDrawnAfterItsVideo) {
    VC::SetCurrentMapId(4);  // past the free hint
    PanelHome::instance->Show(false);
    PlayFromHome();
    // True means that the free hint is no longer on offer, so the button carries its video mark
    // and a press has to be paid for.
    ASSERT_TRUE(VC::ShowHintFirstTime());
    EXPECT_TRUE(Shown("Canvas/Gameplay/Content/Hint/Video"));
    Seconds(2.0f);
    Tap("Canvas/Gameplay/Content/Hint");
    ASSERT_TRUE(Platform::RewardedVideoProvider::IsShowing());
    // While the video plays the hint must stay hidden, or the player could close the video early
    // and keep it.
    EXPECT_FALSE(Shown("Map/Hint"));
    Seconds(5.2f);
    Platform::RewardedVideoProvider::CloseVideo();
    Frames(1);
    EXPECT_TRUE(Shown("Map/Hint"));
    EXPECT_EQ(VC::CurrentMapId(), 4);
}

namespace {
// A run whose settings name no usable ad key: rewarded videos are off for the run.
class NoVideos : public FirstPlay {
  protected:
    void SetUp() override {
        // Calls GameWorld::SetUp directly and skips FirstPlay's, which would already have opened
        // the game. The setting has to be in place before Open to count for the run.
        GameWorld::SetUp();
        VC::SetIsRate(true);
        Platform::Settings::Set("adSdkKey", "");
        Open();
    }
};
}  // namespace

TEST_F(NoVideos, ThePaidButtonsShowItAndAPressSaysSo) {
    PlayFromHome();
    Frames(2);
    EXPECT_TRUE(Shown("Canvas/Gameplay/Content/Skip/NotAvailable"));
    EXPECT_LT(Object("Canvas/Gameplay/Content/Skip").GetComponent<Platform::CanvasGroup>()->alpha, 1.0f);
    Tap("Canvas/Gameplay/Content/Skip");
    EXPECT_FALSE(Platform::RewardedVideoProvider::IsShowing());
    ASSERT_TRUE(Toast::instance->IsShowing());
    // A different text from the "not ready yet" toast: here trying again in a moment would not
    // help.
    EXPECT_EQ(Toast::instance->message(), "Videos are not available");
    EXPECT_EQ(VC::CurrentMapId(), 0);
    EXPECT_EQ(gc().gameState, GameState::play);
}

TEST_F(FirstPlay, TheFreeFirstHintIsDrawnWithoutAVideo) {
    VC::SetCurrentMapId(2);
    PanelHome::instance->Show(false);
    PlayFromHome();
    // Still false on the third level, so the first hint costs nothing. The press below turns it
    // true, and later hints need a video.
    ASSERT_FALSE(VC::ShowHintFirstTime());
    EXPECT_TRUE(Shown("Canvas/Gameplay/Content/Hint"));
    EXPECT_FALSE(Shown("Canvas/Gameplay/Content/Hint/Video"));
    Tap("Canvas/Gameplay/Content/Hint");
    EXPECT_TRUE(VC::ShowHintFirstTime());
    EXPECT_TRUE(Shown("Map/Hint"));
    EXPECT_FALSE(Toast::instance->IsShowing());
}

TEST_F(FirstPlay, TheFirstTwoLevelsHaveNoHintButton) {
    PlayFromHome();
    EXPECT_FALSE(Shown("Canvas/Gameplay/Content/Hint"));
    EXPECT_TRUE(Shown("Canvas/Gameplay/Content/Skip"));
}

TEST_F(FirstPlay, HidingTheDisplayLeavesOnlyItsShowButton) {
    PlayFromHome();
    // The show button sits beside Content, not inside it, so it can stay on screen while the rest
    // of the display is hidden. The round goes on meanwhile.
    Tap("Canvas/Gameplay/Content/HideUI");
    EXPECT_FALSE(HudShown());
    EXPECT_TRUE(Shown("Canvas/Gameplay/ShowUI"));
    EXPECT_EQ(gc().gameState, GameState::play);
    Tap("Canvas/Gameplay/ShowUI");
    EXPECT_TRUE(HudShown());
    EXPECT_FALSE(Shown("Canvas/Gameplay/ShowUI"));
    EXPECT_TRUE(Shown("Canvas/Gameplay/Content/HideUI"));
    // A result takes a lone show button away.
    Tap("Canvas/Gameplay/Content/HideUI");
    // The display is hidden at this point, so the result has to remove the show button itself;
    // otherwise it would lie over the lose pop-up.
    LoseLevel();
    Frames(2);
    EXPECT_FALSE(Shown("Canvas/Gameplay/ShowUI"));
}

TEST_F(FirstPlay, TheBackKeyClosesTheTopScreenAndIsIgnoredAtHome) {
    EXPECT_TRUE(BackKey::Press());  // home on top: it takes the key and stays
    EXPECT_TRUE(HomeShown());
    PlayFromHome();
    // Press answers whether a screen took the key. In a level the display takes it and acts like
    // its Back button, returning to home.
    EXPECT_TRUE(BackKey::Press());
    Frames(2);
    EXPECT_TRUE(HomeShown());
    EXPECT_FALSE(HudShown());
    PlayFromHome();
    LoseLevel();
    EXPECT_FALSE(BackKey::Press());  // the result is on its way: nothing on top to close yet
    Seconds(3.5f);
    ASSERT_TRUE(LoseShown());
    EXPECT_TRUE(BackKey::Press());
    Frames(2);
    EXPECT_FALSE(LoseShown());
    EXPECT_TRUE(HomeShown());
    // Closing the lose pop-up with the key goes all the way home, so the lost level must be
    // unloaded as well.
    EXPECT_EQ(LevelScene(), "");
}

TEST_F(FirstPlay, NextAfterTheLastLevelShowsComingSoonAndItsButtonGoesHome) {
    const int count = static_cast<int>(gc().listMapId.size());
    const std::string last = "LEVEL " + std::to_string(count);
    VC::SetCurrentMapId(count - 1);
    PanelHome::instance->Show(false);
    PlayFromHome();
    EXPECT_EQ(TextOf(kHudLevel), last);
    WinLevel();
    Seconds(4.0f);
    ASSERT_TRUE(WinShown());
    // The win of the last level stores one past the end. With 12 levels the index goes from 11 to
    // 12, and Next then puts it back to 11, so home offers "LEVEL 12" and not a thirteenth.
    EXPECT_EQ(VC::CurrentMapId(), count);
    Tap("Canvas/Win/Content/Next");
    EXPECT_TRUE(PanelComingSoon::instance->IsVisible());
    EXPECT_EQ(VC::CurrentMapId(), count - 1);
    EXPECT_EQ(gc().gameState, GameState::pause);
    Tap("Canvas/PanelComingSoon/Content/Card/Back");
    Frames(2);
    EXPECT_FALSE(PanelComingSoon::instance->IsVisible());
    EXPECT_TRUE(HomeShown());
    EXPECT_EQ(TextOf("Canvas/Home/Content/Level"), last);
}

TEST_F(FirstPlay, AModalPopUpHoldsThePauseEveryFrameItIsVisible) {
    PlayFromHome();
    // The skin offer stands for the modal pop-ups.
    PanelOfferSkin* panel = PanelOfferSkin::instance;
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(gc().gameState, GameState::play);
    // Base Show again, to test the pause that the modal pop-ups share without anything this panel
    // adds.
    panel->PanelBase::Show(false);
    Frames(1);
    EXPECT_EQ(gc().gameState, GameState::pause);
    // Play is forced while the panel is open. The pause must return on the next frame, which shows
    // that it is set again each frame and not just once on opening.
    gc().gameState = GameState::play;
    Frames(1);
    EXPECT_EQ(gc().gameState, GameState::pause);
    panel->PanelBase::Hide(false);
    // With the panel hidden, play is set by hand and must last for two frames; a panel that went
    // on updating would pause it again.
    gc().gameState = GameState::play;
    Frames(2);
    EXPECT_EQ(gc().gameState, GameState::play);
}

TEST_F(FirstPlay, PlayAfterTheLastLevelWasWonStartsTheLastLevelAgain) {
    const int count = static_cast<int>(gc().listMapId.size());
    const std::string last = "LEVEL " + std::to_string(count);
    VC::SetCurrentMapId(count);  // one past the end, as the win of the last level leaves it
    PanelHome::instance->Show(false);
    EXPECT_EQ(TextOf("Canvas/Home/Content/Level"), last);
    PlayFromHome();
    // Home showed the last level while the stored index was still one past the end. Starting play
    // is what brings the index itself back into range.
    EXPECT_EQ(VC::CurrentMapId(), count - 1);
    EXPECT_EQ(LevelScene(), "SceneMap " + std::to_string(gc().listMapId.back()));
    EXPECT_EQ(TextOf(kHudLevel), last);
}

TEST_F(FirstPlay, TheCountdownShowsWholeSecondsAndTurnsRedFromThree) {
    PanelGameplay& hud = *PanelGameplay::instance;
    auto* time = hud.txtTime.Get();
    ASSERT_NE(time, nullptr);
    // Called directly, without a level, so only the display's own countdown is at work.
    hud.DisplayTime(10, 0.0f);
    EXPECT_EQ(time->text, "0:10");
    Seconds(1.0f);
    EXPECT_EQ(time->text, "0:09");
    const Platform::Color white = time->color;
    // Six seconds in, 10 has come down to 4 and the colour is unchanged. One second later the text
    // reads 0:03 and turns red, so the change falls between four and three.
    Seconds(5.0f);
    EXPECT_EQ(time->text, "0:04");
    EXPECT_EQ(time->color.r, white.r);
    Seconds(1.0f);
    EXPECT_EQ(time->text, "0:03");
    EXPECT_EQ(time->color.r, 1.0f);
    EXPECT_EQ(time->color.g, 0.0f);
    // Eleven seconds in all for a count of ten: 0:00 is reached at ten, and the eleventh lets the
    // last step run without going below zero.
    Seconds(4.0f);
    EXPECT_EQ(time->text, "0:00");
    EXPECT_FALSE(hud.countdown);  // the step after 0:00 schedules nothing further
    Seconds(2.0f);
    EXPECT_EQ(time->text, "0:00");
    // A new countdown replaces a running one.
    hud.DisplayTime(30, 0.0f);
    // If the first countdown kept running, its own steps would write values near 0:29 over the
    // 0:04 expected here.
    hud.DisplayTime(5, 0.0f);
    Seconds(1.0f);
    EXPECT_EQ(time->text, "0:04");
}

TEST_F(FirstPlay, EachRoundsDurationCountsFromItsOwnStart) {
    // Five idle seconds at home make a clock that starts too early visible: the round would then
    // count eight or more, above the limit of 5.
    Seconds(5.0f);  // time at home before the first round
    PlayFromHome();
    Seconds(3.0f);
    LoseLevel();
    Frames(60);  // the result plays, 0.95 s after the touch
    // Three seconds of play, the drag and the result's delay; never the time at home.
    EXPECT_GE(gc().mapController->timePlayAMap, 3);
    EXPECT_LE(gc().mapController->timePlayAMap, 5);
    Seconds(3.0f);
    ASSERT_TRUE(LoseShown());
    Tap("Canvas/Lose/Content/Replay");
    WaitForPlay();
    Seconds(1.0f);
    LoseLevel();
    Frames(60);
    // One second of play plus the drag and the 0.95 s delay comes to about two. Had the first
    // round's three or more seconds carried over, the count would be at least four and miss the
    // limit of 3.
    EXPECT_GE(gc().mapController->timePlayAMap, 1);  // the replay alone, not the rounds before it
    EXPECT_LE(gc().mapController->timePlayAMap, 3);
}

TEST_F(FirstPlay, AResultsEffectsEndWhenTheNextLevelTheReplayOrHomeStarts) {
    // Confetti spawns under the level flow's object; the hit sparks at the touch.
    auto confettiLeft = [] {
        return Platform::GameObject::Find("GameplayController/Confetti(Clone)") != nullptr;
    };
    struct Case {
        const char* name;
        bool win;
        const char* button;  // pressed on the result pop-up
    } cases[] = {
        {"next", true, "Canvas/Win/Content/Next"},
        {"replay after a win", true, "Canvas/Win/Content/Replay"},
        {"replay after a loss", false, "Canvas/Lose/Content/Replay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case begins again from home at the first level, since the one before leaves a new
        // round running and may have moved the index.
        PanelHome::instance->Show(false);
        VC::SetCurrentMapId(0);
        PlayFromHome();
        c.win ? WinLevel() : LoseLevel();
        // Waits for whichever pop-up comes, for up to 600 frames (10 s); the assertion after it
        // reports a result that did not arrive.
        for (int i = 0; i < 600 && !(WinShown() || LoseShown()); ++i) Frames(1);
        ASSERT_TRUE(WinShown() || LoseShown());
        if (c.win) {  // the sparks of a loss have ended by the time its pop-up opens
            // Effects must be present before the button is pressed, otherwise finding none
            // afterwards would prove nothing.
            ASSERT_GT(ResultEffects::Live(), 0);
            ASSERT_TRUE(confettiLeft());
        }
        Tap(c.button);
        Frames(12);  // 0.2 s into the new round
        EXPECT_EQ(ResultEffects::Live(), 0);
        EXPECT_FALSE(confettiLeft());
    }
    // Home from the win pop-up's back key.
    PlayFromHome();
    WinLevel();
    for (int i = 0; i < 600 && !WinShown(); ++i) Frames(1);
    ASSERT_GT(ResultEffects::Live(), 0);
    // The key leaves through the pop-up without starting another round, so here the return to home
    // has to end the effects itself.
    BackKey::Press();
    Frames(2);
    EXPECT_TRUE(HomeShown());
    EXPECT_EQ(ResultEffects::Live(), 0);
}
