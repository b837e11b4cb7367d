// The pointer, back, fullscreen and pause events, from SDL events on a headless display and injected.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "platform/core/Input.h"
#include "platform/render/Display.h"
#include "platform/render/backend/SdlAccess.h"

using Platform::InputEvent;
using Platform::InputEventType;
using Platform::Vector2;

namespace {

// A headless display 600x960: the 1080x1920 layout is scaled by 0.5 with 30-pixel bars left and right.
class InputTest : public ::testing::Test {
  protected:
    // A failed ASSERT here leaves SetUp early, and GoogleTest then skips the test body, so no test
    // runs without an open display.
    void SetUp() override {
        Platform::DisplaySettings s;
        s.headless = true;
        s.windowWidth = 600;
        s.windowHeight = 960;
        s.fitWindowShape = false;  // keep 1080x1920 so the window has letterbox bars
        std::string error;
        ASSERT_TRUE(display_.Open(s, error)) << error;
        input_.SetArea(1080.0f, 1920.0f);
        // The made-up events below carry this id, as real ones from the window would.
        windowId_ = SDL_GetWindowID(Platform::Backend::DisplayAccess::Window(display_));
        // Opening a window can queue events of its own; they are discarded so that each test sees
        // only what it pushed.
        Drain();
    }

    // Pump comes first because it moves pending SDL events into input_; polling alone would leave
    // them for the next Pump to deliver.
    void Drain() {
        input_.Pump();
        InputEvent e;
        while (input_.Poll(e)) {
        }
    }

    // Returns what is queued, oldest first, and leaves the queue empty, so a second call shows
    // only what happened since the first. Injected events that were not polled yet come out here
    // too.
    std::vector<InputEvent> Events() {
        input_.Pump();
        std::vector<InputEvent> out;
        InputEvent e;
        while (input_.Poll(e)) out.push_back(e);
        return out;
    }

    // Takes window pixels, not layout units. SDL_Event is a union, so only the member that matches
    // the type is filled; for a motion the button argument has no effect.
    void Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = windowId_;
            e.motion.x = x;
            e.motion.y = y;
            // The mask reports the left button as held on every motion, even with no press before
            // it. Tests that move without pressing therefore also check that this mask alone
            // starts no drag.
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.windowID = windowId_;
            e.button.button = button;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = x;
            e.button.y = y;
        }
        // SDL copies the event into its queue, so the local variable may go out of scope.
        SDL_PushEvent(&e);
    }

    // Fills both the whole-step and the precise field. The cast drops fractions, so 0.5 would give
    // y 0 beside preciseY 0.5; the tests pass whole steps, where the two agree.
    void Wheel(float y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.windowID = windowId_;
        e.wheel.y = static_cast<Sint32>(y);
        e.wheel.preciseY = y;
        e.wheel.direction = direction;
        SDL_PushEvent(&e);
    }

    void Window(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = windowId_;
        e.window.event = event;
        SDL_PushEvent(&e);
    }

    // A non-zero repeat marks the event as auto-repeat of a key held down, not a new press.
    void Key(SDL_Keycode key, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = windowId_;
        e.key.state = SDL_PRESSED;
        e.key.repeat = repeat;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }

    // Reduces events to their kinds, so one comparison checks number and order together.
    std::vector<InputEventType> Types(const std::vector<InputEvent>& events) {
        std::vector<InputEventType> t;
        for (const auto& e : events) t.push_back(e.type);
        return t;
    }

    // Members are built in this order, so Input's constructor has run before SetUp opens the
    // display, and input_ outlives display_ on destruction.
    Platform::Input input_;
    Platform::Display display_;
    Uint32 windowId_ = 0;
};

TEST_F(InputTest, PointerArrivesInLogicalUnits) {
    Mouse(SDL_MOUSEBUTTONDOWN, 300, 480);  // window centre
    // Subtract the 30-pixel bar and divide by the scale: x (330 - 30) / 0.5 = 600, y 500 / 0.5 =
    // 1000.
    Mouse(SDL_MOUSEMOTION, 330, 500);
    Mouse(SDL_MOUSEBUTTONUP, 330, 500);
    auto events = Events();
    ASSERT_EQ(Types(events),
              (std::vector<InputEventType>{InputEventType::PointerDown, InputEventType::PointerDrag,
                                           InputEventType::PointerUp}));
    // One window pixel covers two logical units, hence the tolerance of 2.
    EXPECT_NEAR(events[0].position.x, 540.0f, 2.0f);
    EXPECT_NEAR(events[0].position.y, 960.0f, 2.0f);
    EXPECT_NEAR(events[1].position.x, 600.0f, 2.0f);
    EXPECT_NEAR(events[1].position.y, 1000.0f, 2.0f);
    EXPECT_FALSE(input_.PointerHeld());
}

TEST_F(InputTest, TheWheelArrivesWhereTheMouseLastWasUnlessInTheBarsOrPaused) {
    Mouse(SDL_MOUSEMOTION, 330, 500);  // no button held: only the wheel's position
    Wheel(-1.0f);                      // towards the player
    Wheel(2.0f, SDL_MOUSEWHEEL_FLIPPED);
    Wheel(0.0f);  // a sideways tilt on a mouse without one: nothing
    auto events = Events();
    ASSERT_EQ(Types(events), (std::vector<InputEventType>{InputEventType::Wheel, InputEventType::Wheel}));
    EXPECT_NEAR(events[0].position.x, 600.0f, 2.0f);
    EXPECT_NEAR(events[0].position.y, 1000.0f, 2.0f);
    EXPECT_EQ(events[0].scroll.y, -1.0f);
    EXPECT_EQ(events[0].scroll.x, 0.0f);
    EXPECT_EQ(events[1].scroll.y, -2.0f);  // natural scrolling turned back
    EXPECT_FALSE(input_.PointerHeld());
    // Window x 10 is left of the bar's edge at 30, so it would map to -40.
    Mouse(SDL_MOUSEMOTION, 10, 480);  // left bar
    Wheel(1.0f);
    EXPECT_TRUE(Events().empty());
    // The mouse goes back inside first, so that the pause is the only reason left for the wheel to
    // be ignored.
    Mouse(SDL_MOUSEMOTION, 300, 480);
    input_.InjectPause(true);
    // Takes the Pause event out of the queue, which would otherwise make the next result
    // non-empty.
    Drain();
    Wheel(1.0f);
    EXPECT_TRUE(Events().empty());
}

TEST_F(InputTest, PressesInTheLetterboxBarsAreIgnored) {
    // A press that starts in a bar never takes hold, so the motion and release that follow inside
    // the game area yield nothing either.
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 480);  // left bar
    Mouse(SDL_MOUSEMOTION, 300, 480);
    Mouse(SDL_MOUSEBUTTONUP, 300, 480);
    // The game area ends at window x 30 + 540 = 570, so 595 lies beyond it.
    Mouse(SDL_MOUSEBUTTONDOWN, 595, 100);  // right bar
    Mouse(SDL_MOUSEBUTTONUP, 595, 100);
    Mouse(SDL_MOUSEBUTTONDOWN, 300, 480, SDL_BUTTON_RIGHT);  // only the left button is the finger
    EXPECT_TRUE(Events().empty());
    EXPECT_FALSE(input_.PointerHeld());
}

TEST_F(InputTest, DragIntoTheBarsIsClampedToTheGameArea) {
    Mouse(SDL_MOUSEBUTTONDOWN, 300, 480);
    // Window x 2 maps to (2 - 30) / 0.5 = -56, which is clamped to 0. The pointer is already held,
    // so the drag goes on instead of being dropped.
    Mouse(SDL_MOUSEMOTION, 2, 480);
    Mouse(SDL_MOUSEBUTTONUP, 2, 480);
    auto events = Events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1].position.x, 0.0f);
    EXPECT_EQ(events[2].position.x, 0.0f);
}

TEST_F(InputTest, PauseIsIdempotentAndASpuriousPairCancels) {
    // Both changes are pushed before a single Pump, which must end where it began and report
    // nothing.
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_TRUE(Events().empty());
    EXPECT_FALSE(input_.Paused());

    // Two reasons to pause in one Pump give one Pause event, and a further one while paused gives
    // none.
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Window(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_EQ(Types(Events()), (std::vector<InputEventType>{InputEventType::Pause}));
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(Events().empty());
    EXPECT_TRUE(input_.Paused());

    Window(SDL_WINDOWEVENT_RESTORED);
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_EQ(Types(Events()), (std::vector<InputEventType>{InputEventType::Resume}));
    EXPECT_FALSE(input_.Paused());
}

TEST_F(InputTest, PausingLiftsTheHeldPointerAndIgnoresPressesUntilResumed) {
    Mouse(SDL_MOUSEBUTTONDOWN, 300, 480);
    Mouse(SDL_MOUSEMOTION, 310, 490);
    EXPECT_EQ(Events().size(), 2u);
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    auto events = Events();
    // The lift comes before the Pause and carries the last drag position, window x 310 or logical
    // 560, so the game can finish the gesture before it stops.
    ASSERT_EQ(Types(events), (std::vector<InputEventType>{InputEventType::PointerUp, InputEventType::Pause}));
    EXPECT_NEAR(events[0].position.x, 560.0f, 2.0f);
    // This press is dropped, not kept for later: after the focus returns, only the second press
    // shows up behind the Resume.
    Mouse(SDL_MOUSEBUTTONDOWN, 300, 480);
    EXPECT_TRUE(Events().empty());
    // Clicking an unfocused window: focus comes first, then the press counts.
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    Mouse(SDL_MOUSEBUTTONDOWN, 300, 480);
    EXPECT_EQ(Types(Events()),
              (std::vector<InputEventType>{InputEventType::Resume, InputEventType::PointerDown}));
}

TEST_F(InputTest, KeysMeanBackFullscreenAndQuit) {
    Key(SDLK_ESCAPE);
    Key(SDLK_AC_BACK);
    Key(SDLK_ESCAPE, KMOD_NONE, 1);  // auto-repeat is not a second press
    Key(SDLK_F11);
    Key(SDLK_RETURN, KMOD_LALT);
    Key(SDLK_RETURN);  // Enter alone does nothing
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_EQ(Types(Events()),
              (std::vector<InputEventType>{InputEventType::Back, InputEventType::Back,
                                           InputEventType::ToggleFullscreen, InputEventType::ToggleFullscreen,
                                           InputEventType::Quit}));
}

TEST_F(InputTest, InjectedPointerFollowsTheSameRules) {
    // Injected positions are already logical units and go straight into the queue, so this test
    // polls without Pump.
    input_.InjectPointer(InputEventType::PointerDrag, {10, 10});   // nothing held
    input_.InjectPointer(InputEventType::PointerDown, {-5, 100});  // outside the area
    input_.InjectPointer(InputEventType::PointerDown, {100, 200});
    input_.InjectPointer(InputEventType::PointerDown, {300, 300});  // already held
    input_.InjectPointer(InputEventType::PointerDrag, {100, 200});  // did not move
    // Outside the area a held pointer is clamped, x 5000 to 1080 with y kept, whereas the press at
    // x -5 was refused outright.
    input_.InjectPointer(InputEventType::PointerDrag, {5000, 250});
    input_.InjectPointer(InputEventType::PointerUp, {5000, 250});
    input_.InjectPointer(InputEventType::PointerUp, {5000, 250});  // not held any more
    std::vector<InputEvent> events;
    InputEvent e;
    while (input_.Poll(e)) events.push_back(e);
    ASSERT_EQ(Types(events),
              (std::vector<InputEventType>{InputEventType::PointerDown, InputEventType::PointerDrag,
                                           InputEventType::PointerUp}));
    // No pixel scaling is involved, so the positions compare exactly.
    EXPECT_EQ(events[0].position, (Vector2{100, 200}));
    EXPECT_EQ(events[1].position, (Vector2{1080, 250}));
    EXPECT_EQ(events[2].position, (Vector2{1080, 250}));
}

// Unlike a focus pair within one Pump, an injected pause and resume do not cancel out: each change
// of state is queued at once, and only the repeated call is dropped.
TEST_F(InputTest, InjectedPauseQueuesEachChangeOnce) {
    input_.InjectPause(true);
    input_.InjectPause(true);
    input_.InjectPause(false);
    std::vector<InputEventType> types;
    InputEvent e;
    while (input_.Poll(e)) types.push_back(e.type);
    EXPECT_EQ(types, (std::vector<InputEventType>{InputEventType::Pause, InputEventType::Resume}));
}

// Constructing an Input is enough, without a display. With these hints a touch also arrives as
// mouse events while a mouse makes no touch events, so fingers and mouse can share the mouse
// handling.
TEST(InputHints, OnePointerPath) {
    Platform::Input input;
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_TOUCH_MOUSE_EVENTS), "1");
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_MOUSE_TOUCH_EVENTS), "0");
}

}  // namespace
