#pragma once
// What the services facade and the advertising module need from analytics, telemetry and attribution; the
// telemetry module installs its own, and until then the platform's stand-in services answer.

#include <string>
#include <vector>

#include "platform/services/Analytics.h"

namespace Assets::Larkspan::Script {

class ServicesTelemetry {
  public:
    virtual ~ServicesTelemetry() = default;

    // The analytics service has finished initialising (`isInit_cloud` of the analytics module); events
    // asked for before are dropped by the callers.
    virtual bool AnalyticsReady() = 0;
    virtual void LogAnalyticsEvent(const std::string& name,
                                   const std::vector<Platform::Analytics::Parameter>& parameters) = 0;
    // The advertising record of one rewarded-video request, shown or not (LogAds(RewardedVideo, ...)).
    virtual void LogRewardedAdRecord(const std::string& adWhere, int level) = 0;
    // An in-app event of the install-attribution SDK, with no values.
    virtual void SendAttributionEvent(const std::string& name) = 0;

    // The installed one (never null): by default the stand-ins (analytics ready while its collection is on)
    // and the logging service's advertising record.
    static ServicesTelemetry& Current();
    // Installs `telemetry` (not owned; nullptr restores the default). Uninstall before destroying it.
    static void Install(ServicesTelemetry* telemetry);
};

}  // namespace Assets::Larkspan::Script
