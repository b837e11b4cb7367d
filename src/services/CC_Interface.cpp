/*
 * Gives the game one entry point to rewarded videos, event logging and external pages. The first
 * instance to awake becomes current, and later ones destroy their own object. Video requests pass
 * to CC_Ads when it exists, events go to ServicesTelemetry, and page requests take their address
 * from ServiceAddresses or, for a push, from linkPush.
 */
#include "services/CC_Interface.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/device/DeviceInfo.h"
#include "platform/device/ExternalUrl.h"
#include "platform/gui/ActionRegistry.h"
#include "platform/prefs/Prefs.h"
#include "services/CC_Ads.h"
#include "services/ServiceAddresses.h"
#include "services/ServicesTelemetry.h"

namespace Assets::Larkspan::Script {

LONGARM_COMPONENT(CC_Interface)
LONGARM_ACTION(CC_Interface, RateInApp)
LONGARM_ACTION(CC_Interface, ShowReviewInApp)
LONGARM_ACTION(CC_Interface, OpenUpdate)
LONGARM_ACTION(CC_Interface, OpenMoreGame)
LONGARM_ACTION(CC_Interface, JoinGroup)
LONGARM_ACTION(CC_Interface, OnOpenGamePush)

namespace {
constexpr const char* kShowCountKey = "ShowRVCount";

// An address the builder could not make has been logged there already.
void Open(const std::string& address) {
    // An empty address opens nothing.
    if (!address.empty()) Platform::ExternalUrl::Open(address);
}
}  // namespace

void CC_Interface::Awake() {
    if (current && current != this) {
        Platform::GameObject::Destroy(&gameObject());
        // Returning here leaves current pointing at the first instance.
        return;
    }
    current = this;
}

void CC_Interface::OnDestroy() {
    // A destroyed duplicate must not clear the registration of the instance still in use.
    if (current == this) current = nullptr;
}

void CC_Interface::ShowRewardAds(const std::string& where, int level, std::function<void(bool)> callback) {
    if (CC_Ads* ads = CC_Ads::Current) {
        // The callback is moved away here and must not be used afterwards in this method.
        ads->ShowRewardedAd(std::move(callback));
    } else {
        Platform::Log::Debug("Show Reward Ads : False");
        // Without an ad module the requester still gets its answer, at once and as false.
        if (callback) callback(false);
    }
    // The request is recorded whether or not a video could be shown. A callback answered at once
    // has already run by then.
    ServicesTelemetry::Current().LogRewardedAdRecord(where, level);
}

bool CC_Interface::RewardedVideosAvailable() const {
    return CC_Ads::Current && CC_Ads::Current->IsAvailable();
}

void CC_Interface::LogEvent(const std::string& eventName) {
    ServicesTelemetry& telemetry = ServicesTelemetry::Current();
    // An event logged before analytics is ready is dropped here, not queued.
    if (telemetry.AnalyticsReady()) telemetry.LogAnalyticsEvent(eventName, {});
}

void CC_Interface::LogReward() {
    // The count is kept in the preferences, so it goes on from the stored value; a missing key
    // counts as 0.
    const int n = Platform::Prefs::GetInt(kShowCountKey, 0) + 1;
    Platform::Prefs::SetInt(kShowCountKey, n);
    Platform::Log::Debug("Show " + std::to_string(n));
    // Only the first three counts are reported. A stored 2 becomes 3 and sends reward_show_3 and
    // af_rv_3; the next call stores 4 and sends nothing.
    if (n >= 1 && n <= 3) {
        LogEvent("reward_show_" + std::to_string(n));
        ServicesTelemetry::Current().SendAttributionEvent("af_rv_" + std::to_string(n));
    }
}

void CC_Interface::RateInApp() {
    Platform::Log::Debug("RATE IN GOOGLE PLAY");
    Platform::Log::Debug("package" + Platform::DeviceInfo::ApplicationId());
    Open(ServiceAddresses::StorePage());
}

void CC_Interface::ShowReviewInApp() {
    // Takes the same route as RateInApp, so it too opens the store page.
    RateInApp();
}

void CC_Interface::OpenUpdate() {
    Open(ServiceAddresses::StorePage());
}

void CC_Interface::OpenMoreGame() {
    Open(ServiceAddresses::DeveloperPage());
}

void CC_Interface::JoinGroup() {
    // Both readings are of the same clock, so the game clock's difference is the scene clock's.
    const double t = Platform::Time::time;
    Open(ServiceAddresses::GroupAppLink());
    // A difference of exactly 1.0 still opens the web page; a larger one does not.
    if (Platform::Time::time - t <= 1.0) Open(ServiceAddresses::GroupWebPage());
}

void CC_Interface::OnOpenGamePush() {
    // With no link set, the action does nothing.
    if (!linkPush.empty()) Platform::ExternalUrl::Open(linkPush);
}

}  // namespace Assets::Larkspan::Script
