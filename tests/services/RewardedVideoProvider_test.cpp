// The ad SDK stand-in on its own: key and unit checks, initialisation and load delays in real time, set
// failures, the overlay's countdown, input blocking and the game clock while a video shows.
#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "platform/gui/Button.h"
#include "platform/gui/Image.h"

using namespace ServicesTest;

namespace {

// Drives the rewarded-video provider through headless engine frames and compares the callbacks it
// raises, in order, with an expected list of strings. Handlers added in set-up append to the
// shared events vector; Initialise and LoadAndWait bring the provider to a known state and then
// clear the vector, so a test's list starts with its own actions. The usual order is initialise,
// load, show, then tap the overlay's close button. Waits are whole frames of 1/60 s, chosen to
// land just before or just after the fixture's 0.2 s, 1.5 s and 5 s delays.
class ProviderTest : public ServicesFixture {
  protected:
    void SetUp() override {
        // Goes first: it resets the provider and sets the short delays that the waits below count
        // on.
        ServicesFixture::SetUp();
        Provider::OnSdkInitializedEvent.Add([this] { events.push_back("initialised"); });
        Provider::OnAdLoadedEvent.Add([this](const std::string& u, const Provider::AdInfo& i) {
            events.push_back("loaded " + u);
            // Checked at each delivery, so a test that loads a video covers this too.
            EXPECT_EQ(i.adUnitIdentifier, u);
        });
        Provider::OnAdLoadFailedEvent.Add([this](const std::string& u, const Provider::ErrorInfo& e) {
            events.push_back(std::string("load failed ") + u + " " + Provider::ErrorCodeName(e.code));
        });
        Provider::OnAdDisplayedEvent.Add(
            [this](const std::string&, const Provider::AdInfo&) { events.push_back("displayed"); });
        Provider::OnAdRevenuePaidEvent.Add([this](const std::string&, const Provider::AdInfo& i) {
            events.push_back("paid");
            EXPECT_EQ(i.adFormat, "REWARDED");
            EXPECT_GT(i.revenue, 0.0);
        });
        Provider::OnAdReceivedRewardEvent.Add(
            [this](const std::string&, const Provider::Reward&, const Provider::AdInfo&) {
                events.push_back("reward");
            });
        Provider::OnAdHiddenEvent.Add(
            [this](const std::string&, const Provider::AdInfo&) { events.push_back("hidden"); });
        Provider::OnAdDisplayFailedEvent.Add(
            [this](const std::string&, const Provider::ErrorInfo& e, const Provider::AdInfo&) {
                events.push_back(std::string("display failed ") + Provider::ErrorCodeName(e.code));
            });
    }
    // Initialised with the fixture's key (0.2 s real time).
    void Initialise() {
        Provider::SetSdkKey(kKey);
        // A failed ASSERT leaves just this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE
        // to stop the test as well.
        ASSERT_TRUE(Provider::InitializeSdk());
        // 15 frames, past the 12 that the 0.2 s delay takes.
        Seconds(0.25f);
        ASSERT_TRUE(Provider::IsInitialized());
        events.clear();
    }
    // Needs an initialised provider with no load failure still set. It waits 96 frames against a
    // load delay of 90, then drops all events so far, so compare earlier ones before calling it.
    void LoadAndWait() {
        Provider::LoadRewardedAd(kUnit);
        Seconds(1.6f);
        ASSERT_TRUE(Provider::IsRewardedAdReady(kUnit));
        events.clear();
    }
    std::vector<std::string> events;
};

}  // namespace

TEST(ProviderChecks, KeysAndUnitIdsHaveTheirOneForm) {
    const std::string key(kKey);
    struct Case {
        std::string text;
        bool key, unit;
    } cases[] = {
        {key, true, false},
        {"", false, false},
        {key.substr(1), false, false},        // 85 characters
        {key + "A", false, false},            // 87
        {key.substr(1) + "=", false, false},  // a character outside the set
        {key.substr(1) + "\n", false, false},
        {kUnit, false, true},
        {"DABECBE2C5FF476E", false, false},  // upper case
        {"dabecbe2c5ff476", false, false},   // 15
        {"dabecbe2c5ff476g", false, false},
        {"dabecbe2c5ff476e ", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Provider::IsValidSdkKey(c.text), c.key);
        EXPECT_EQ(Provider::IsValidAdUnitId(c.text), c.unit);
    }
}

// The 86-character key shows its last four characters, while a five-character text gives its
// length alone, since four of five would nearly reveal it. Where between 5 and 86 the ending
// starts to appear is not pinned here.
TEST(ProviderChecks, MaskedFormShowsTheLengthAndAtMostFourCharacters) {
    EXPECT_EQ(Provider::Masked(kKey), "<86 characters, ending vbtO>");
    EXPECT_EQ(Provider::Masked("short"), "<5 characters>");
    EXPECT_EQ(Provider::Masked(""), "<0 characters>");
}

TEST_F(ProviderTest, InitialisesAfterItsDelayAndLoadsAfterTheLoadDelay) {
    Provider::SetSdkKey(kKey);
    ASSERT_TRUE(Provider::InitializeSdk());
    // Refused although the first call has not finished: initialisation is still 0.2 s away.
    EXPECT_FALSE(Provider::InitializeSdk());  // once
    // 9 of the 12 frames; the next 6 bring the total to 15 and cross the delay.
    Seconds(0.15f);
    EXPECT_FALSE(Provider::IsInitialized());
    EXPECT_TRUE(events.empty());
    Seconds(0.1f);
    EXPECT_TRUE(Provider::IsInitialized());
    EXPECT_EQ(events, (std::vector<std::string>{"initialised"}));

    Provider::LoadRewardedAd(kUnit);
    Provider::LoadRewardedAd(kUnit);  // already loading: one load
    // 84 of the 90 frames the load needs; 9 more make 93. The second request must neither restart
    // the wait nor add a second "loaded" event.
    Seconds(1.4f);
    EXPECT_FALSE(Provider::IsRewardedAdReady(kUnit));
    Seconds(0.15f);
    EXPECT_TRUE(Provider::IsRewardedAdReady(kUnit));
    EXPECT_EQ(events, (std::vector<std::string>{"initialised", "loaded " + std::string(kUnit)}));
    EXPECT_EQ(Provider::LoadsStarted(), 1);
    Provider::LoadRewardedAd(kUnit);  // already loaded
    Seconds(2.0f);
    EXPECT_EQ(Provider::LoadsStarted(), 1);
}

TEST_F(ProviderTest, AMalformedOrMissingKeyNeverInitialises) {
    for (const char* key :
         {"", "not-a-key",
          "1dk09fKEn26j2IRp4qRVOL28K7ZtAD_-s_IIR490RRBi2JUqVqUDaeDAlVOkDjuCLVxhrc9XQYHnW5OF0bvbt="}) {
        SCOPED_TRACE(key);
        Provider::Reset();
        // The third key has the right length and differs from the good one in its last character,
        // so a length check alone would let it through.
        Provider::SetSdkKey(key);
        EXPECT_FALSE(Provider::InitializeSdk());
        // Five times the initialisation delay, so a start that was refused but still scheduled
        // would show.
        Seconds(1.0f);
        EXPECT_FALSE(Provider::IsInitialized());
    }
    // Searches the lines logged for all three keys: the tail of a refused key must not be written
    // out either.
    EXPECT_EQ(LogCount("bvbt="), 0);
}

TEST_F(ProviderTest, LoadsBeforeInitialisationOrForAMalformedUnitFail) {
    Provider::LoadRewardedAd(kUnit);
    Frames(1);
    ASSERT_NO_FATAL_FAILURE(Initialise());
    Provider::LoadRewardedAd("NOT-A-UNIT");
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"load failed NOT-A-UNIT InvalidAdUnit"}));
    // A refused request does not count as a started load, whether it came too early or named a
    // malformed unit.
    EXPECT_EQ(Provider::LoadsStarted(), 0);
}

TEST_F(ProviderTest, SetFailuresFailThatManyLoadsThenLoadsSucceed) {
    ASSERT_NO_FATAL_FAILURE(Initialise());
    Provider::FailNextLoads(2);
    const std::string failed = "load failed " + std::string(kUnit) + " NoFill";
    // Each failure is waited out before the next request, because a request made during a load is
    // ignored and would not use up the second failure.
    for (int i = 0; i < 2; ++i) {
        Provider::LoadRewardedAd(kUnit);
        Seconds(1.6f);
        EXPECT_FALSE(Provider::IsRewardedAdReady(kUnit));
    }
    Provider::LoadRewardedAd(kUnit);
    Seconds(1.6f);
    EXPECT_TRUE(Provider::IsRewardedAdReady(kUnit));
    // The third load succeeds without any reset: the set number runs down to zero by itself.
    EXPECT_EQ(events, (std::vector<std::string>{failed, failed, "loaded " + std::string(kUnit)}));
}

TEST_F(ProviderTest, AVideoWatchedToTheEndEarnsItsRewardAndClosesOnlyWhenClosed) {
    ASSERT_NO_FATAL_FAILURE(Initialise());
    ASSERT_NO_FATAL_FAILURE(LoadAndWait());
    Provider::ShowRewardedAd(kUnit);
    EXPECT_TRUE(Provider::IsShowing());
    EXPECT_FALSE(Provider::IsRewardedAdReady(kUnit));  // the video is spent
    ASSERT_NE(Overlay(), nullptr);
    // The countdown shows whole seconds rounded up: 5 at the start, then 4 after 1.2 s, when 3.8 s
    // are left.
    EXPECT_EQ(Overlay()->countdown->text, "Reward in 5");
    Seconds(1.2f);
    EXPECT_EQ(events, (std::vector<std::string>{"displayed", "paid"}));
    EXPECT_EQ(Overlay()->countdown->text, "Reward in 4");
    // 1.2 of 5 seconds is 0.24; the tolerance of 0.01 allows three frames either way.
    EXPECT_NEAR(Overlay()->progress->fillAmount, 1.2f / 5.0f, 0.01f);
    // Brings the total to 5.3 s, past the end of the video.
    Seconds(4.1f);
    EXPECT_EQ(events, (std::vector<std::string>{"displayed", "paid", "reward"}));
    EXPECT_EQ(Overlay()->countdown->text, "Reward earned");
    EXPECT_FLOAT_EQ(Overlay()->progress->fillAmount, 1.0f);
    EXPECT_TRUE(Provider::IsShowing());  // the player closes it
    // Idle time after the reward must not close the overlay; "hidden" comes from the tap below.
    Seconds(3.0f);
    ASSERT_NO_FATAL_FAILURE(TapClose());
    Frames(2);
    EXPECT_FALSE(Provider::IsShowing());
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"displayed", "paid", "reward", "hidden"}));
}

TEST_F(ProviderTest, ClosingEarlyEarnsNothing) {
    ASSERT_NO_FATAL_FAILURE(Initialise());
    ASSERT_NO_FATAL_FAILURE(LoadAndWait());
    Provider::ShowRewardedAd(kUnit);
    // Half a second short of the reward.
    Seconds(4.5f);
    ASSERT_NO_FATAL_FAILURE(TapClose());
    // Runs to 6.5 s after the start, so a countdown that outlived the overlay would add a "reward"
    // and fail the list.
    Seconds(2.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"displayed", "paid", "hidden"}));
}

TEST_F(ProviderTest, ShowingWithoutAVideoOrWhileOneShowsOrWhenToldToFailIsADisplayFailure) {
    ASSERT_NO_FATAL_FAILURE(Initialise());
    Provider::ShowRewardedAd(kUnit);
    Frames(1);
    ASSERT_NO_FATAL_FAILURE(LoadAndWait());
    // A failed show still spends the loaded video, which is why another LoadAndWait is needed
    // before the next show.
    Provider::FailNextShows(1);
    Provider::ShowRewardedAd(kUnit);
    Frames(1);
    EXPECT_FALSE(Provider::IsShowing());
    EXPECT_FALSE(Provider::IsRewardedAdReady(kUnit));
    EXPECT_EQ(events, (std::vector<std::string>{"display failed DisplayFailed"}));
    events.clear();
    ASSERT_NO_FATAL_FAILURE(LoadAndWait());
    Provider::ShowRewardedAd(kUnit);
    // The second request fails by itself and leaves the first video on screen, so both outcomes
    // appear in one list.
    Provider::ShowRewardedAd(kUnit);
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"displayed", "paid", "display failed AlreadyShowing"}));
    EXPECT_TRUE(Provider::IsShowing());
}

TEST_F(ProviderTest, TheOverlayBlocksEverythingBeneathAndTheGameClockStopsWhileItShows) {
    // A game button under the overlay, where the video's panel will be.
    Platform::GameObject* canvas = Platform::GameObject::Create("GameCanvas");
    canvas->AddComponent<Platform::Canvas>()->sortingOrder = 100;
    Platform::GameObject* b = Platform::GameObject::Create("GameButton");
    b->transform().SetParent(&canvas->transform(), false);
    // As large as the fixture's 1080 x 1920 screen, so a tap anywhere reaches the button unless
    // something above takes it.
    b->AddComponent<Platform::RectTransform>()->sizeDelta = {1080, 1920};
    b->AddComponent<Platform::Image>();
    int clicks = 0;
    b->AddComponent<Platform::Button>()->onClick.AddListener([&] { ++clicks; });
    int videoClicks = 0;
    Provider::OnAdClickedEvent.Add([&](const std::string&, const Provider::AdInfo&) { ++videoClicks; });
    ASSERT_NO_FATAL_FAILURE(Initialise());
    ASSERT_NO_FATAL_FAILURE(LoadAndWait());
    // Proves that this point hits the button before the video shows; otherwise the unchanged count
    // later would prove nothing.
    Tap({100, 1800});
    EXPECT_EQ(clicks, 1);

    // A value other than 1 tells restoring the earlier scale apart from simply setting it back to
    // normal.
    Platform::Time::timeScale = 0.5f;
    Provider::ShowRewardedAd(kUnit);
    const double gameTime = Platform::Time::time;
    Seconds(1.0f);
    // Exact equality: 60 frames must add nothing at all to game time.
    EXPECT_EQ(Platform::Time::time, gameTime);
    // Outside the video panel, so it must count neither as a game click nor as an ad click; the
    // tap on the panel accounts for the single videoClicks.
    Tap({100, 1800});                                      // the blocker
    Tap(LogicalCentreOf(Overlay()->video->gameObject()));  // the video itself
    Frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(videoClicks, 1);
    ASSERT_NO_FATAL_FAILURE(TapClose());
    Frames(2);
    EXPECT_FLOAT_EQ(Platform::Time::timeScale, 0.5f);
    EXPECT_GT(Platform::Time::time, gameTime);
    Tap({100, 1800});
    EXPECT_EQ(clicks, 2);
}

TEST_F(ProviderTest, ASpuriousPauseAndResumeDuringAVideoDoNotFailIt) {
    ASSERT_NO_FATAL_FAILURE(Initialise());
    ASSERT_NO_FATAL_FAILURE(LoadAndWait());
    Provider::ShowRewardedAd(kUnit);
    Seconds(1.0f);
    Platform::Engine& engine = Platform::Engine::Instance();
    // The repeated pause leaves the engine paused for the long wait below.
    engine.SetApplicationPaused(true);
    engine.SetApplicationPaused(false);
    engine.SetApplicationPaused(true);
    Seconds(10.0f);  // no real time passes for the game while it is paused
    EXPECT_TRUE(Provider::IsShowing());
    // One of the five seconds was played before the pause, and 600 paused frames must take nothing
    // off the remaining four.
    EXPECT_NEAR(Provider::SecondsLeft(), 4.0f, 0.05f);
    engine.SetApplicationPaused(false);
    Seconds(4.1f);
    ASSERT_NO_FATAL_FAILURE(TapClose());
    Frames(2);
    EXPECT_EQ(events, (std::vector<std::string>{"displayed", "paid", "reward", "hidden"}));
}

TEST_F(ProviderTest, TheDebuggerWritesTheStateWithoutTheSecrets) {
    ASSERT_NO_FATAL_FAILURE(Initialise());
    ASSERT_NO_FATAL_FAILURE(LoadAndWait());
    Provider::ShowMediationDebugger();
    EXPECT_EQ(Provider::DebuggerOpened(), 1);
    // LogCount counts matching lines gathered since set-up, so the checks for the key and unit
    // below also cover initialising and loading.
    EXPECT_EQ(LogCount("mediation debugger"), 1);
    EXPECT_EQ(LogCount(" ready"), 1);
    EXPECT_EQ(LogCount(kKey), 0);
    EXPECT_EQ(LogCount(kUnit), 0);
}

TEST_F(ProviderTest, TheBackKeyClosesAShowingVideoAndIsOtherwiseLeftToTheScreens) {
    ASSERT_NO_FATAL_FAILURE(Initialise());
    // False tells the caller that the key was not used here, so a screen may handle it.
    EXPECT_FALSE(Provider::OnBackPressed());
    ASSERT_NO_FATAL_FAILURE(LoadAndWait());
    Provider::ShowRewardedAd(kUnit);
    Seconds(6.0f);  // even after the reward
    EXPECT_TRUE(Provider::OnBackPressed());
    // No frame runs in between: the video stops counting as showing at once, so a second press is
    // not swallowed.
    EXPECT_FALSE(Provider::OnBackPressed());
    Frames(2);
    EXPECT_EQ(events, (std::vector<std::string>{"displayed", "paid", "reward", "hidden"}));
    EXPECT_EQ(Overlay(), nullptr);
}
