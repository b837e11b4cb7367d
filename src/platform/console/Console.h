#pragma once
// The in-game debug console: a floating pop-up button that opens a window of the latest log lines over every
// screen; process-wide, so it survives scene loads.

#include "platform/console/LogBuffer.h"
#include "platform/core/Log.h"

namespace Platform {

// The record of log lines runs from start-up whether or not the pop-up is enabled. While the pop-up is
// enabled, its button floats at the screen's right edge above every canvas, the debug key (F12 or backtick)
// toggles the window, and the console sees the player's input first (Input's filter): while the window
// shows, every press, drag, wheel turn and Back is the console's (Back closes it), none reaches the game.
// While disabled, nothing of it is drawn, no input is looked at, and it costs nothing per frame.
class Console {
  public:
    // Enabling adds its draw pass and input filter; disabling hides the window and removes both.
    static void SetPopupEnabled(bool enabled);
    static bool PopupEnabled();
    // Opens the window; ignored while the pop-up is disabled.
    static void Show();
    static void Hide();
    static bool IsVisible();
    // What the debug key does: opens or closes the window (while the pop-up is enabled).
    static void Toggle();

    // The record (the last 1000 lines); Clear on it is what the window's Clear does.
    static LogBuffer& Lines();
    // Level toggles of the window (all shown at first).
    static void SetLevelShown(Log::Level level, bool shown);
    static bool LevelShown(Log::Level level);
    // Lines the window shows now: the record's lines of the shown levels, oldest first.
    static std::size_t ShownLines(std::vector<LogBuffer::Line>& out);
    // Text rows the window is scrolled back from the newest (0: the newest row is at the bottom); the draw
    // pass limits it to the rows there are.
    static float ScrollRows();

    // Tests: the pop-up disabled, the window closed, every level shown, the scroll and any press forgotten
    // (the record keeps its lines).
    static void Reset();
};

}  // namespace Platform
