// The console in the real game: the loading screen enables its pop-up exactly when the developer switch
// DebugInGame is on, it stays across a level load, and it is drawn above every screen (pictures of the home
// screen with the pop-up button and with the window open; LONGARM_SHOTS=<folder> keeps them).
#include <gtest/gtest.h>

#include "GameWorld.h"
#include "platform/console/Console.h"
#include "platform/console/ConsoleLayout.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "progress/VariableController.h"

using namespace GameTest;
using Platform::Console;
using VC = Assets::Larkspan::Script::VariableController;

namespace {

bool Green(Rgb c) {
    return c.g > 150 && c.r < 140 && c.b < 140;
}
bool Light(Rgb c) {
    return c.r > 200 && c.g > 200 && c.b > 200;
}
bool Yellow(Rgb c) {
    return c.r > 200 && c.g > 150 && c.b < 120;
}
bool Red(Rgb c) {
    return c.r > 200 && c.g < 130 && c.b < 130;
}
bool Grey(Rgb c) {
    return c.r > 110 && c.r < 180 && c.b > c.r && c.b - c.r < 40;
}
bool Dark(Rgb c) {
    return c.r < 40 && c.g < 40 && c.b < 50;
}

class ConsoleScreens : public GameWorld {
  protected:
    void SetUp() override {
        GameWorld::SetUp();
        Console::Reset();
        VC::SetIsRate(true);  // no rating prompt over the pictures
    }
    void TearDown() override {
        Console::Reset();
        GameWorld::TearDown();
    }
};

class ConsoleSwitch : public ConsoleScreens, public ::testing::WithParamInterface<bool> {};

}  // namespace

TEST_P(ConsoleSwitch, TheLoadingScreenEnablesThePopupExactlyWhenDebugInGameIsOn) {
    const bool on = GetParam();
    VC::SetDebugInGame(on);
    Console::SetPopupEnabled(!on);  // the loading screen decides, whatever it was
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(Console::PopupEnabled(), on);
    EXPECT_EQ(Platform::Input::Filter() != nullptr, on);
    Console::Show();
    EXPECT_EQ(Console::IsVisible(), on);
}

INSTANTIATE_TEST_SUITE_P(DebugInGame, ConsoleSwitch, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "On" : "Off"; });

TEST_F(ConsoleScreens, TheWindowStaysOpenThroughALevelLoad) {
    VC::SetDebugInGame(true);
    ASSERT_NO_FATAL_FAILURE(Open());
    Console::Show();
    ASSERT_NO_FATAL_FAILURE(PlayFromHome());  // the level scene loads under it
    Seconds(0.5f);
    EXPECT_TRUE(Console::PopupEnabled());
    EXPECT_TRUE(Console::IsVisible());
}

TEST_F(ConsoleScreens, DrawnAboveTheHomeScreen) {
    VC::SetDebugInGame(true);
    ASSERT_NO_FATAL_FAILURE(Open(true));
    Seconds(0.5f);
    // The pop-up button at the right edge, over the home screen (output pixels are half layout units).
    const Platform::ConsoleLayout l = Platform::ConsoleLayout::For(1080.0f, 1920.0f);
    const int px = static_cast<int>(l.popup.x / 2), py = static_cast<int>(l.popup.y / 2);
    const int ps = static_cast<int>(l.popup.w / 2);
    const std::string closed = SaveFrame("console_1_popup");
    EXPECT_GT(Count(closed, px, py, px + ps, py + ps, Light), ps * 2) << "the button's ring";
    EXPECT_GT(Count(closed, px, py, px + ps, py + ps, Dark), ps * ps / 3) << "the button's face";
    EXPECT_GT(Count(closed, 140, 620, 400, 700, Green), 8000) << "the Play button, not covered";

    Console::Lines().Clear();
    Platform::Log::SetLevel(Platform::Log::Level::Off);
    for (int i = 1; i <= 3; ++i) {
        Platform::Log::Debug("debug line " + std::to_string(i) + ": rope segments 24, nut at (1.25, -0.50)");
        Platform::Log::Info("info line " + std::to_string(i) + ": scene 'SceneMap 3' loaded in 12 ms");
        Platform::Log::Warn("warn line " + std::to_string(i) +
                            ": remote value Rate_indexShow missing, using 2");
        Platform::Log::Error("error line " + std::to_string(i) +
                             ": request to the logging service failed (HTTP 503); it is retried later, "
                             "after the next level starts, so this long line wraps onto a second row");
    }
    Platform::Log::SetLevel(Platform::Log::Level::Info);
    Console::Show();
    const std::string open = SaveFrame("console_2_open");
    const int lx = static_cast<int>(l.lines.x / 2), ly = static_cast<int>(l.lines.y / 2);
    const int lx1 = static_cast<int>((l.lines.x + l.lines.w) / 2),
              ly1 = static_cast<int>((l.lines.y + l.lines.h) / 2);
    EXPECT_EQ(Count(open, 140, 620, 400, 700, Green), 0) << "the window covers the Play button";
    EXPECT_GT(Count(open, lx, ly, lx1, ly1, Dark), (lx1 - lx) * (ly1 - ly) * 8 / 10) << "the lines' backdrop";
    EXPECT_GT(Count(open, lx, ly, lx1, ly1, Yellow), 150) << "warnings";
    EXPECT_GT(Count(open, lx, ly, lx1, ly1, Red), 150) << "errors";
    EXPECT_GT(Count(open, lx, ly, lx1, ly1, Light), 150) << "info";
    EXPECT_GT(Count(open, lx, ly, lx1, ly1, Grey), 150) << "debug lines and times";

    // Only errors: no yellow left in the lines.
    Console::SetLevelShown(Platform::Log::Level::Warn, false);
    const std::string filtered = SaveFrame("console_3_no_warnings");
    EXPECT_EQ(Count(filtered, lx, ly, lx1, ly1, Yellow), 0);
    EXPECT_GT(Count(filtered, lx, ly, lx1, ly1, Red), 150);
}

TEST_F(ConsoleScreens, NewestLinesAtTheBottomAndADragScrollsBackToTheOldest) {
    VC::SetDebugInGame(true);
    ASSERT_NO_FATAL_FAILURE(Open(true));
    Console::Lines().Clear();
    Platform::Log::SetLevel(Platform::Log::Level::Off);
    constexpr int kLines = 100;  // one row each, more than the window holds
    for (int i = 1; i <= kLines; ++i) Platform::Log::Info("line " + std::to_string(i));
    Platform::Log::SetLevel(Platform::Log::Level::Info);
    Console::SetLevelShown(Platform::Log::Level::Debug, false);  // drawing logs its rasters at debug level
    Console::Show();
    const Platform::ConsoleLayout l = Platform::ConsoleLayout::For(1080.0f, 1920.0f);
    const int lx = static_cast<int>(l.lines.x / 2), lx1 = static_cast<int>((l.lines.x + l.lines.w) / 2);
    const int top = static_cast<int>(l.lines.y / 2), bottom = static_cast<int>((l.lines.y + l.lines.h) / 2);
    const int row = static_cast<int>(l.rowHeight / 2);
    const std::string newest = SaveFrame("console_4_newest");
    EXPECT_GT(Count(newest, lx, bottom - row, lx1, bottom, Light), 20) << "the newest row at the bottom";
    EXPECT_GT(Count(newest, lx, top, lx1, top + row, Light), 20) << "the area is full";

    // Dragging down through the game's input pulls older rows in, as far as the oldest at the top.
    Platform::Input input;
    const Vector2 at{l.lines.x + l.lines.w * 0.5f, l.lines.y + l.lines.h * 0.3f};
    for (int stroke = 0; stroke < 3; ++stroke) {  // 28 rows each
        input.InjectPointer(Platform::InputEventType::PointerDown, at);
        for (int i = 1; i <= 10; ++i)
            input.InjectPointer(Platform::InputEventType::PointerDrag,
                                at + Vector2{0.0f, 100.0f * static_cast<float>(i)});
        input.InjectPointer(Platform::InputEventType::PointerUp, at + Vector2{0.0f, 1000.0f});
    }
    Platform::InputEvent e;
    EXPECT_FALSE(input.Poll(e)) << "the game got the drag";
    const std::string oldest = SaveFrame("console_5_oldest");
    std::vector<Platform::LogBuffer::Line> shown;
    ASSERT_EQ(Console::ShownLines(shown), static_cast<std::size_t>(kLines));
    EXPECT_NEAR(Console::ScrollRows(), kLines - l.lines.h / l.rowHeight, 0.01f) << "held at the oldest row";
    EXPECT_GT(Count(oldest, lx, top, lx1, top + row, Light), 20) << "the oldest row at the top";
    // Pictures differ: the scrolled one shows other rows.
    EXPECT_NE(Count(oldest, lx, top, lx1, bottom, Light), Count(newest, lx, top, lx1, bottom, Light));
}
