// The console's switches and input rules: the pop-up's enable decides everything (the debug key, drawing,
// input); while the window shows the game gets no press, drag, wheel or Back; its controls work by tap.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "platform/console/Console.h"
#include "platform/console/ConsoleLayout.h"
#include "platform/core/Input.h"
#include "platform/render/Display.h"
#include "platform/render/backend/SdlAccess.h"

using Platform::Console;
using Platform::ConsoleLayout;
using Platform::InputEvent;
using Platform::InputEventType;
using Platform::Vector2;
using Level = Platform::Log::Level;

namespace {

// Aiming at the middle of a control keeps the tests valid when the layout's sizes change.
Vector2 Centre(const Platform::Rect& r) {
    return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
}

// A headless 540 x 960 display (the 1080 x 1920 layout) and the game's input, as the frame loop reads it.
class ConsoleTest : public ::testing::Test {
  protected:
    // The console's state is static and outlives a test, so it is reset before and after each one.
    // The window must be open before its id can be read.
    void SetUp() override {
        Console::Reset();
        Platform::DisplaySettings s;
        s.headless = true;
        s.windowWidth = 540;
        s.windowHeight = 960;
        std::string error;
        ASSERT_TRUE(display_.Open(s, error)) << error;
        // Injected positions use these units, the same as the layout's, and not the 540 x 960
        // window pixels. A control's centre can therefore be passed on unchanged.
        input_.SetArea(1080.0f, 1920.0f);
        windowId_ = SDL_GetWindowID(Platform::Backend::DisplayAccess::Window(display_));
        // Drains whatever opening the window queued, so that the first check in a test sees only
        // its own input.
        Events();
        layout_ = ConsoleLayout::For(1080.0f, 1920.0f);
    }
    void TearDown() override {
        Console::Reset();
        display_.Close();
    }

    // What the game gets this frame.
    std::vector<InputEventType> Events() {
        // Keys and wheel turns wait in SDL's queue until this call, whereas injected pointers are
        // queued for the game directly. An empty result means that nothing reached the game.
        input_.Pump();
        std::vector<InputEventType> out;
        InputEvent e;
        while (input_.Poll(e)) out.push_back(e.type);
        return out;
    }
    // A repeat other than 0 imitates a key being held down. No key-up follows, since the console
    // acts on the press.
    void Key(SDL_Keycode key, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = windowId_;
        e.key.state = SDL_PRESSED;
        e.key.repeat = repeat;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        SDL_PushEvent(&e);
    }
    void Wheel(float notches) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.windowID = windowId_;
        // The whole-number field drops fractions, so the exact amount is also given in preciseY.
        e.wheel.y = static_cast<Sint32>(notches);
        e.wheel.preciseY = notches;
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        SDL_PushEvent(&e);
    }
    // Press and release share one point, which is what makes it a tap on a control and not a drag.
    void Tap(Vector2 p) {
        input_.InjectPointer(InputEventType::PointerDown, p);
        input_.InjectPointer(InputEventType::PointerUp, p);
    }

    Platform::Display display_;
    Platform::Input input_;
    Uint32 windowId_ = 0;
    ConsoleLayout layout_;
};

using Types = std::vector<InputEventType>;
constexpr InputEventType kDown = InputEventType::PointerDown, kDrag = InputEventType::PointerDrag,
                         kUp = InputEventType::PointerUp;

TEST_F(ConsoleTest, DisabledItIgnoresTheKeyShowAndTheInput) {
    EXPECT_FALSE(Console::PopupEnabled());
    // Both debug keys are tried, and neither may open the window or reach the game.
    for (SDL_Keycode key : {SDLK_F12, SDLK_BACKQUOTE}) Key(key);
    EXPECT_TRUE(Events().empty());
    EXPECT_FALSE(Console::IsVisible());
    Console::Show();
    EXPECT_FALSE(Console::IsVisible());
    EXPECT_EQ(Platform::Input::Filter(), nullptr);
    Tap(Centre(layout_.popup));  // no button there while disabled: the game's press
    EXPECT_EQ(Events(), (Types{kDown, kUp}));
}

TEST_F(ConsoleTest, EnabledTheKeyTogglesTheWindow) {
    Console::SetPopupEnabled(true);
    // The steps share one console, so their order matters: each expected state follows from the
    // one before. The repeat in the second step leaves the window open for the third to close.
    const struct {
        SDL_Keycode key;
        Uint8 repeat;
        bool visibleAfter;
    } steps[] = {
        {SDLK_F12, 0, true},  {SDLK_F12, 1, true},  // a held key's repeats do nothing
        {SDLK_F12, 0, false}, {SDLK_BACKQUOTE, 0, true}, {SDLK_BACKQUOTE, 0, false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << SDL_GetKeyName(s.key) << " repeat " << int(s.repeat));
        Key(s.key, s.repeat);
        // The debug key is used up by the console whether it opens the window, closes it or is
        // ignored as a repeat.
        EXPECT_TRUE(Events().empty());
        EXPECT_EQ(Console::IsVisible(), s.visibleAfter);
    }
}

TEST_F(ConsoleTest, WhileShownTheGameGetsNoPressDragWheelOrBack) {
    Console::SetPopupEnabled(true);
    Console::Show();
    const Vector2 inLines = Centre(layout_.lines);
    input_.InjectPointer(kDown, inLines);
    // Dragging by three row heights moves the view by exactly three rows, so the lines follow the
    // finger.
    input_.InjectPointer(kDrag, inLines + Vector2{0.0f, 3.0f * layout_.rowHeight});
    input_.InjectPointer(kUp, inLines + Vector2{0.0f, 3.0f * layout_.rowHeight});
    Tap({5.0f, 5.0f});  // the dimmed game outside the window
    EXPECT_TRUE(Events().empty());
    // A tap outside the window is swallowed but does not close it.
    EXPECT_TRUE(Console::IsVisible());
    EXPECT_FLOAT_EQ(Console::ScrollRows(), 3.0f);  // dragged down: three rows further back
    Wheel(2.0f);
    EXPECT_TRUE(Events().empty());
    // Two notches take the view from 3 to 9 rows, which is three rows a notch, added to where the
    // drag left it.
    EXPECT_FLOAT_EQ(Console::ScrollRows(), 9.0f);
    Key(SDLK_ESCAPE);  // Back closes the console, not the game's screen
    EXPECT_TRUE(Events().empty());
    EXPECT_FALSE(Console::IsVisible());
    // With the window closed the same key reaches the game as Back. It comes last in the list
    // because it is read only when Events pumps.
    Key(SDLK_ESCAPE);
    Tap(inLines);  // queued at once, before the key is read
    EXPECT_EQ(Events(), (Types{kDown, kUp, InputEventType::Back}));
}

TEST_F(ConsoleTest, ThePopupButtonOpensTheWindowAndItsControlsWork) {
    Console::SetPopupEnabled(true);
    Tap(Centre(layout_.popup));
    EXPECT_TRUE(Events().empty());
    ASSERT_TRUE(Console::IsVisible());

    // The filter buttons are indexed by the level's value, so the order of the two must agree. One
    // tap hides a level, the next shows it again, and other levels are untouched.
    Tap(Centre(layout_.filters[static_cast<int>(Level::Info)]));
    EXPECT_FALSE(Console::LevelShown(Level::Info));
    EXPECT_TRUE(Console::LevelShown(Level::Warn));
    Tap(Centre(layout_.filters[static_cast<int>(Level::Info)]));
    EXPECT_TRUE(Console::LevelShown(Level::Info));

    // A press that moves off its control before the release does nothing.
    input_.InjectPointer(kDown, Centre(layout_.clear));
    input_.InjectPointer(kDrag, Centre(layout_.lines));
    input_.InjectPointer(kUp, Centre(layout_.lines));
    // Makes sure there is a line for the Clear button to remove.
    Platform::Log::Warn("console test line");
    EXPECT_GT(Console::Lines().Size(), 0u);
    Tap(Centre(layout_.clear));
    EXPECT_EQ(Console::Lines().Size(), 0u);

    Tap(Centre(layout_.close));
    EXPECT_FALSE(Console::IsVisible());
    // The release that closes the window belongs to the console too; letting it through would give
    // the game the end of a press it never saw begin.
    EXPECT_TRUE(Events().empty());
    Tap(Centre(layout_.lines));  // closed: the game's again
    EXPECT_EQ(Events(), (Types{kDown, kUp}));
}

TEST_F(ConsoleTest, AGamePressHeldWhenTheWindowOpensStaysStillAndEnds) {
    Console::SetPopupEnabled(true);
    const Vector2 at = Centre(layout_.lines);
    input_.InjectPointer(kDown, at);
    // The game has to receive this press before the window opens, as the rest of the test is about
    // a press it already holds.
    EXPECT_EQ(Events(), (Types{kDown}));
    Key(SDLK_F12);
    EXPECT_TRUE(Events().empty());
    input_.InjectPointer(kDrag, at + Vector2{100.0f, 0.0f});
    input_.InjectPointer(kUp, at + Vector2{100.0f, 0.0f});
    // The drag is withheld, but the release must go through, or the game would go on believing
    // that the pointer is down.
    EXPECT_EQ(Events(), (Types{kUp}));  // the game's press ends; it never moved under the window
    EXPECT_TRUE(Console::IsVisible());
}

TEST_F(ConsoleTest, DisablingHidesItAndHandsTheInputBack) {
    Console::SetPopupEnabled(true);
    Console::Show();
    ASSERT_NE(Platform::Input::Filter(), nullptr);
    // Disabling does more than hide the window: the input filter goes as well, so the key does
    // nothing and the press at the button's place belongs to the game.
    Console::SetPopupEnabled(false);
    EXPECT_FALSE(Console::IsVisible());
    EXPECT_EQ(Platform::Input::Filter(), nullptr);
    Key(SDLK_F12);
    Tap(Centre(layout_.popup));
    EXPECT_EQ(Events(), (Types{kDown, kUp}));
    EXPECT_FALSE(Console::IsVisible());
}

TEST(ConsoleLayout, ControlsAreWhereTheyAreHit) {
    // From a short screen to a tall one at the same width; the limits below must hold for each.
    for (float height : {1440.0f, 1920.0f, 2520.0f}) {
        SCOPED_TRACE(height);
        const ConsoleLayout l = ConsoleLayout::For(1080.0f, height);
        using C = ConsoleLayout::Control;
        // The second argument says whether the window is open. The same point in the lines is None
        // while it is closed and Lines while it is open.
        EXPECT_EQ(l.Hit(Centre(l.popup), false), C::Popup);
        EXPECT_EQ(l.Hit(Centre(l.lines), false), C::None);
        EXPECT_EQ(l.Hit(Centre(l.close), true), C::Close);
        EXPECT_EQ(l.Hit(Centre(l.clear), true), C::Clear);
        // The filter controls must follow FilterDebug without gaps, in the same order as the
        // rectangles: filter 1 is expected as FilterDebug + 1.
        for (int i = 0; i < ConsoleLayout::kFilters; ++i)
            EXPECT_EQ(l.Hit(Centre(l.filters[i]), true),
                      static_cast<C>(static_cast<int>(C::FilterDebug) + i));
        EXPECT_EQ(l.Hit(Centre(l.lines), true), C::Lines);
        // A point in the corner lies outside the window but still counts as the console's while it
        // is open.
        EXPECT_EQ(l.Hit({2.0f, 2.0f}, true), C::Backdrop);
        // Everything inside the screen, the controls inside the window, the lines below the controls.
        EXPECT_GE(l.popup.y, 0.0f);
        EXPECT_LE(l.popup.x + l.popup.w, 1080.0f);
        EXPECT_LE(l.window.y + l.window.h, height);
        EXPECT_LE(l.clear.x + l.clear.w, l.window.x + l.window.w);
        EXPECT_GE(l.lines.y, l.clear.y + l.clear.h);
        // Even the shortest screen has to leave room for 20 rows under the controls.
        EXPECT_GE(l.VisibleRows(), 20);
    }
}

}  // namespace
