// The home screen's seasonal theme, chosen by the event id, and its seasonal event button; at start-up, the
// theme of the remote event number once the loading screen closes.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "GameWorld.h"
#include "platform/core/Settings.h"
#include "platform/gui/Image.h"
#include "platform/gui/RectTransform.h"
#include "platform/net/FakeHttpClient.h"
#include "platform/services/Analytics.h"
#include "platform/services/CloudServices.h"
#include "progress/VariableController.h"
#include "telemetry/Cloud_Analytics.h"
#include "ui/PanelHome.h"
#include "ui/PanelLoading.h"
#include "ui/RemoteValues.h"

using namespace GameTest;
using namespace Assets::Larkspan::Script;
using VC = VariableController;

namespace {

constexpr const char* kEvent = "Canvas/Home/Content/EventHolder/Event";

class HomeTheme : public GameWorld {
  protected:
    std::string Face(const std::string& path) { return Object(path).GetComponent<Platform::Image>()->sprite; }
    Platform::RectTransform& EventRect() { return *Object(kEvent).GetComponent<Platform::RectTransform>(); }
};

bool Orange(Rgb c) {
    return c.r > 200 && c.g > 90 && c.g < 190 && c.b < 90;
}

}  // namespace

TEST_F(HomeTheme, TheEventIdDressesTheHomeScreenAndItsEventButton) {
    ASSERT_NO_FATAL_FAILURE(Open(true));
    EXPECT_EQ(Face("Canvas/Home/Content/Backdrop"), "sprites/ui_bg_home.svg");
    EXPECT_EQ(Face("Canvas/Home/Content/Buttons/Shop"), "sprites/ui_button_square_blue.svg");
    EXPECT_FALSE(Shown(kEvent));
    const std::string normal = SaveFrame("home_normal");

    VC::SetEventID(1);
    VC::SetHighestMapIdAvailable(4);
    PanelHome::instance->Show(false);
    EXPECT_EQ(Face("Canvas/Home/Content/Backdrop"), "sprites/ui_bg_home_halloween.svg");
    for (const char* button : {"Levels", "Shop", "Settings"})
        EXPECT_EQ(Face(std::string("Canvas/Home/Content/Buttons/") + button),
                  "sprites/ui_button_square_orange.svg");
    ASSERT_TRUE(Shown(kEvent));
    EXPECT_EQ(Face(kEvent), "sprites/ui_event_halloween_locked.svg");
    EXPECT_TRUE(Shown(std::string(kEvent) + "/Note"));
    EXPECT_EQ(TextOf(std::string(kEvent) + "/Note"), "UNLOCK AFTER LEVEL 5");
    EXPECT_FLOAT_EQ(EventRect().anchoredPosition().y, 205.0f);
    const float x = EventRect().anchoredPosition().x;
    EXPECT_FLOAT_EQ(EventRect().size().x, 160.0f);
    Frames(2);
    const std::string locked = SaveFrame("home_halloween_locked");
    EXPECT_GT(Count(locked, 0, 0, 540, 960, Orange), Count(normal, 0, 0, 540, 960, Orange) + 2000);

    VC::SetHighestMapIdAvailable(5);
    PanelHome::instance->Show(false);
    EXPECT_EQ(Face(kEvent), "sprites/ui_event_halloween.svg");
    EXPECT_FALSE(Shown(std::string(kEvent) + "/Note"));
    EXPECT_FLOAT_EQ(EventRect().anchoredPosition().y, 228.0f);
    EXPECT_FLOAT_EQ(EventRect().anchoredPosition().x, x);
    EXPECT_FLOAT_EQ(EventRect().size().x, 180.0f);  // the sprite's native size
    Frames(2);
    SaveFrame("home_halloween_unlocked");

    VC::SetEventID(0);
    PanelHome::instance->Show(false);
    EXPECT_EQ(Face("Canvas/Home/Content/Backdrop"), "sprites/ui_bg_home.svg");
    EXPECT_FALSE(Shown(kEvent));
}

namespace {

// A start with the 10-second loading screen whose remote values come from a scripted services server; the
// answer reaches the game while the loading screen is up, after the home screen beneath was first dressed.
class HomeThemeAtStart : public HomeTheme {
  protected:
    void SetUp() override {
        HomeTheme::SetUp();
        Platform::CloudServices::Reset();  // no values fetched by an earlier start
        Platform::Analytics::Reset();
        Platform::IHttpClient::Install(&http);
        Platform::Settings::Set("skipLoading", "false");
        Platform::Settings::Set("remoteValuesUrl", std::string(kRemote) + "/api/remote_values");
    }
    void TearDown() override {
        HomeTheme::TearDown();
        Platform::IHttpClient::Install(nullptr);
        RemoteValues::SetSource(nullptr);
        Platform::CloudServices::Reset();
        Platform::Analytics::Reset();
    }
    // Frames until the analytics service has its remote values (its dependency check answers from a
    // thread).
    void WaitForRemoteValues() {
        for (int i = 0; i < 300 && !(Cloud_Analytics::current && Cloud_Analytics::current->isFetchCompleted);
             ++i) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(Cloud_Analytics::current && Cloud_Analytics::current->isFetchCompleted);
        Frames(4);  // the fetched values are activated a frame later
    }
    static constexpr const char* kRemote = "https://services.test:8443";
    Platform::FakeHttpClient http;
};

}  // namespace

TEST_F(HomeThemeAtStart, TheLoadingScreenClosesOnTheThemeOfTheRemoteEvent) {
    const struct {
        const char* name;
        int storedEvent;  // EventID left by the last start
        int remoteEvent;  // "eventInGame" answered now
        bool halloween;   // the theme on the home screen once loading closed
    } cases[] = {
        {"first start with the event on", 0, 1, true},
        {"event turned off remotely", 1, 0, false},
        {"event still on", 1, 1, true},
        {"no event", 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        VC::SetEventID(c.storedEvent);
        VC::SetHighestMapIdAvailable(5);
        http.RespondOk(kRemote, "{\"eventInGame\": " + std::to_string(c.remoteEvent) + "}");
        ASSERT_NO_FATAL_FAILURE(Open());
        ASSERT_NO_FATAL_FAILURE(WaitForRemoteValues());
        ASSERT_TRUE(PanelLoading::instance && PanelLoading::instance->IsVisible());
        EXPECT_EQ(RemoteValues::Current().eventInGame, c.remoteEvent);
        Seconds(PanelLoading::kFillSeconds + 0.5f);
        ASSERT_FALSE(PanelLoading::instance->IsVisible());
        ASSERT_TRUE(PanelHome::instance->IsVisible());
        EXPECT_EQ(VC::EventID(), c.remoteEvent);
        EXPECT_EQ(Face("Canvas/Home/Content/Backdrop"),
                  c.halloween ? "sprites/ui_bg_home_halloween.svg" : "sprites/ui_bg_home.svg");
        EXPECT_EQ(Face("Canvas/Home/Content/Buttons/Shop"),
                  c.halloween ? "sprites/ui_button_square_orange.svg" : "sprites/ui_button_square_blue.svg");
        EXPECT_EQ(Shown(kEvent), c.halloween);
        if (c.halloween) {
            EXPECT_EQ(Face(kEvent), "sprites/ui_event_halloween.svg");
        }
    }
}
