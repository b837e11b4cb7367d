#pragma once
// The game-services facade: screens ask it, and no advertising or analytics component directly, for
// rewarded videos, analytics events and the store and community pages. It holds no game state.

#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace Assets::Larkspan::Script {

class CC_Interface : public Platform::Component {
  public:
    static inline CC_Interface* current = nullptr;

    std::string linkPush;  // address OnOpenGamePush opens; scene value, may stay empty

    // Registers as current; a second facade destroys its object at once.
    void Awake() override;
    void OnDestroy() override;
    void Fields(Platform::FieldVisitor& f) override { f("linkPush", linkPush); }

    // Shows a rewarded video for placement `where` at 1-based level `level`, then sends the advertising
    // record. `callback(true)` once a video that earned its reward has closed; `callback(false)` when it
    // closed without the reward, or at once when no video is ready (also when rewarded videos are not
    // available or there is no advertising module).
    void ShowRewardAds(const std::string& where, int level, std::function<void(bool)> callback);
    // Rewarded videos can be had this run (the settings name a well-formed key and unit); false shows as
    // "not available" on the buttons that ask for them.
    bool RewardedVideosAvailable() const;

    // An analytics event without parameters, dropped until the analytics service has initialised.
    void LogEvent(const std::string& eventName);
    // Counts a started rewarded video ("ShowRVCount"); the first three send "reward_show_<n>" and the
    // attribution event "af_rv_<n>". Called by the advertising module only.
    void LogReward();

    // Outside pages, opened through the platform's allow-list of address schemes (ServiceAddresses).
    // "RATE IN GOOGLE PLAY" and "package<application id>" lines, then the game's store page.
    void RateInApp();
    void ShowReviewInApp();  // as RateInApp
    void OpenUpdate();       // the game's store page
    void OpenMoreGame();     // the maker's developer page
    // The group in the social network's app, and also its web page when the scene clock has not moved by
    // more than a second meanwhile (it has not when the app link returns at once, as it does here).
    void JoinGroup();
    // Opens `linkPush` when it is not empty.
    void OnOpenGamePush();
};

}  // namespace Assets::Larkspan::Script
