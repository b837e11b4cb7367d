#pragma once
// The player's input as the game sees it: one pointer (mouse or finger) in logical units, back, pause and
// quit.

#include <cstddef>
#include <deque>
#include <string>

#include "platform/core/Vector.h"

namespace Platform {

enum class InputEventType {
    PointerDown,       // the finger touched the game area (presses in the letterbox bars are ignored)
    PointerDrag,       // the held finger moved (clamped to the game area)
    PointerUp,         // the held finger lifted (also sent when the game pauses while it is held)
    Back,              // Esc or the Android back key
    Pause,             // focus lost, minimised or sent to the background (once per change)
    Resume,            // back in front (once per change)
    ToggleFullscreen,  // F11 or Alt+Enter
    Quit,              // the window was closed or the system asked the game to end
    TextInput,         // typed or composed text (UTF-8, in `text`) for the focused input field
    EditKey,           // a text-editing key (in `key`) for the focused input field
    Wheel,             // the mouse wheel turned (`scroll`) with the pointer at `position` over the game area
};

// Keys that edit text rather than type it.
enum class EditKey { Backspace, Delete, Left, Right, Home, End, Submit };

struct InputEvent {
    InputEventType type = InputEventType::Quit;
    Vector2 position;               // logical units, origin top-left, y down; pointer events only
    std::string text;               // TextInput only: valid UTF-8
    EditKey key = EditKey::Submit;  // EditKey only
    Vector2 scroll;                 // Wheel only: notches, x to the right, y away from the player
};

class InputFilter;

class Input {
  public:
    // Sets SDL's pointer hints (touches also arrive as mouse events, the mouse never as touches, the
    // Android back key comes to the game); create it before the display starts SDL video.
    Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // The logical game area; pointer presses outside it (the letterbox bars) are ignored.
    void SetArea(float width, float height);
    // Reads SDL's pending events and queues the game's ones. A pause and resume that cancel out within
    // one call (Xvfb sends such a pair at start) queue nothing.
    void Pump();
    // Takes the oldest queued event; false when none is left.
    bool Poll(InputEvent& event);
    // Replays and tests: a pointer event that follows the same rules as the real pointer.
    void InjectPointer(InputEventType type, Vector2 position);
    // Replays and tests: the application went to the background (true) or came back (false).
    void InjectPause(bool paused);
    // Tests: the wheel turned by `notches` with the pointer at `position`, under the same rules.
    void InjectWheel(Vector2 position, Vector2 notches);

    // Every Input hands its pointer and Back events, the wheel and the debug key to this filter first
    // (nullptr: none). The filter must outlive its installation.
    static void SetFilter(InputFilter* filter);
    static InputFilter* Filter();

    bool Paused() const { return paused_; }
    bool PointerHeld() const { return held_; }
    Vector2 PointerPosition() const { return position_; }

  private:
    bool InArea(Vector2 p) const;
    Vector2 Clamp(Vector2 p) const;
    void Pointer(InputEventType type, Vector2 p);
    void SetPaused(bool paused);
    void Wheel(Vector2 position, Vector2 notches);
    void Push(InputEventType type, Vector2 p = {});

    std::deque<InputEvent> queue_;
    float width_ = 1080.0f;
    float height_ = 1920.0f;
    bool held_ = false;
    bool paused_ = false;
    bool pumping_ = false;
    size_t pumpStart_ = 0;  // queue size when the current Pump began
    Vector2 position_;
    Vector2 hover_;  // where the mouse was last seen, held or not (the wheel's position)
};

}  // namespace Platform
