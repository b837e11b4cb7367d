// A headless engine with the services object (facade + advertising module) on demand, the ad SDK stand-in
// with short known timings, a recording telemetry and a log capture.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Screen.h"
#include "platform/core/Settings.h"
#include "platform/core/Time.h"
#include "platform/gui/Button.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/EventSystem.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/Text.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/Analytics.h"
#include "platform/services/Attribution.h"
#include "platform/services/RewardedVideoOverlay.h"
#include "platform/services/RewardedVideoProvider.h"
#include "platform/tween/Tween.h"
#include "services/CC_Ads.h"
#include "services/CC_Interface.h"
#include "services/ServicesTelemetry.h"

namespace ServicesTest {

using namespace Assets::Larkspan::Script;
using Provider = Platform::RewardedVideoProvider;

inline constexpr const char* kKey =
    "1dk09fKEn26j2IRp4qRVOL28K7ZtAD_-s_IIR490RRBi2JUqVqUDaeDAlVOkDjuCLVxhrc9XQYHnW5OF0bvbtO";
inline constexpr const char* kUnit = "dabecbe2c5ff476e";
inline constexpr float kFrame = 1.0f / 60.0f;

// Every call the services make to analytics, telemetry and attribution, in order: "event:<name>",
// "record:<where>:<level>", "attribution:<name>".
class RecordingTelemetry : public ServicesTelemetry {
  public:
    bool ready = true;
    std::vector<std::string> calls;
    std::vector<std::vector<Platform::Analytics::Parameter>> parameters;  // one per "event:" call

    bool AnalyticsReady() override { return ready; }
    void LogAnalyticsEvent(const std::string& name,
                           const std::vector<Platform::Analytics::Parameter>& p) override {
        calls.push_back("event:" + name);
        parameters.push_back(p);
    }
    void LogRewardedAdRecord(const std::string& where, int level) override {
        calls.push_back("record:" + where + ":" + std::to_string(level));
    }
    void SendAttributionEvent(const std::string& name) override { calls.push_back("attribution:" + name); }
    int Count(std::string_view prefix) const {
        int n = 0;
        for (const auto& c : calls) n += c.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
};

inline void Frames(int n) {
    for (int i = 0; i < n; ++i) Platform::Engine::Instance().Frame(kFrame);
}
inline void Seconds(float s) {
    Frames(static_cast<int>(s * 60.0f + 0.5f));
}

// The overlay on screen, or nullptr.
inline Platform::RewardedVideoOverlay* Overlay() {
    Platform::GameObject* o = Platform::GameObject::Find("RewardedVideoOverlay");
    return o ? o->GetComponent<Platform::RewardedVideoOverlay>() : nullptr;
}
// The centre of a laid-out UI object in the pointer's logical units (origin top-left, y down).
inline Platform::Vector2 LogicalCentreOf(Platform::GameObject& ui) {
    for (Platform::Canvas* c : Platform::Canvas::RootCanvasesInDrawOrder()) c->Layout();
    Platform::Vector2 corners[4];
    ui.GetComponent<Platform::RectTransform>()->GetWorldCorners(corners);
    const Platform::Vector2 centre = (corners[0] + corners[2]) * 0.5f;
    return {centre.x, static_cast<float>(Platform::Screen::height) - centre.y};
}
// A press and release through the pointer routing.
inline void Tap(Platform::Vector2 logical) {
    Platform::EventSystem::Instance().PointerDown(logical);
    Platform::EventSystem::Instance().PointerUp(logical);
}
inline void TapClose() {
    Platform::RewardedVideoOverlay* overlay = Overlay();
    ASSERT_NE(overlay, nullptr);
    Tap(LogicalCentreOf(overlay->closeButton->gameObject()));
}
// Watches the video on screen to its end (or closes it `early`) through the overlay's close button.
inline void Watch(bool early) {
    ASSERT_TRUE(Platform::RewardedVideoProvider::IsShowing());
    Seconds(early ? 2.0f : 5.2f);
    TapClose();
    Frames(1);
}

class ServicesFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetWorld();
        Platform::Settings::Set("adSdkKey", kKey);
        Platform::Settings::Set("rewardedUnitId", kUnit);
        Platform::Settings::Set("adInitSeconds", "0.2");
        Platform::Settings::Set("adLoadSeconds", "1.5");
        Platform::Settings::Set("adVideoSeconds", "5");
        ServicesTelemetry::Install(&telemetry);
        Platform::Log::SetSink(
            [](Platform::Log::Level, std::string_view line, void* user) {
                static_cast<ServicesFixture*>(user)->logLines.emplace_back(line);
            },
            this);
    }
    void TearDown() override {
        Platform::Log::SetSink(nullptr, nullptr);
        ResetWorld();
        ServicesTelemetry::Install(nullptr);
    }
    static void ResetWorld() {
        Provider::Reset();
        Platform::Engine::Instance().Reset();
        Platform::SceneManager::Reset();
        Platform::Tween::KillAll();
        Platform::EventSystem::Instance().Reset();
        Platform::Prefs::Install(nullptr);
        Platform::Settings::Clear();
        Platform::Analytics::Reset();
        Platform::Attribution::Reset();
        Platform::Screen::width = 1080;
        Platform::Screen::height = 1920;
    }

    // The main scene's services object: facade and advertising module.
    CC_Ads* StartServices() {
        Platform::GameObject* o = Platform::GameObject::Create("Services");
        o->AddComponent<CC_Interface>();
        return o->AddComponent<CC_Ads>();
    }
    // Starts the services and runs frames until a video is loaded (at most `limit` seconds).
    CC_Ads* StartServicesReady(float limit = 5.0f) {
        CC_Ads* ads = StartServices();
        for (float t = 0.0f; t < limit && !ads->IsReady(); t += kFrame) Frames(1);
        EXPECT_TRUE(ads->IsReady());
        return ads;
    }

    int LogCount(std::string_view part) const {
        int n = 0;
        for (const auto& l : logLines) n += l.find(part) != std::string::npos ? 1 : 0;
        return n;
    }

    RecordingTelemetry telemetry;
    std::vector<std::string> logLines;
};

// Collects the bool answers of one requester.
struct Answers {
    std::vector<bool> got;
    std::function<void(bool)> Callback() {
        return [this](bool v) { got.push_back(v); };
    }
};

}  // namespace ServicesTest
