/*
 * Brings up the cloud services in steps: dependency check, analytics collection, default remote
 * values, fetch, then messaging. Start asks for the check and Update polls a shared slot for the
 * answer, so the rest of the start-up begins on the main thread. Fetched values end up in
 * eventInGame and isForReview through GetCloudConfig. The instance in `current` does this work
 * once, and callbacks that use the object test its life flag first.
 */
#include "telemetry/Cloud_Analytics.h"

#include <cmath>
#include <exception>
#include <memory>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/services/Analytics.h"
#include "telemetry/RemoteValuesSource.h"

namespace Assets::Larkspan::Script {

LONGARM_COMPONENT(Cloud_Analytics)

using Platform::CloudServices;

void Cloud_Analytics::Awake() {
    if (current && current != this && current->IsAlive()) {
        Platform::GameObject::Destroy(&gameObject());
        return;
    }
    current = this;
    ZephNetWork::InstallRemoteValuesSource();
}

void Cloud_Analytics::Start() {
    // A duplicate rejected in Awake may still get here before its object is gone; this keeps it
    // from asking for a second check.
    if (current != this) return;
    waiting_ = true;
    // On the service's thread the answer is only put into a slot shared with this object (it may come after
    // the object is gone); Update takes it on the main thread.
    CloudServices::CheckAndFixDependenciesAsync([slot = answer_](CloudServices::DependencyStatus status) {
        std::lock_guard<std::mutex> lock(slot->mutex);
        slot->status = status;
    });
}

void Cloud_Analytics::Update() {
    if (!waiting_) return;
    std::optional<CloudServices::DependencyStatus> status;
    {
        std::lock_guard<std::mutex> lock(answer_->mutex);
        // Swapping with an empty optional takes the answer and clears the slot in one step. The
        // lock ends with this block, so OnDependencies runs without holding it.
        status.swap(answer_->status);
    }
    if (!status) return;
    waiting_ = false;
    OnDependencies(*status);
}

void Cloud_Analytics::OnDependencies(CloudServices::DependencyStatus status) {
    dependencyStatus = status;
    // Any other status ends the start-up here: isInit_cloud is not set, nothing is fetched, and
    // there is no retry.
    if (status != CloudServices::DependencyStatus::Available) {
        Platform::Log::Error(std::string("Could not resolve all dependencies: ") +
                             CloudServices::StatusName(status));
        return;
    }
    // Collection is switched on before isInit_cloud is raised, so whoever sees the flag set can
    // already log events.
    Platform::Analytics::SetCollectionEnabled(true);
    isInit_cloud = true;
    Initialise();
}

void Cloud_Analytics::Initialise() {
    // The callback can come after this component is destroyed, so it holds only a weak pointer to
    // the life flag. An expired pointer or a false flag both mean that `this` must not be touched.
    std::weak_ptr<bool> alive = LifeFlag();
    // The key names must match those read in GetCloudConfig.
    CloudServices::SetDefaultsAsync({{"isForReview", true}, {"eventInGame", 0.0}}, [this, alive] {
        if (auto flag = alive.lock(); !flag || !*flag) return;
        Platform::Log::Info("RemoteConfig configured and ready!");
        isRemoteConfigSetup = true;
    });
    // Does not wait for the defaults to be confirmed, so isRemoteConfigSetup and isFetchCompleted
    // may be set in either order; code that needs both must test both.
    FetchDataAsync();
    try {
        CloudServices::SetTokenRegistrationOnInitEnabled(true);
        // The handlers capture nothing and so need no life flag. Their ids are kept for OnDestroy;
        // if a later step throws, the id already stored is still removed there.
        messageHandler_ = CloudServices::AddMessageReceived([](const CloudServices::Message& m) {
            Platform::Log::Info("Received a new message");
            if (m.hasNotification) {
                Platform::Log::Info("title: " + m.title);
                Platform::Log::Info("body: " + m.body);
            }
            if (!m.from.empty()) Platform::Log::Info("from: " + m.from);
            if (!m.link.empty()) Platform::Log::Info("link: " + m.link);
            if (!m.data.empty()) {
                Platform::Log::Info("data:");
                for (const auto& [key, value] : m.data) Platform::Log::Info("  " + key + ": " + value);
            }
        });
        // The token is a credential of the messaging service: its arrival is logged, never the token.
        tokenHandler_ = CloudServices::AddTokenReceived(
            [](const std::string&) { Platform::Log::Info("Messaging: a registration token has arrived"); });
        Platform::Log::Info("Messaging is ready");
    } catch (const std::exception&) {
        Platform::Log::Info("Messaging: the registration token cannot be had");
    }
}

void Cloud_Analytics::FetchDataAsync() {
    Platform::Log::Info("Fetching data...");
    std::weak_ptr<bool> alive = LifeFlag();
    CloudServices::FetchAsync(0.0, [this, alive](CloudServices::FetchOutcome outcome) {
        if (auto flag = alive.lock(); !flag || !*flag) return;
        OnFetched(outcome);
    });
}

void Cloud_Analytics::OnFetched(CloudServices::FetchOutcome outcome) {
    if (outcome == CloudServices::FetchOutcome::Canceled) {
        Platform::Log::Info("Fetch canceled.");
    } else if (outcome == CloudServices::FetchOutcome::Faulted) {
        Platform::Log::Info("Fetch encountered an error.");
    } else {
        GetCloudConfig();
        isFetchCompleted = true;
        Platform::Log::Info("Fetch completed successfully!");
    }
    // The outcome above concerns this one call; what happens next depends on the service's own
    // record of its last fetch, and is decided even after a cancelled or failed call.
    const CloudServices::FetchInfo info = CloudServices::Info();
    switch (info.status) {
        case CloudServices::LastFetchStatus::Success: {
            std::weak_ptr<bool> alive = LifeFlag();
            CloudServices::ActivateAsync([this, alive](bool) {
                if (auto flag = alive.lock(); !flag || !*flag) return;
                // Reads the values a second time, because the read above took place before
                // activation. The activation result is ignored, so this read happens either way.
                GetCloudConfig();
                Platform::Log::Info("Remote data loaded and ready (last fetch time {0}).");
            });
            break;
        }
        case CloudServices::LastFetchStatus::Pending:
            Platform::Log::Info("Latest Fetch call still pending.");
            GetCloudConfig();
            break;
        case CloudServices::LastFetchStatus::Failure:
            if (info.reason == CloudServices::FetchFailureReason::Throttled)
                Platform::Log::Info("Fetch throttled until " + info.throttledEndTime);
            else if (info.reason == CloudServices::FetchFailureReason::Error)
                Platform::Log::Info("Fetch failed for unknown reason");
            GetCloudConfig();
            break;
    }
}

void Cloud_Analytics::GetCloudConfig() {
    const double event = CloudServices::GetDouble("eventInGame");
    // Converting a double outside int's range is undefined, so NaN, infinities and magnitudes from
    // 2.0e9 up become 0, a limit just under int's maximum of 2,147,483,647. Fractions are cut
    // towards zero: 3.9 gives 3 and -3.9 gives -3.
    eventInGame = std::isfinite(event) && std::fabs(event) < 2.0e9 ? static_cast<int>(std::trunc(event)) : 0;
    isForReview = CloudServices::GetBool("isForReview");
}

void Cloud_Analytics::OnDestroy() {
    if (tokenHandler_) CloudServices::RemoveHandler(tokenHandler_);
    if (messageHandler_) CloudServices::RemoveHandler(messageHandler_);
    tokenHandler_ = messageHandler_ = 0;
    // Only the registered instance clears the pointer; a duplicate destroyed by Awake must leave
    // the first one's registration in place.
    if (current == this) current = nullptr;
}

}  // namespace Assets::Larkspan::Script
