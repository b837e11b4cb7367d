// The rating and cross-promotion prompts on the shipped prefabs: when their counters open them, the stars,
// the thanks and the automatic close, five stars storing the rating and opening the store page, and the
// pushed game that is not offered again once followed.
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "ScreensWorld.h"
#include "platform/core/Settings.h"
#include "platform/device/ExternalUrl.h"
#include "platform/gui/Image.h"
#include "platform/gui/Text.h"
#include "platform/prefs/Prefs.h"
#include "progress/VariableController.h"
#include "promo/CC_PushMoreGames.h"
#include "ui/PanelController.h"
#include "ui/PanelLose.h"
#include "ui/PanelPush.h"
#include "ui/PanelRate.h"
#include "ui/PanelWin.h"
#include "ui/RemoteValues.h"

using namespace ScreensTest;
using VC = VariableController;

namespace {

class Prompts : public ScreensWorld {
  protected:
    void SetUp() override {
        ScreensWorld::SetUp();
        Platform::ExternalUrl::SetOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        RemoteValues::SetSource([this] { return remote; });
    }
    void TearDown() override {
        Platform::ExternalUrl::SetOpener(nullptr);
        ScreensWorld::TearDown();
    }
    static PanelRate& Rate() { return *PanelRate::instance; }
    static PanelPush& Push() { return *PanelPush::instance; }
    static PanelController& Controller() { return *PanelController::instance; }
    static std::string Star(int i) { return Rate().listSprStar.at(static_cast<size_t>(i))->sprite; }
    static void TapStar(int i) { Tap("Canvas/PanelRate/Content/Card/Stars/Star" + std::to_string(i + 1)); }
    static bool Shown(const Platform::Ref<Platform::GameObject>& o) { return o->activeSelf(); }
    // Gives the cross-promotion service a game to push.
    static void PushGame() {
        CC_PushMoreGames& service = *CC_PushMoreGames::current;
        service.packagePush = "org.example.other";
        service.linkPush = "https://store.example/store/apps/details?id=org.example.other";
        Platform::Settings::Set("storeHost", "store.example");  // the link's host is the store's
        service.nameGame = "Other Game";
    }

    RemoteValues remote;
    std::vector<std::string> opened;
};

}  // namespace

TEST_F(Prompts, RatingOpensFirstFromItsStartLevelThenEveryNthCheck) {
    remote.Rate_levelStartShow = 3;
    remote.Rate_indexShow = 2;
    ASSERT_NO_FATAL_FAILURE(Boot());
    const struct {
        int currentMapId;
        bool opens;
        int count;  // CountMatchShowRate after the check
    } steps[] = {{1, false, 0}, {2, false, 0}, {3, true, 0}, {4, false, 1},
                 {5, true, 0},  {6, false, 1}, {7, true, 0}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.currentMapId);
        VC::SetCurrentMapId(s.currentMapId);
        Controller().CheckRate();
        EXPECT_EQ(Rate().IsVisible(), s.opens);
        EXPECT_EQ(VC::CountMatchShowRate(), s.count);
        EXPECT_EQ(VC::IsShowRateFirst(), s.currentMapId >= 3);
        Rate().Hide(false);
    }
    bool logged = false;
    for (const std::string& l : debugLog)
        logged = logged || l.find("levelCurrent::1/levelShowRate::3") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(Prompts, OpeningPausesWithFourStarsLitAndAPressThanksThenClosesAfterFourSeconds) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    // A running level gives the prompt something to pause, and the return to play after the
    // automatic close something to prove.
    ASSERT_NO_FATAL_FAILURE(StartLevel(0));
    Rate().Show(true);
    EXPECT_EQ(gc().gameState, GameState::pause);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Star(i), Rate().goldStar) << i;
    EXPECT_EQ(Star(4), Rate().noStar);
    EXPECT_FALSE(Shown(Rate().popupThankRate));
    EXPECT_TRUE(Shown(Rate().hand));

    TapStar(2);  // the third star
    EXPECT_EQ(Star(0), Rate().goldStar);
    EXPECT_EQ(Star(1), Rate().goldStar);
    EXPECT_EQ(Star(2), Rate().goldStar);  // keeps the face it had
    EXPECT_EQ(Star(3), Rate().noStar);
    EXPECT_EQ(Star(4), Rate().noStar);
    EXPECT_FALSE(Shown(Rate().hand));
    EXPECT_FALSE(Shown(Rate().lightGroup));
    // Were this press still taken, it would count as five stars, so the stored rating and the
    // fifth star's face are both checked.
    TapStar(4);  // the stars no longer take presses
    EXPECT_FALSE(VC::IsRate());
    EXPECT_EQ(Star(4), Rate().noStar);

    // Time adds up from the first press: no thanks at 0.9 s, thanks at 1.1 s, still open at 3.9 s,
    // closed at 4.1 s. The steps stay 0.1 s clear of the one and four second marks, so frame
    // rounding cannot tip them.
    Seconds(0.9f);
    EXPECT_FALSE(Shown(Rate().popupThankRate));
    Seconds(0.2f);
    EXPECT_TRUE(Shown(Rate().popupThankRate));
    EXPECT_TRUE(Rate().IsVisible());
    Seconds(2.8f);
    EXPECT_TRUE(Rate().IsVisible());
    Seconds(0.2f);
    EXPECT_FALSE(Rate().IsVisible());
    EXPECT_EQ(gc().gameState, GameState::play);
    EXPECT_FALSE(VC::IsRate());  // fewer than five stars change nothing stored
    EXPECT_TRUE(opened.empty());

    Rate().Show(false);  // everything back for the next time
    EXPECT_FALSE(Shown(Rate().popupThankRate));
    EXPECT_TRUE(Shown(Rate().hand));
    EXPECT_TRUE(Shown(Rate().lightGroup));
    for (auto& star : Rate().listBtnStar) EXPECT_TRUE(star->interactable);
}

// The store address is put together from the two settings, which are therefore set before Boot.
// The rating is stored and the page opened on the press itself, without waiting for the thanks or
// the close.
TEST_F(Prompts, FiveStarsStoreTheRatingOpenTheStorePageAndStopThePrompt) {
    Platform::Settings::Set("storeHost", "store.example");
    Platform::Settings::Set("applicationId", "org.test.game");
    ASSERT_NO_FATAL_FAILURE(Boot());
    Rate().Show(true);
    TapStar(4);
    EXPECT_TRUE(VC::IsRate());
    EXPECT_EQ(Star(4), Rate().goldStar);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://store.example/store/apps/details?id=org.test.game");
    Seconds(4.1f);
    EXPECT_FALSE(Rate().IsVisible());
    // The prompt has closed by now, so a visible panel after these checks could only be a new
    // opening.
    VC::SetCurrentMapId(9);
    for (int i = 0; i < 5; ++i) Controller().CheckRate();
    EXPECT_FALSE(Rate().IsVisible());
}

TEST_F(Prompts, TheCloseButtonCancelsThePendingCloseAndThanks) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    Rate().Show(true);
    // Starts both delays, the thanks after one second and the close after four.
    TapStar(0);
    Tap("Canvas/PanelRate/Content/Card/Close");
    EXPECT_FALSE(Rate().IsVisible());
    Rate().Show(true);
    // Longer than both delays: if either had outlived the close button, it would act on the
    // reopened prompt, showing the thanks or hiding the panel.
    Seconds(5.0f);
    EXPECT_TRUE(Rate().IsVisible());
    EXPECT_FALSE(Shown(Rate().popupThankRate));
}

TEST_F(Prompts, PushOpensOnlyForAGameToPromoteOnItsOwnCounter) {
    remote.Push_levelStartShow = 2;
    remote.Push_indexShow = 2;
    ASSERT_NO_FATAL_FAILURE(Boot());
    VC::SetCurrentMapId(3);
    Controller().CheckPush();  // nothing to push: no counting either
    EXPECT_FALSE(Push().IsVisible());
    EXPECT_FALSE(VC::IsShowPushFirst());

    PushGame();
    const GameState home = gc().gameState;
    const struct {
        int currentMapId;
        bool opens;
        int count;
    } steps[] = {{1, false, 0}, {2, true, 0}, {3, false, 1}, {4, true, 0}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.currentMapId);
        VC::SetCurrentMapId(s.currentMapId);
        Controller().CheckPush();
        EXPECT_EQ(Push().IsVisible(), s.opens);
        EXPECT_EQ(VC::CountMatchShowPush(), s.count);
        if (s.opens) {
            EXPECT_EQ(Push().txtPush->text, "Other Game");
            EXPECT_EQ(gc().gameState, GameState::pause);
            Tap("Canvas/PanelPush/Content/Card/Close");
            EXPECT_FALSE(Push().IsVisible());
            EXPECT_EQ(gc().gameState, home);  // as it was under the home screen
        }
    }
}

TEST_F(Prompts, AnOpenRatingPromptHoldsBackAPushThatIsDueWithoutCountingIt) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    PushGame();
    // With the first opening marked as done, the check goes by the counter alone.
    VC::SetIsShowPushFirst(true);
    VC::SetCountMatchShowPush(1);  // the next check (the 2nd) is due
    Rate().Show(false);
    Controller().CheckPush();
    EXPECT_FALSE(Push().IsVisible());
    // The count stays at 1, so the push is only put off: the first check after the rating prompt
    // closes opens it.
    EXPECT_EQ(VC::CountMatchShowPush(), 1);
    Rate().Hide(false);
    Controller().CheckPush();
    EXPECT_TRUE(Push().IsVisible());
    EXPECT_EQ(VC::CountMatchShowPush(), 0);
}

TEST_F(Prompts, AFollowedPushIsRecordedForGoodAndNotOfferedAgain) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    PushGame();
    VC::SetCurrentMapId(5);
    Controller().CheckPush();
    ASSERT_TRUE(Push().IsVisible());
    // Requests is a running total, so the press is measured against the value before it.
    const long clicks = Requests("PlaySoundClickButton");
    Tap("Canvas/PanelPush/Content/Card/Download");
    EXPECT_FALSE(Push().IsVisible());
    EXPECT_EQ(Requests("PlaySoundClickButton"), clicks + 1);
    // The key ends in the package name, so the record belongs to this one game.
    EXPECT_EQ(Platform::Prefs::GetInt("pushDownloaded_org.example.other", 0), 1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], CC_PushMoreGames::current->linkPush);
    // Six checks, where an unfollowed push would have come due again along the way.
    for (int i = 0; i < 6; ++i) Controller().CheckPush();
    EXPECT_FALSE(Push().IsVisible());
}

TEST_F(Prompts, WithoutTheServiceThePushPromptNeverOpensAndShowsNoName) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    Platform::GameObject::Destroy(Object("Promo"));
    // The destruction is carried out by the frame, after which `current` is null.
    Frames(1);
    ASSERT_EQ(CC_PushMoreGames::current, nullptr);
    VC::SetCurrentMapId(5);
    for (int i = 0; i < 4; ++i) Controller().CheckPush();
    EXPECT_FALSE(Push().IsVisible());
    // Shown directly, past the check, because the panel itself must also cope with a missing
    // service and leave the name empty.
    Push().Show(false);
    EXPECT_EQ(Push().txtPush->text, "");
}

// Adding one to the largest int would overflow, which is undefined for signed values in C++. A
// count this high must instead be taken as due and go back to 0.
TEST_F(Prompts, DamagedCountersInTheStoreStillGiveAnAnswer) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    PushGame();
    // Written straight to the store under the raw keys, as a damaged save would hold them; the
    // flags select the counting path.
    Platform::Prefs::SetInt("isShowRate", 1);
    Platform::Prefs::SetInt("CountMatchShowRate", std::numeric_limits<int>::max());
    Platform::Prefs::SetInt("isShowPush", 1);
    Platform::Prefs::SetInt("CountMatchShowPush", std::numeric_limits<int>::max());
    Controller().CheckRate();
    EXPECT_TRUE(Rate().IsVisible());
    EXPECT_EQ(VC::CountMatchShowRate(), 0);
    // An open rating prompt would hold the push back and leave its counter untouched.
    Rate().Hide(false);
    Controller().CheckPush();
    EXPECT_TRUE(Push().IsVisible());
    EXPECT_EQ(VC::CountMatchShowPush(), 0);
}

namespace {

enum class Under { play, winPopup, losePopup, home };

// Closing a prompt gives the round back as it was when the prompt opened: a level in play plays on, a round
// that ended under its result pop-up stays won or lost, the home screen keeps its state.
class PromptOverScreen : public Prompts, public ::testing::WithParamInterface<std::tuple<bool, Under>> {
  protected:
    void Reach(Under under) {
        remote.Rate_levelStartShow = 1000;  // the result pop-ups open no prompt of their own here
        remote.Push_levelStartShow = 1000;
        ASSERT_NO_FATAL_FAILURE(Boot());
        if (under == Under::home) return;
        ASSERT_NO_FATAL_FAILURE(StartLevel(0));
        RemoteValues::SetSource([this] { return remote; });  // over the remote configuration's own
        ASSERT_EQ(gc().gameState, GameState::play);
        if (under == Under::play) return;
        if (under == Under::winPopup) gc().Win();
        if (under == Under::losePopup) gc().Lose({}, nullptr);
        Seconds(3.5f);  // two seconds to the pop-up, one for its camera move
        PanelBase* popup = under == Under::winPopup ? static_cast<PanelBase*>(PanelWin::instance)
                                                    : static_cast<PanelBase*>(PanelLose::instance);
        ASSERT_TRUE(popup->IsVisible());
    }
};

}  // namespace

TEST_P(PromptOverScreen, ClosingGivesBackTheStateFoundWhenItOpened) {
    const auto [rating, under] = GetParam();
    ASSERT_NO_FATAL_FAILURE(Reach(under));
    const GameState before = gc().gameState;
    if (under == Under::winPopup) {
        EXPECT_EQ(before, GameState::win);
    }
    if (under == Under::losePopup) {
        EXPECT_EQ(before, GameState::lose);
    }
    PanelBase& prompt = rating ? static_cast<PanelBase&>(Rate()) : static_cast<PanelBase&>(Push());
    prompt.Show(true);
    Frames(3);
    EXPECT_EQ(gc().gameState, GameState::pause);
    Tap(rating ? "Canvas/PanelRate/Content/Card/Close" : "Canvas/PanelPush/Content/Card/Close");
    ASSERT_FALSE(prompt.IsVisible());
    EXPECT_EQ(gc().gameState, before);
    Frames(3);
    EXPECT_EQ(gc().gameState, before);
}

INSTANTIATE_TEST_SUITE_P(Prompts, PromptOverScreen,
                         ::testing::Combine(::testing::Bool(),
                                            ::testing::Values(Under::play, Under::winPopup, Under::losePopup,
                                                              Under::home)));

// The flow's own prompts over a win: both open before the pop-up shows; closed in either order, the round
// is still won and stays so.
class BothPromptsOverAWin : public Prompts, public ::testing::WithParamInterface<bool> {};

TEST_P(BothPromptsOverAWin, LeaveTheRoundWonWhicheverClosesFirst) {
    const bool rateFirst = GetParam();
    ASSERT_NO_FATAL_FAILURE(Boot());
    PushGame();
    ASSERT_NO_FATAL_FAILURE(StartLevel(0));
    ASSERT_FALSE(Push().IsVisible());
    // Both turns due at the next checks, whatever the remote configuration says.
    VC::SetIsShowRateFirst(true);
    VC::SetCountMatchShowRate(1000);
    VC::SetIsShowPushFirst(true);
    VC::SetCountMatchShowPush(1000);
    gc().Win();
    Seconds(3.5f);
    ASSERT_TRUE(PanelWin::instance->IsVisible());
    ASSERT_TRUE(Rate().IsVisible());
    ASSERT_TRUE(Push().IsVisible());
    EXPECT_EQ(gc().gameState, GameState::pause);
    const std::string rate = "Canvas/PanelRate/Content/Card/Close",
                      push = "Canvas/PanelPush/Content/Card/Close";
    Tap(rateFirst ? rate : push);
    Frames(2);
    EXPECT_EQ(gc().gameState, GameState::pause);  // the other prompt still holds it
    Tap(rateFirst ? push : rate);
    EXPECT_FALSE(Rate().IsVisible());
    EXPECT_FALSE(Push().IsVisible());
    EXPECT_EQ(gc().gameState, GameState::win);
    Frames(3);
    EXPECT_EQ(gc().gameState, GameState::win);
}

INSTANTIATE_TEST_SUITE_P(Prompts, BothPromptsOverAWin, ::testing::Bool());

// A touch of an enemy while a prompt holds a won round brings no lose pop-up over the win pop-up (its skip
// button lies right under the win pop-up's next button, so the press on next would start a rewarded video).
TEST_F(Prompts, AWonRoundUnderAPromptIsNotLostAndNextStartsTheNextLevel) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    ASSERT_NO_FATAL_FAILURE(StartLevel(0));
    gc().Win();
    Seconds(3.5f);
    ASSERT_TRUE(PanelWin::instance->IsVisible());
    Rate().Show(true);
    Frames(2);
    ASSERT_EQ(gc().gameState, GameState::pause);
    gc().Lose({}, nullptr);
    Seconds(2.5f);
    EXPECT_FALSE(PanelLose::instance->IsVisible());
    Tap("Canvas/PanelRate/Content/Card/Close");
    EXPECT_EQ(gc().gameState, GameState::win);
    EXPECT_FALSE(PanelLose::instance->IsVisible());
    PanelWin::instance->ButtonNextLevel();
    for (int f = 0; f < 30 && gc().gameState != GameState::play; ++f) Frames(1);
    EXPECT_FALSE(PanelWin::instance->IsVisible());
    EXPECT_FALSE(PanelLose::instance->IsVisible());
    EXPECT_EQ(gc().gameState, GameState::play);
    Seconds(2.5f);  // nothing of the won round comes after
    EXPECT_FALSE(PanelLose::instance->IsVisible());
}
