// The facade and the advertising module: start-up, the answer of every request, the retry rule, counting of
// started videos, revenue reports, settings that disable rewarded videos, and the secrets kept out of the
// log.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "ServicesFixture.h"
#include "platform/core/Assets.h"
#include "platform/gui/CanvasGroup.h"
#include "services/CC_KeepObjects.h"
#include "services/RewardedButtonState.h"

using namespace ServicesTest;

namespace {
using RewardedAds = ServicesFixture;

}  // namespace

// Follows the start-up on the game clock: the platform is still uninitialised at 0.1 s,
// initialised with one load started at 0.3 s, and has a video ready at 1.9 s.
TEST_F(RewardedAds, StartUpInitialisesThePlatformAndLoadsOneVideo) {
    CC_Ads* ads = StartServices();
    EXPECT_EQ(CC_Ads::Current, ads);
    EXPECT_EQ(ads->RewardAdUnitId, kUnit);
    // Available and ready are different states. Usable settings make the module available from the
    // start, while ready needs a loaded video and is still false after initialisation.
    EXPECT_TRUE(ads->IsAvailable());
    EXPECT_TRUE(CC_Interface::current->RewardedVideosAvailable());
    Seconds(0.1f);
    EXPECT_FALSE(Provider::IsInitialized());
    Seconds(0.2f);
    EXPECT_TRUE(Provider::IsInitialized());
    EXPECT_EQ(Provider::LoadsStarted(), 1);
    EXPECT_FALSE(ads->IsReady());
    Seconds(1.6f);
    EXPECT_TRUE(ads->IsReady());
    EXPECT_EQ(ads->retryAttemptReward, 0);
    EXPECT_EQ(Provider::DebuggerOpened(), 0);
}

TEST_F(RewardedAds, ARequestBeforeAVideoIsLoadedAnswersFalseAtOnceBeforeItsRecord) {
    StartServices();
    Answers a;
    int callsAtAnswer = -1;
    // The callback notes how many telemetry calls exist at the moment it runs, which is how the
    // order of answer and record is observed. It runs inside the request, so no frame is needed
    // before the checks.
    CC_Interface::current->ShowRewardAds("Reward_PanelGameplay_Skip", 4, [&](bool v) {
        a.got.push_back(v);
        callsAtAnswer = static_cast<int>(telemetry.calls.size());
    });
    EXPECT_EQ(a.got, (std::vector<bool>{false}));
    EXPECT_EQ(callsAtAnswer, 0);  // the record came after the answer
    EXPECT_EQ(telemetry.calls, (std::vector<std::string>{"record:Reward_PanelGameplay_Skip:4"}));
    EXPECT_EQ(LogCount("Show Reward Ads : False"), 1);
    // A request that finds no video doesn't count as a started one, so the counter isn't even
    // created.
    EXPECT_FALSE(Platform::Prefs::HasKey("ShowRVCount"));
    // Ten seconds is long enough for the start-up load to finish. The video that arrives then must
    // not answer the old request a second time.
    Seconds(10.0f);
    EXPECT_EQ(a.got.size(), 1u);
}

TEST_F(RewardedAds, AVideoWatchedToTheEndAnswersTrueOnceOnClose) {
    StartServicesReady();
    Answers a;
    CC_Interface::current->ShowRewardAds("Reward_PanelGameplay_Hint", 3, a.Callback());
    EXPECT_EQ(telemetry.Count("record:Reward_PanelGameplay_Hint:3"), 1);
    Seconds(5.2f);  // the reward has come; the answer waits for the close
    EXPECT_TRUE(CC_Ads::Current->isWatchedVideo);
    EXPECT_TRUE(a.got.empty());
    // A fatal assertion inside a helper leaves just the helper. This wrapper makes the test stop
    // as well, so the checks below don't run on a video that is still open.
    ASSERT_NO_FATAL_FAILURE(TapClose());
    Frames(1);
    EXPECT_EQ(a.got, (std::vector<bool>{true}));
    // A new video loads; loading, more frames and further taps call no one.
    Seconds(3.0f);
    EXPECT_TRUE(CC_Ads::Current->IsReady());
    Tap({980, 110});
    Seconds(1.0f);
    EXPECT_EQ(a.got, (std::vector<bool>{true}));
}

TEST_F(RewardedAds, AVideoClosedEarlyAnswersFalseOnce) {
    StartServicesReady();
    Answers a;
    CC_Interface::current->ShowRewardAds("Reward_PanelGameplay_Skip", 1, a.Callback());
    // With true the helper closes the video before its reward, and with false it lets the reward
    // come first; the answers follow from that.
    ASSERT_NO_FATAL_FAILURE(Watch(true));
    EXPECT_EQ(a.got, (std::vector<bool>{false}));
    Seconds(8.0f);  // past the time the reward would have come
    EXPECT_EQ(a.got, (std::vector<bool>{false}));
    EXPECT_FALSE(CC_Ads::Current->isWatchedVideo);
}

TEST_F(RewardedAds, EachShowAnswersItsOwnRequesterAndAStaleVideoStateDoesNotLeak) {
    StartServicesReady();
    Answers first, second;
    CC_Interface::current->ShowRewardAds("Reward_PanelGameplay_Hint", 2, first.Callback());
    ASSERT_NO_FATAL_FAILURE(Watch(false));
    Seconds(2.0f);
    ASSERT_TRUE(CC_Ads::Current->IsReady());
    CC_Interface::current->ShowRewardAds("Reward_PanelGameplay_Skip", 2, second.Callback());
    // The first video left this flag true. If the new show didn't clear it, closing the second
    // video early would answer true.
    EXPECT_FALSE(CC_Ads::Current->isWatchedVideo);  // reset for the new video
    ASSERT_NO_FATAL_FAILURE(Watch(true));
    EXPECT_EQ(first.got, (std::vector<bool>{true}));
    EXPECT_EQ(second.got, (std::vector<bool>{false}));
}

TEST_F(RewardedAds, ADisplayFailureLoadsAgainAndAnswersNoOne) {
    StartServicesReady();
    // The failure is set up after the start-up load, so a video is ready and it is the display
    // that fails, not the request.
    Provider::FailNextShows(1);
    Answers a;
    CC_Interface::current->ShowRewardAds("Reward_PanelGameplay_Skip", 5, a.Callback());
    Frames(1);
    EXPECT_EQ(LogCount("failed to display: DisplayFailed"), 1);
    // The first load belongs to the start-up, and the second is the replacement for the video that
    // could not be displayed.
    EXPECT_EQ(Provider::LoadsStarted(), 2);
    Seconds(3.0f);
    EXPECT_TRUE(CC_Ads::Current->IsReady());
    EXPECT_TRUE(a.got.empty());
    EXPECT_EQ(Platform::Prefs::GetInt("ShowRVCount"), 1);  // the platform had a video: it counted
}

TEST_F(RewardedAds, FailedLoadsRetryAfterTwoToTheFailuresUpToSixtyFourSeconds) {
    const int expected[] = {1, 2, 4, 8, 16, 32, 64, 64, 64};
    // The delay is two to the power of the failures, with the power capped at six: 5 gives 32 s, 6
    // gives 64 s, and 7 and 8 stay at 64 s.
    for (int k = 0; k < 9; ++k) {
        SCOPED_TRACE(k);
        EXPECT_FLOAT_EQ(CC_Ads::RetryDelaySeconds(k), static_cast<float>(expected[k]));
    }

    // Measured on the game clock: from each failure to the next load.
    Platform::Settings::Set("adLoadSeconds", "0");
    Provider::FailNextLoads(7);
    std::vector<double> failedAt, startedAt;
    // Added before the services start, so that the first failure is recorded too. The handler
    // writes to locals of this test by reference, so they must outlive its last call.
    Provider::OnAdLoadFailedEvent.Add(
        [&](const std::string&, const Provider::ErrorInfo&) { failedAt.push_back(Platform::Time::time); });
    CC_Ads* ads = StartServices();
    int loads = 0;
    std::vector<int> attempts;
    // The expected waits add up to 190 s, and the limit is 260 s at sixty frames a second. The
    // limit ends the loop if a video never becomes ready, and the assertion after it reports that.
    for (int frame = 0; frame < 60 * 260 && !ads->IsReady(); ++frame) {
        Frames(1);
        if (Provider::LoadsStarted() != loads) {
            loads = Provider::LoadsStarted();
            startedAt.push_back(Platform::Time::time);
        }
        // Takes the module's counter once for each new failure, in the frame where the failure was
        // seen, before the next retry can change it.
        if (attempts.size() < failedAt.size()) attempts.push_back(ads->retryAttemptReward);
    }
    ASSERT_TRUE(ads->IsReady());
    ASSERT_EQ(failedAt.size(), 7u);
    // Seven failed loads and the one that succeeds make eight starts.
    ASSERT_EQ(startedAt.size(), 8u);
    EXPECT_EQ(attempts, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    // The counter goes up before the delay is worked out, so the first failure waits 2 s and not 1
    // s. The sixth reaches 64 s and the seventh stays there.
    const double gaps[] = {2, 4, 8, 16, 32, 64, 64};
    for (int k = 0; k < 7; ++k) {
        SCOPED_TRACE(k);
        // Start 0 is the start-up load, so start k + 1 is the retry that follows failure k. Both
        // times are taken at whole frames, hence a tolerance of a few frames.
        EXPECT_NEAR(startedAt[k + 1] - failedAt[k], gaps[k], 2.5 * kFrame);
    }
    EXPECT_EQ(ads->retryAttemptReward, 0);  // the success reset it

    // After a success the sequence starts again at 2 s.
    Answers a;
    CC_Interface::current->ShowRewardAds("Reward_PanelGameplay_Hint", 1, a.Callback());
    // Set while the first video is showing, so it hits the load that begins when that video
    // closes.
    Provider::FailNextLoads(1);
    ASSERT_NO_FATAL_FAILURE(Watch(true));
    Frames(2);
    ASSERT_EQ(failedAt.size(), 8u);
    EXPECT_EQ(ads->retryAttemptReward, 1);
    const int before = Provider::LoadsStarted();
    // The 2 s delay is bracketed: with the two frames above, 1.9 s is still too early, and another
    // 0.2 s passes it.
    Seconds(1.9f);
    EXPECT_EQ(Provider::LoadsStarted(), before);
    Seconds(0.2f);
    EXPECT_EQ(Provider::LoadsStarted(), before + 1);
}

TEST_F(RewardedAds, TheFirstThreeStartedVideosSendTheirEventsAndTheFourthNone) {
    StartServicesReady();
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        telemetry.calls.clear();
        Answers a;
        CC_Interface::current->ShowRewardAds("Reward_PanelShop_UnlockSkin", 9, a.Callback());
        // The counter goes on to 4 on the last round. Just the events stop after the third video,
        // not the counting.
        EXPECT_EQ(Platform::Prefs::GetInt("ShowRVCount"), n);
        EXPECT_EQ(LogCount("Show " + std::to_string(n)), 1);
        std::vector<std::string> want;
        if (n <= 3)
            want = {"event:reward_show_" + std::to_string(n), "attribution:af_rv_" + std::to_string(n)};
        want.push_back("record:Reward_PanelShop_UnlockSkin:9");
        // The whole list is compared, so the order counts too: event, attribution, then record. It
        // is read before any frame runs, because the revenue events arrive a frame after the show
        // and would be in it.
        EXPECT_EQ(telemetry.calls, want);
        ASSERT_NO_FATAL_FAILURE(Watch(true));
        // The next round needs a loaded video. Without this wait its request would be answered
        // false and would not be counted.
        Seconds(2.0f);
        ASSERT_TRUE(CC_Ads::Current->IsReady());
    }
}

TEST_F(RewardedAds, BeforeAnalyticsIsReadyItsEventsDropButAttributionIsSent) {
    // This switch holds back analytics events alone; attribution and the request's record don't
    // depend on it.
    telemetry.ready = false;
    StartServicesReady();
    Answers a;
    CC_Interface::current->ShowRewardAds("Reward_PanelOffer_UnlockSkin", 2, a.Callback());
    Frames(1);  // displayed and paid
    // The first-video event and both revenue events are missing, although the video was displayed
    // and paid for.
    EXPECT_EQ(telemetry.calls,
              (std::vector<std::string>{"attribution:af_rv_1", "record:Reward_PanelOffer_UnlockSkin:2"}));
    CC_Interface::current->LogEvent("level_start");
    EXPECT_EQ(telemetry.Count("event:"), 0);
    telemetry.ready = true;
    CC_Interface::current->LogEvent("level_start");
    // One event and not two: the one logged before analytics was ready was dropped, not kept for
    // later.
    EXPECT_EQ(telemetry.Count("event:level_start"), 1);
    EXPECT_TRUE(telemetry.parameters.back().empty());
}

TEST_F(RewardedAds, EachPaidImpressionReportsItsRevenueTwiceWithSixParameters) {
    StartServicesReady();
    Answers a;
    CC_Interface::current->ShowRewardAds("Reward_PanelGameplay_Hint", 1, a.Callback());
    // Removes what the show itself sent, so that the next frame leaves nothing but the revenue
    // reports.
    telemetry.calls.clear();
    telemetry.parameters.clear();
    Frames(1);
    ASSERT_EQ(telemetry.calls,
              (std::vector<std::string>{"event:ad_impression", "event:ad_impression_mediation"}));
    // Both events must carry the same six parameters in the same order.
    for (const auto& p : telemetry.parameters) {
        ASSERT_EQ(p.size(), 6u);
        const char* names[] = {"ad_platform", "ad_source", "ad_unit_name", "ad_format", "value", "currency"};
        for (int i = 0; i < 6; ++i) EXPECT_EQ(p[i].name, names[i]);
        // Reading the value as a fixed type throws if another type was sent. This also checks that
        // the revenue goes out as a number and the others read here as text.
        EXPECT_EQ(std::get<std::string>(p[0].value), Provider::PlatformName());
        EXPECT_EQ(std::get<std::string>(p[2].value), kUnit);
        EXPECT_EQ(std::get<std::string>(p[3].value), "REWARDED");
        EXPECT_GT(std::get<double>(p[4].value), 0.0);
        EXPECT_EQ(std::get<std::string>(p[5].value), "USD");
    }
    EXPECT_EQ(LogCount("SEND EVENT AD IMPRESSION: Network"), 1);
    EXPECT_EQ(LogCount("---Format: REWARDED----Rev: 0.01"), 1);
}

// The preference is compared with 1 and isn't treated as on or off: 2 and -1 leave the debugger
// closed, just as 0 does.
TEST_F(RewardedAds, DebugMediationOneOpensTheDebuggerAfterInitialisation) {
    struct Case {
        int value;
        int opened;
    } cases[] = {{1, 1}, {0, 0}, {2, 0}, {-1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Every case starts from a fresh world, so the key, the unit and the preference are set
        // again after the reset and before the services start.
        ResetWorld();
        Platform::Settings::Set("adSdkKey", kKey);
        Platform::Settings::Set("rewardedUnitId", kUnit);
        Platform::Prefs::SetInt("DebugMediation", c.value);
        StartServices();
        Frames(1);
        EXPECT_EQ(Provider::DebuggerOpened(), 0);  // not before initialisation
        Seconds(0.5f);
        EXPECT_EQ(Provider::DebuggerOpened(), c.opened);
    }
}

TEST_F(RewardedAds, AnEmptyOrMalformedKeyOrUnitDisablesRewardedVideosWithoutAHang) {
    const std::string key(kKey);
    // Each case spoils one value and keeps the other good. The key with a space loses one
    // character and gains one, so its length is right and it must be refused for its characters.
    struct Case {
        const char* what;
        std::string key, unit;
    } cases[] = {
        {"empty key", "", kUnit},
        {"short key", key.substr(3), kUnit},
        {"key with a space", key.substr(1) + " ", kUnit},
        {"empty unit", key, ""},
        {"upper-case unit", key, "DABECBE2C5FF476E"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetWorld();
        logLines.clear();
        Platform::Settings::Set("adSdkKey", c.key);
        Platform::Settings::Set("rewardedUnitId", c.unit);
        CC_Ads* ads = StartServices();
        // A paid button with its badge.
        Platform::GameObject* button = Platform::GameObject::Create("Skip");
        Platform::GameObject* badge = Platform::GameObject::Create("NotAvailable");
        badge->transform().SetParent(&button->transform(), false);
        // The badge starts hidden, so finding it active after one frame proves that the button's
        // state switched it on.
        badge->SetActive(false);
        auto* state = button->AddComponent<RewardedButtonState>();
        state->notAvailable = badge;
        state->group = button->AddComponent<Platform::CanvasGroup>();
        Frames(1);
        EXPECT_FALSE(ads->IsAvailable());
        EXPECT_FALSE(CC_Interface::current->RewardedVideosAvailable());
        EXPECT_TRUE(badge->activeSelf());
        EXPECT_FLOAT_EQ(state->group->alpha, 0.5f);
        EXPECT_EQ(LogCount("Rewarded videos are not available"), 1);

        Answers a;
        CC_Interface::current->ShowRewardAds("Reward_PanelGameplay_Skip", 1, a.Callback());
        // The answer comes inside the call, so a paid button isn't left waiting for a video that
        // can't come. The second check, five seconds later, makes sure that it came just once.
        EXPECT_EQ(a.got, (std::vector<bool>{false}));
        Seconds(5.0f);
        EXPECT_EQ(a.got, (std::vector<bool>{false}));
        // With unusable settings the advertising platform isn't even initialised, so nothing loads
        // or shows.
        EXPECT_FALSE(Provider::IsInitialized());
        EXPECT_FALSE(Provider::IsShowing());
        EXPECT_EQ(Provider::LoadsStarted(), 0);
        // An empty value is part of any text, so searching the log for it would prove nothing.
        if (!c.key.empty()) {
            EXPECT_EQ(LogCount(c.key), 0);
        }
        if (!c.unit.empty()) {
            EXPECT_EQ(LogCount(c.unit), 0);
        }
    }
}

TEST_F(RewardedAds, TheBadgeStaysHiddenWhileVideosWorkAndForAFreeHint) {
    StartServices();
    Platform::GameObject* button = Platform::GameObject::Create("Hint");
    Platform::GameObject* icon = Platform::GameObject::Create("Video");
    Platform::GameObject* badge = Platform::GameObject::Create("NotAvailable");
    // No canvas group is given here, unlike in the test above, so the state must also work with a
    // badge alone.
    auto* state = button->AddComponent<RewardedButtonState>();
    state->notAvailable = badge;
    // The badge depends on this object too: it appears when videos are unavailable and the video
    // icon is active.
    state->whenActive = icon;
    Frames(1);
    EXPECT_FALSE(badge->activeSelf());  // available
    CC_Ads* ads = CC_Ads::Current;
    Platform::GameObject::Destroy(&ads->gameObject());  // no services at all: not available
    Frames(2);
    EXPECT_TRUE(badge->activeSelf());
    // The services are still gone, so it is the hidden icon alone that takes the badge away.
    icon->SetActive(false);  // the hint is free
    Frames(1);
    EXPECT_FALSE(badge->activeSelf());
}

TEST_F(RewardedAds, ASecondFacadeOrModuleRemovesItselfAndTheFirstKeepsServing) {
    CC_Ads* first = StartServicesReady();
    CC_Interface* facade = CC_Interface::current;
    // The reference turns false once its object is destroyed, which lets the test ask about the
    // object after it has removed itself. A plain pointer would dangle there.
    Platform::Ref<Platform::GameObject> again = Platform::GameObject::Create("Services (2)");
    again->AddComponent<CC_Interface>();
    Frames(1);
    EXPECT_FALSE(again);
    Platform::Ref<Platform::GameObject> third = Platform::GameObject::Create("Services (3)");
    third->AddComponent<CC_Ads>();
    Frames(1);
    EXPECT_FALSE(third);
    EXPECT_EQ(CC_Ads::Current, first);
    EXPECT_EQ(CC_Interface::current, facade);
    // Still the single start-up load: neither extra component started one of its own before it
    // went.
    EXPECT_EQ(Provider::LoadsStarted(), 1);
    Answers a;
    CC_Interface::current->ShowRewardAds("Reward_PanelGameplay_Hint", 1, a.Callback());
    ASSERT_NO_FATAL_FAILURE(Watch(false));
    EXPECT_EQ(a.got, (std::vector<bool>{true}));
}

TEST_F(RewardedAds, TheModuleAndKeptObjectsSurviveASceneLoad) {
    // The scene holds the services, an object with the keeping component and a plain one, so the
    // next load shows which of them outlive a single-mode scene change.
    ASSERT_TRUE(Platform::SceneManager::LoadSceneFromText(
        R"({"name": "MainScene", "objects": [
             {"name": "Services", "components": [{"type": "CC_Interface", "fields": {"linkPush": ""}},
                                                 {"type": "CC_Ads"}]},
             {"name": "Keep", "components": [{"type": "CC_KeepObjects"}]},
             {"name": "Plain"}]})",
        "MainScene", Platform::LoadSceneMode::Single));
    Frames(1);
    ASSERT_NE(CC_Ads::Current, nullptr);
    // This replaces the scene one frame after the first, before the platform has initialised, so
    // the start-up has to carry on across the change.
    ASSERT_TRUE(Platform::SceneManager::LoadSceneFromText(R"({"name": "Other", "objects": []})", "Other",
                                                          Platform::LoadSceneMode::Single));
    Frames(2);
    EXPECT_NE(Platform::GameObject::Find("Keep"), nullptr);
    EXPECT_EQ(Platform::GameObject::Find("Plain"), nullptr);
    ASSERT_NE(CC_Ads::Current, nullptr);
    EXPECT_NE(Platform::GameObject::Find("Services"), nullptr);
    // Being alive isn't enough: the module must still finish its initialisation and load a video
    // in the new scene.
    Seconds(2.0f);
    EXPECT_TRUE(CC_Ads::Current->IsReady());
}

TEST_F(RewardedAds, TheKeyAndTheUnitIdNeverReachTheLog) {
    // The debugger, a failed load, its retry, a failed display and a finished video are all run
    // through, so that the log lines of each of these paths are searched.
    Platform::Prefs::SetInt("DebugMediation", 1);
    Provider::FailNextLoads(1);
    CC_Ads* ads = StartServices();
    // A load, the 2 s retry delay and a second load fit into this time.
    Seconds(6.0f);  // a failure, the retry and a load
    ASSERT_TRUE(ads->IsReady());
    Provider::FailNextShows(1);
    Answers a;
    CC_Interface::current->ShowRewardAds("Reward_PanelGameplay_Skip", 1, a.Callback());
    Seconds(2.0f);
    CC_Interface::current->ShowRewardAds("Reward_PanelGameplay_Skip", 1, a.Callback());
    ASSERT_NO_FATAL_FAILURE(Watch(false));
    // Guards the search below, which would pass without meaning on a nearly empty log.
    ASSERT_GT(logLines.size(), 5u);
    // No piece of either secret of six characters or more.
    for (const std::string& secret : {std::string(kKey), std::string(kUnit)})
        for (size_t at = 0; at + 6 <= secret.size(); ++at) {
            // A window of six characters slides along the secret, so a shortened or partly masked
            // form is found as well. A value of sixteen characters gives eleven windows, starting
            // at 0 to 10.
            SCOPED_TRACE(secret.substr(at, 6));
            EXPECT_EQ(LogCount(secret.substr(at, 6)), 0);
        }
}

TEST_F(RewardedAds, TheShippedSettingsEnableRewardedVideos) {
    Platform::Assets::SetRoot(LONGARM_ASSETS_DIR);
    Platform::Settings::Load();
    Platform::Assets::SetRoot("");
    // Key and unit are checked apart from the module, so a failure tells which of them is
    // unusable. The macro prints the expression and not the value.
    EXPECT_TRUE(Provider::IsValidSdkKey(Platform::Settings::GetString("adSdkKey", "")));
    EXPECT_TRUE(Provider::IsValidAdUnitId(Platform::Settings::GetString("rewardedUnitId", "")));
    EXPECT_TRUE(StartServices()->IsAvailable());
}

TEST_F(RewardedAds, ASettingsFileWithABadKeyOrBrokenJsonDisablesRewardedVideos) {
    // The process number in the name keeps test runs at the same time from sharing a settings
    // file.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("longarm_services_settings_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // In turn: an empty key, a number for a key, a list for a key, and a text that ends inside its
    // string, so the JSON can't be parsed.
    const char* files[] = {
        R"({"adSdkKey": "", "rewardedUnitId": "dabecbe2c5ff476e"})",
        R"({"adSdkKey": 12345, "rewardedUnitId": "dabecbe2c5ff476e"})",
        R"({"adSdkKey": ["x"], "rewardedUnitId": "dabecbe2c5ff476e"})",
        R"({"adSdkKey": "1dk09fKEn26j2IRp4qRVOL28K7ZtAD_-s_IIR490RRBi2JUqVqUDaeDAlVOkDjuCLVxhrc9XQYHnW5OF0bvbtO)",
    };
    for (const char* text : files) {
        SCOPED_TRACE(text);
        ResetWorld();
        // The temporary stream is destroyed at the end of this statement, which writes out and
        // closes the file before the settings are loaded from it.
        std::ofstream(dir / "settings.json") << text;
        Platform::Assets::SetRoot(dir.string() + "/");
        Platform::Settings::Load();
        Platform::Assets::SetRoot("");
        CC_Ads* ads = StartServices();
        Answers a;
        CC_Interface::current->ShowRewardAds("Reward_PanelGameplay_Hint", 1, a.Callback());
        // A working start-up has loaded a video well before three seconds, so no load by then
        // means that the module is disabled and not just slow.
        Seconds(3.0f);
        EXPECT_FALSE(ads->IsAvailable());
        EXPECT_EQ(a.got, (std::vector<bool>{false}));
        EXPECT_EQ(Provider::LoadsStarted(), 0);
    }
    std::filesystem::remove_all(dir);
}

TEST_F(RewardedAds, TheShippedPrefabsGiveTheServicesAndAButtonBadge) {
    // What the main scene holds: the services object, and a paid button with its badge and state.
    Platform::Settings::Set("adSdkKey", "");
    Platform::Assets::SetRoot(std::string(LONGARM_ASSETS_DIR) + "/");
    // The asset root must stay set during the load, because the templates are read from it. The
    // result is kept in a variable so that the root is cleared before a failed assertion can leave
    // the test.
    const bool loaded = Platform::SceneManager::LoadSceneFromText(
        R"({"name": "MainScene", "objects": [
             {"template": "prefabs/GameServices.json"},
             {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
               {"name": "Skip", "components": [
                  {"type": "RectTransform", "fields": {"sizeDelta": [200, 200]}}, {"type": "Image"},
                  {"type": "Button"}, {"type": "CanvasGroup"},
                  {"type": "RewardedButtonState", "fields": {"notAvailable": "./NotAvailable", "group": "."}}],
                "children": [{"template": "prefabs/RewardedBadge.json"}]}]}]})",
        "MainScene", Platform::LoadSceneMode::Single);
    Platform::Assets::SetRoot("");
    ASSERT_TRUE(loaded);
    Frames(2);
    ASSERT_NE(CC_Interface::current, nullptr);
    ASSERT_NE(CC_Ads::Current, nullptr);
    // The button's state refers to its badge by the path ./NotAvailable, so the template's top
    // object must have that name. Renaming it there breaks the link and this lookup.
    Platform::GameObject* badge = Platform::GameObject::Find("Canvas/Skip/NotAvailable");
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->activeSelf());
    EXPECT_EQ(badge->transform().Find("Label")->gameObject().GetComponent<Platform::Text>()->text,
              "Not available");
    // The state's group path is a single dot, the button's own object, so the button itself is
    // dimmed to half.
    EXPECT_FLOAT_EQ(Platform::GameObject::Find("Canvas/Skip")->GetComponent<Platform::CanvasGroup>()->alpha,
                    0.5f);
}
