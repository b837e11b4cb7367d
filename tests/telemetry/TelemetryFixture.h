// A headless engine with a scripted HTTP client, a fresh preference store and a log capture, for the
// telemetry sender, the remote configuration, the analytics module and the cross-promotion service.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Settings.h"
#include "platform/net/FakeHttpClient.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/Analytics.h"
#include "platform/services/CloudServices.h"
#include "telemetry/NetManager.h"
#include "telemetry/RemoteConfig.h"

namespace TelemetryTest {

inline constexpr float kFrame = 1.0f / 60.0f;
inline constexpr const char* kRemote = "https://services.test:8443";
inline constexpr const char* kLogging = "https://logs.test:8443/?apikey=Ab11Vt28Ys56Bs24Gd98Bk59Ce49Hk33";

// Steps the engine by a fixed 1/60 s without waiting for real time, so a test gives the same
// result on a slow machine.
inline void Frames(int n) {
    for (int i = 0; i < n; ++i) Platform::Engine::Instance().Frame(kFrame);
}
inline void Seconds(float s) {
    // Rounds to the nearest frame: 0.5 s is 30 frames, 0.01 s is 1 and 0.005 s is none. The added
    // half also keeps a product just under a whole number from losing a frame.
    Frames(static_cast<int>(s * 60.0f + 0.5f));
}

class TelemetryFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetWorld();
        // The client is a member of this fixture and only its address is handed over, so TearDown
        // must take it out again.
        Platform::IHttpClient::Install(&http);
        Platform::Settings::Set("applicationId", "org.longarm.game");
        Platform::Settings::Set("remoteServiceUrl", kRemote);
        // The setting is a text holding a JSON array, here with one "application id=address" entry
        // that matches the applicationId above.
        Platform::Settings::Set("loggingAddresses", std::string("[\"org.longarm.game=") + kLogging + "\"]");
        Platform::Settings::Set("accessKeyAndroid", "0f8fad5b-d9cb-469f-a165-70867728950e");
        Platform::Log::SetSink(
            [](Platform::Log::Level level, std::string_view line, void* user) {
                // The lambda captures nothing, so the fixture arrives through `user`. The line is
                // copied, because a string_view need not outlive the call.
                static_cast<TelemetryFixture*>(user)->lines.emplace_back(level, std::string(line));
            },
            this);
    }
    void TearDown() override {
        // Comes first, so that nothing logged during the reset reaches this fixture.
        Platform::Log::SetSink(nullptr, nullptr);
        ResetWorld();
        Platform::IHttpClient::Install(nullptr);
    }
    // Everything reset here is shared by the whole process, so what one test leaves behind would
    // show up in the next.
    static void ResetWorld() {
        Platform::Engine::Instance().Reset();
        Platform::SceneManager::Reset();
        Platform::Prefs::Install(nullptr);
        Platform::Settings::Clear();
        Platform::Analytics::Reset();
        Platform::CloudServices::Reset();
        ZephNetWork::NetManager::Destroy();
        RemoteConfigManager::Forget();
    }

    int LogCount(std::string_view part) const {
        int n = 0;
        // Counts lines, not occurrences: a line that holds the part twice adds one.
        for (const auto& [level, l] : lines) n += l.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    int Warnings() const {
        int n = 0;
        // Compares by order of level, so errors count as warnings too.
        for (const auto& [level, l] : lines) n += level >= Platform::Log::Level::Warn ? 1 : 0;
        return n;
    }

    Platform::FakeHttpClient http;
    std::vector<std::pair<Platform::Log::Level, std::string>> lines;
};

}  // namespace TelemetryTest
