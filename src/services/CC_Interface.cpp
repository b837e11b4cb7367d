#include "services/CC_Interface.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "services/CC_Ads.h"
#include "services/ServicesTelemetry.h"

namespace Assets::Larkspan::Script {

LONGARM_COMPONENT(CC_Interface)

namespace {
constexpr const char* kShowCountKey = "ShowRVCount";
}

void CC_Interface::Awake() {
    if (current && current != this) {
        Platform::GameObject::Destroy(&gameObject());
        return;
    }
    current = this;
}

void CC_Interface::OnDestroy() {
    if (current == this) current = nullptr;
}

void CC_Interface::ShowRewardAds(const std::string& where, int level, std::function<void(bool)> callback) {
    if (CC_Ads* ads = CC_Ads::Current) {
        ads->ShowRewardedAd(std::move(callback));
    } else {
        Platform::Log::Info("Show Reward Ads : False");
        if (callback) callback(false);
    }
    ServicesTelemetry::Current().LogRewardedAdRecord(where, level);
}

bool CC_Interface::RewardedVideosAvailable() const {
    return CC_Ads::Current && CC_Ads::Current->IsAvailable();
}

void CC_Interface::LogEvent(const std::string& eventName) {
    ServicesTelemetry& telemetry = ServicesTelemetry::Current();
    if (telemetry.AnalyticsReady()) telemetry.LogAnalyticsEvent(eventName, {});
}

void CC_Interface::LogReward() {
    const int n = Platform::Prefs::GetInt(kShowCountKey, 0) + 1;
    Platform::Prefs::SetInt(kShowCountKey, n);
    Platform::Log::Info("Show " + std::to_string(n));
    if (n >= 1 && n <= 3) {
        LogEvent("reward_show_" + std::to_string(n));
        ServicesTelemetry::Current().SendAttributionEvent("af_rv_" + std::to_string(n));
    }
}

}  // namespace Assets::Larkspan::Script
