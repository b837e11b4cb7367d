/*
 * Runs rewarded videos through the platform's provider, from start-up to the answer given to the
 * requester. Awake checks the settings and starts the SDK; once that is initialized, the ad
 * handlers are subscribed and the first video is loaded. While a video shows, the reward event
 * only sets isWatchedVideo, and the hidden event passes that flag to the stored callback and loads
 * the next video. A failed load is retried after a growing delay. The provider's events are static
 * and the handlers capture this object, so OnDestroy has to remove them.
 */
#include "services/CC_Ads.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/prefs/Prefs.h"
#include "progress/ActionHelper.h"
#include "services/CC_Interface.h"
#include "services/ServicesTelemetry.h"

namespace Assets::Larkspan::Script {

LONGARM_COMPONENT(CC_Ads)

namespace {
using Provider = Platform::RewardedVideoProvider;
using Platform::Log::Info;

// Stream formatting keeps six significant digits, so a small revenue such as 0.00123456789 reads
// 0.00123457, where std::to_string would give 0.001235.
std::string Number(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}
}  // namespace

void CC_Ads::Awake() {
    // A duplicate leaves before it subscribes to anything, and OnDestroy then skips it because it
    // is not Current.
    if (Current && Current != this) {
        Platform::GameObject::Destroy(&gameObject());
        return;
    }
    Current = this;
    Platform::GameObject::DontDestroyOnLoad(&gameObject());

    RewardAdUnitId = Platform::Settings::GetString("rewardedUnitId", "");
    const std::string key = Platform::Settings::GetString("adSdkKey", "");
    // Returning here leaves available_ false, so IsReady stays false and LoadRewardedAd does
    // nothing.
    if (!Provider::IsValidSdkKey(key) || !Provider::IsValidAdUnitId(RewardAdUnitId)) {
        Platform::Log::Warn(std::string("Rewarded videos are not available: the setting '") +
                            (Provider::IsValidSdkKey(key) ? "rewardedUnitId" : "adSdkKey") +
                            "' is missing or malformed");
        return;
    }
    available_ = true;
    // Subscribed before InitializeSdk is called, so an event raised during that call is not
    // missed.
    initHandler_ = Provider::OnSdkInitializedEvent.Add([this] { OnSdkInitialized(); });
    Provider::SetSdkKey(key);
    // If the SDK is already running, its initialized event may have passed before the handler was
    // added, so the handler is called directly.
    if (!Provider::InitializeSdk() && Provider::IsInitialized()) OnSdkInitialized();  // started before us
}

void CC_Ads::OnDestroy() {
    if (Current != this) return;
    Current = nullptr;
    Unsubscribe();
}

void CC_Ads::OnSdkInitialized() {
    // The handler is meant to run once. Removing it keeps a repeated event from starting the
    // set-up again.
    Provider::OnSdkInitializedEvent.Remove(initHandler_);
    initHandler_ = 0;
    InitializeRewardedAds();
    if (Platform::Prefs::GetInt("DebugMediation", 0) == 1) Provider::ShowMediationDebugger();
}

void CC_Ads::InitializeRewardedAds() {
    // A non-zero first token means the handlers are already in place. Without this test a second
    // call would subscribe them twice and each event would be handled twice; as it is, a second
    // call only loads.
    if (handlers_[0] == 0) {
        handlers_[0] = Provider::OnAdLoadedEvent.Add(
            [this](const std::string& u, const AdInfo& i) { OnRewardedAdLoadedEvent(u, i); });
        handlers_[1] = Provider::OnAdLoadFailedEvent.Add(
            [this](const std::string& u, const ErrorInfo& e) { OnRewardedAdLoadFailedEvent(u, e); });
        handlers_[2] = Provider::OnAdDisplayedEvent.Add(
            [this](const std::string& u, const AdInfo& i) { OnRewardedAdDisplayedEvent(u, i); });
        handlers_[3] = Provider::OnAdClickedEvent.Add(
            [this](const std::string& u, const AdInfo& i) { OnRewardedAdClickedEvent(u, i); });
        handlers_[4] = Provider::OnAdReceivedRewardEvent.Add(
            [this](const std::string& u, const Reward& r, const AdInfo& i) {
                OnRewardedAdReceivedRewardEvent(u, r, i);
            });
        handlers_[5] = Provider::OnAdHiddenEvent.Add(
            [this](const std::string& u, const AdInfo& i) { OnRewardedAdHiddenEvent(u, i); });
        handlers_[6] = Provider::OnAdDisplayFailedEvent.Add(
            [this](const std::string& u, const ErrorInfo& e, const AdInfo& i) {
                OnRewardedAdFailedToDisplayEvent(u, e, i);
            });
        handlers_[7] = Provider::OnAdRevenuePaidEvent.Add(
            [this](const std::string& u, const AdInfo& i) { OnAdRevenuePaidEvent(u, i); });
    }
    LoadRewardedAd();
}

// Setting the tokens back to 0 also lets InitializeRewardedAds subscribe again.
void CC_Ads::Unsubscribe() {
    Provider::OnSdkInitializedEvent.Remove(initHandler_);
    Provider::OnAdLoadedEvent.Remove(handlers_[0]);
    Provider::OnAdLoadFailedEvent.Remove(handlers_[1]);
    Provider::OnAdDisplayedEvent.Remove(handlers_[2]);
    Provider::OnAdClickedEvent.Remove(handlers_[3]);
    Provider::OnAdReceivedRewardEvent.Remove(handlers_[4]);
    Provider::OnAdHiddenEvent.Remove(handlers_[5]);
    Provider::OnAdDisplayFailedEvent.Remove(handlers_[6]);
    Provider::OnAdRevenuePaidEvent.Remove(handlers_[7]);
    initHandler_ = 0;
    std::fill(std::begin(handlers_), std::end(handlers_), 0);
}

bool CC_Ads::IsReady() const {
    return available_ && Provider::IsRewardedAdReady(RewardAdUnitId);
}

float CC_Ads::RetryDelaySeconds(int failures) {
    // One failure gives 2 s, three give 8 s, and six or more give 64 s. The clamp also turns a
    // negative count into 1 s.
    return std::ldexp(1.0f, std::clamp(failures, 0, 6));
}

void CC_Ads::ShowRewardedAd(std::function<void(bool)> callback) {
    if (IsReady()) {
        Provider::ShowRewardedAd(RewardAdUnitId);
        isWatchedVideo = false;
        if (callback) RewardedCompleteCallback = std::move(callback);
        // Counted here, past the readiness test, so requests turned away for lack of a video do
        // not add to the show count.
        if (CC_Interface::current) CC_Interface::current->LogReward();
        return;
    }
    Info("Show Reward Ads : False");
    // The answer comes before this method returns, so the caller must be ready for its callback to
    // run inside the call.
    if (callback) callback(false);
}

void CC_Ads::LoadRewardedAd() {
    if (available_) Provider::LoadRewardedAd(RewardAdUnitId);
}

void CC_Ads::OnRewardedAdLoadedEvent(const std::string&, const AdInfo&) {
    // The next failure after a successful load starts again from the shortest delay.
    retryAttemptReward = 0;
}

void CC_Ads::OnRewardedAdLoadFailedEvent(const std::string&, const ErrorInfo& errorInfo) {
    // Raised before the delay is computed, so the first retry waits 2 s and not 1 s.
    ++retryAttemptReward;
    const float delay = RetryDelaySeconds(retryAttemptReward);
    Info(std::string("Rewarded video failed to load (") + Provider::ErrorCodeName(errorInfo.code) +
         "); next load in " + Number(delay) + " s");
    StartRoutine(ActionHelper::StartAction([this] { LoadRewardedAd(); }, delay, false));
}

void CC_Ads::OnRewardedAdDisplayedEvent(const std::string&, const AdInfo&) {}

void CC_Ads::OnRewardedAdClickedEvent(const std::string&, const AdInfo&) {}

// The requester is not told yet; the flag waits for the video to close.
void CC_Ads::OnRewardedAdReceivedRewardEvent(const std::string&, const Reward&, const AdInfo&) {
    isWatchedVideo = true;
    Info("Rewarded video: reward received");
}

void CC_Ads::OnRewardedAdHiddenEvent(const std::string&, const AdInfo&) {
    if (RewardedCompleteCallback) {
        // The callback may request another video, which assigns RewardedCompleteCallback. Running
        // a copy keeps the function alive until it returns.
        std::function<void(bool)> callback = RewardedCompleteCallback;  // it may replace itself
        callback(isWatchedVideo);
    }
    LoadRewardedAd();
}

void CC_Ads::OnRewardedAdFailedToDisplayEvent(const std::string&, const ErrorInfo& errorInfo, const AdInfo&) {
    Info(std::string("Rewarded video failed to display: ") + Provider::ErrorCodeName(errorInfo.code) + " " +
         errorInfo.message);
    // Loads again at once; the retry count and its delay apply to failed loads, not to failed
    // displays.
    LoadRewardedAd();
}

// Sends one set of parameters under two event names. When analytics is not ready, the log line is
// skipped as well as the events.
void CC_Ads::OnAdRevenuePaidEvent(const std::string&, const AdInfo& adInfo) {
    ServicesTelemetry& telemetry = ServicesTelemetry::Current();
    if (!telemetry.AnalyticsReady()) return;
    const std::vector<Platform::Analytics::Parameter> parameters = {
        {"ad_platform", std::string(Provider::PlatformName())},
        {"ad_source", adInfo.networkName},
        {"ad_unit_name", adInfo.adUnitIdentifier},
        {"ad_format", adInfo.adFormat},
        {"value", adInfo.revenue},
        {"currency", std::string("USD")},
    };
    telemetry.LogAnalyticsEvent("ad_impression", parameters);
    telemetry.LogAnalyticsEvent("ad_impression_mediation", parameters);
    // The unit id is a setting kept out of the log: its masked form stands in for it.
    Info("SEND EVENT AD IMPRESSION: Network" + adInfo.networkName + "---AdID" +
         Provider::Masked(adInfo.adUnitIdentifier) + "---Format: " + adInfo.adFormat +
         "----Rev: " + Number(adInfo.revenue));
}

}  // namespace Assets::Larkspan::Script
