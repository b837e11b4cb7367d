#pragma once
// The advertising module: starts the ad-mediation platform, keeps one rewarded video loaded, shows it for
// the facade and calls the requester back with whether the reward was earned; reports impression revenue.

#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/services/RewardedVideoProvider.h"

namespace Assets::Larkspan::Script {

class CC_Ads : public Platform::Component {
  public:
    using AdInfo = Platform::RewardedVideoProvider::AdInfo;
    using ErrorInfo = Platform::RewardedVideoProvider::ErrorInfo;
    using Reward = Platform::RewardedVideoProvider::Reward;

    static inline CC_Ads* Current = nullptr;

    // The rewarded unit at the mediation platform: the setting "rewardedUnitId", 16 lower-case hex digits.
    std::string RewardAdUnitId;
    int retryAttemptReward = 0;                          // consecutive failed loads
    bool isWatchedVideo = false;                         // the video now showing has earned its reward
    std::function<void(bool)> RewardedCompleteCallback;  // told when the video now showing closes

    // Registers as Current (a second module destroys its object), keeps its object across scene loads,
    // reads the SDK key ("adSdkKey") and unit id from the settings and starts the platform. A key or unit id
    // that is missing or malformed disables rewarded videos for the run (see IsAvailable).
    void Awake() override;
    void OnDestroy() override;

    // Shows the loaded video, or answers callback(false) at once when none is ready.
    void ShowRewardedAd(std::function<void(bool)> callback);
    void LoadRewardedAd();
    // Subscribes the rewarded handlers, then loads.
    void InitializeRewardedAds();

    // False when the settings disabled rewarded videos: every request answers false at once.
    bool IsAvailable() const { return available_; }
    // A loaded video waits to be shown.
    bool IsReady() const;
    // Seconds before the next load after `failures` consecutive failures: 2^min(6, failures).
    static float RetryDelaySeconds(int failures);

    void OnRewardedAdLoadedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnRewardedAdLoadFailedEvent(const std::string& adUnitId, const ErrorInfo& errorInfo);
    void OnRewardedAdDisplayedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnRewardedAdClickedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const Reward& reward,
                                         const AdInfo& adInfo);
    void OnRewardedAdHiddenEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const ErrorInfo& errorInfo,
                                          const AdInfo& adInfo);
    void OnAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& adInfo);

  private:
    void OnSdkInitialized();
    void Unsubscribe();

    bool available_ = false;
    int initHandler_ = 0;
    int handlers_[8] = {};
};

}  // namespace Assets::Larkspan::Script
