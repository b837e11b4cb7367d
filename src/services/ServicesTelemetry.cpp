/*
 * Routes analytics, advertising and attribution calls to the installed implementation, or to a
 * default that forwards them to the platform services and LogManager.
 */
#include "services/ServicesTelemetry.h"

#include "platform/services/Attribution.h"
#include "telemetry/LogManager.h"

namespace Assets::Larkspan::Script {
namespace {

class StandInTelemetry : public ServicesTelemetry {
  public:
    bool AnalyticsReady() override { return Platform::Analytics::CollectionEnabled(); }
    void LogAnalyticsEvent(const std::string& name,
                           const std::vector<Platform::Analytics::Parameter>& parameters) override {
        Platform::Analytics::LogEvent(name, parameters);
    }
    void LogRewardedAdRecord(const std::string& adWhere, int level) override {
        LogManager::LogAds(ZephNetWork::AdsType::RewardedVideo, adWhere, level);
    }
    void SendAttributionEvent(const std::string& name) override { Platform::Attribution::TrackEvent(name); }
};

StandInTelemetry standIn;
ServicesTelemetry* installed = nullptr;

}  // namespace

ServicesTelemetry& ServicesTelemetry::Current() {
    // The choice is made at each call, so a reference kept across Install still leads to the
    // earlier object; callers should ask Current() anew each time.
    return installed ? *installed : standIn;
}

void ServicesTelemetry::Install(ServicesTelemetry* telemetry) {
    installed = telemetry;
}

}  // namespace Assets::Larkspan::Script
