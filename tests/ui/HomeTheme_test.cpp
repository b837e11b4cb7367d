// The home screen's seasonal theme, chosen by the event id, and its seasonal event button.
#include <gtest/gtest.h>

#include "GameWorld.h"
#include "platform/gui/Image.h"
#include "platform/gui/RectTransform.h"
#include "progress/VariableController.h"
#include "ui/PanelHome.h"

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
