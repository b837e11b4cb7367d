#pragma once
// Starts the analytics, messaging and remote-values service: tells the game when analytics may be used
// (isInit_cloud) and reads the remote keys "eventInGame" and "isForReview". Push messages are only logged.

#include <memory>
#include <mutex>
#include <optional>

#include "platform/core/Component.h"
#include "platform/services/CloudServices.h"

namespace Assets::Larkspan::Script {

class Cloud_Analytics : public Platform::Component {
  public:
    static inline Cloud_Analytics* current = nullptr;

    bool isInit_cloud = false;
    bool isRemoteConfigSetup = false;
    Platform::CloudServices::DependencyStatus dependencyStatus =
        Platform::CloudServices::DependencyStatus::UnavailableOther;
    bool isForReview = false;
    int eventInGame = 0;
    bool isFetchCompleted = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void FetchDataAsync();
    // eventInGame := "eventInGame" as a double, fraction dropped; isForReview := "isForReview".
    void GetCloudConfig();

  private:
    void OnDependencies(Platform::CloudServices::DependencyStatus status);
    void Initialise();
    void OnFetched(Platform::CloudServices::FetchOutcome outcome);

    // The dependency answer comes on the service's thread; Update takes it on the main thread.
    struct AnswerSlot {
        std::mutex mutex;
        std::optional<Platform::CloudServices::DependencyStatus> status;
    };
    std::shared_ptr<AnswerSlot> answer_ = std::make_shared<AnswerSlot>();
    bool waiting_ = false;
    int tokenHandler_ = 0;
    int messageHandler_ = 0;
};

}  // namespace Assets::Larkspan::Script
