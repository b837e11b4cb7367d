// The analytics module: dependency check answered on another thread, defaults, fetch then activate, the
// messaging lines, and what the rest of the game reads from it.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "TelemetryFixture.h"
#include "telemetry/Cloud_Analytics.h"
#include "ui/RemoteValues.h"

namespace TelemetryTest {
namespace {

using Assets::Larkspan::Script::Cloud_Analytics;
using Assets::Larkspan::Script::RemoteValues;

// Starts the analytics module on a game object with scripted HTTP answers and checks its flags,
// its log lines and the values passed on to RemoteValues. Settings and answers must be in place
// before StartAnalytics, because the module begins its work as soon as frames run. StartAnalytics
// waits for the threaded dependency answer and then gives the fetch and activation a few frames,
// so the tests can check final states directly.
class Analytics : public TelemetryFixture {
  protected:
    void TearDown() override {
        // The source behind RemoteValues is static and would stay for the next test, so it is
        // taken away before the base fixture is torn down.
        RemoteValues::SetSource(nullptr);
        TelemetryFixture::TearDown();
    }
    Cloud_Analytics* StartAnalytics() {
        // UnavailableOther doubles as "no answer yet". The wait ends when the status changes, when
        // the failure line is logged, or after 200 frames, so a lost answer makes the checks fail
        // instead of hanging the run.
        auto* c = Platform::GameObject::Create("CloudAnalytics")->AddComponent<Cloud_Analytics>();
        // The dependency answer comes from a thread; give it a moment per frame.
        for (int i = 0;
             i < 200 && c->dependencyStatus == Platform::CloudServices::DependencyStatus::UnavailableOther &&
             LogCount("Could not resolve") == 0;
             ++i) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The steps after the dependency answer need frames of their own before the flags are
        // final.
        Frames(4);
        return c;
    }
};

TEST_F(Analytics, AFetchedEventOf2point9Gives2AfterActivation) {
    Platform::Settings::Set("remoteValuesUrl", std::string(kRemote) + "/api/remote_values");
    // isForReview is sent as false because its default is true; a false afterwards proves that the
    // fetched values were activated.
    http.RespondOk(kRemote, R"({"eventInGame":2.9,"isForReview":false})");
    Cloud_Analytics* c = StartAnalytics();
    EXPECT_TRUE(c->isInit_cloud);
    EXPECT_TRUE(c->isRemoteConfigSetup);
    EXPECT_TRUE(c->isFetchCompleted);
    // The fraction is cut off, not rounded: 2.9 gives 2, where rounding would give 3.
    EXPECT_EQ(c->eventInGame, 2);
    EXPECT_FALSE(c->isForReview);
    EXPECT_TRUE(Platform::Analytics::CollectionEnabled());
    EXPECT_EQ(RemoteValues::Current().eventInGame, 2);
    EXPECT_EQ(LogCount("RemoteConfig configured and ready!"), 1);
    EXPECT_EQ(LogCount("Fetch completed successfully!"), 1);
    EXPECT_EQ(LogCount("Remote data loaded and ready (last fetch time {0})."), 1);
    EXPECT_EQ(LogCount("a registration token has arrived"), 1);
}

TEST_F(Analytics, AFailedFetchKeepsTheFieldsAndTheDefaultsServeAfterIt) {
    http.RespondFailure(kRemote, Platform::HttpResponse::Failure::Timeout);
    Platform::Settings::Set("remoteValuesUrl", std::string(kRemote) + "/api/remote_values");
    Cloud_Analytics* c = StartAnalytics();
    // A failed fetch does not undo the start: the services count as initialised and only
    // isFetchCompleted stays false.
    EXPECT_TRUE(c->isInit_cloud);
    EXPECT_FALSE(c->isFetchCompleted);
    EXPECT_EQ(LogCount("Fetch encountered an error."), 1);
    EXPECT_EQ(LogCount("Fetch failed for unknown reason"), 1);
    // After a failure the installed defaults are read: "isForReview" true, "eventInGame" 0.
    EXPECT_TRUE(c->isForReview);
    EXPECT_EQ(c->eventInGame, 0);
}

TEST_F(Analytics, WithTheServiceDisabledNothingStarts) {
    // Must precede StartAnalytics, which triggers the dependency check.
    Platform::Settings::Set("cloudServicesEnabled", "false");
    Cloud_Analytics* c = StartAnalytics();
    EXPECT_FALSE(c->isInit_cloud);
    EXPECT_FALSE(c->isRemoteConfigSetup);
    EXPECT_FALSE(Platform::Analytics::CollectionEnabled());
    EXPECT_EQ(LogCount("Could not resolve all dependencies: UnavailableDisabled"), 1);
    // The module stops at the dependency answer, before any fetch is sent.
    EXPECT_EQ(http.sent().size(), 0u);
}

TEST_F(Analytics, AMessageIsOnlyLoggedLineByLine) {
    StartAnalytics();
    Platform::CloudServices::Message m;
    m.hasNotification = true;
    m.title = "Hi";
    m.body = "New levels";
    m.from = "studio";
    m.data = {{"k", "v"}};
    // Delivered after the start, when the module is already listening.
    Platform::CloudServices::DeliverMessage(m);
    EXPECT_EQ(LogCount("Received a new message"), 1);
    EXPECT_EQ(LogCount("title: Hi"), 1);
    EXPECT_EQ(LogCount("body: New levels"), 1);
    EXPECT_EQ(LogCount("from: studio"), 1);
    // The message carries no link, so that line is left out instead of being logged with nothing
    // after it.
    EXPECT_EQ(LogCount("link: "), 0);
    EXPECT_EQ(LogCount("  k: v"), 1);
}

}  // namespace
}  // namespace TelemetryTest
