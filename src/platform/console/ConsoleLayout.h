#pragma once
// Where the debug console's pop-up button, window and controls sit on a screen, in logical units (origin
// top-left, y down), and which control a point hits.

#include "platform/core/Vector.h"
#include "platform/render/Display.h"

namespace Platform {

struct ConsoleLayout {
    enum class Control {
        None,
        Popup,        // the floating button that opens the window
        Close,        // the window's close button
        Clear,        // empties the record
        FilterDebug,  // the four level toggles, in level order
        FilterInfo,
        FilterWarn,
        FilterError,
        Lines,     // the scrolling lines
        Window,    // elsewhere on the window
        Backdrop,  // outside the window (the dimmed game)
    };
    static constexpr int kFilters = 4;

    float fontSize = 28.0f;   // text height
    float rowHeight = 36.0f;  // distance between text rows
    Rect screen;
    Rect popup;
    Rect window;
    Rect title;  // the title bar (title text and the close button)
    Rect close;
    Rect filters[kFilters];
    Rect clear;
    Rect lines;  // the text area, inside the window's padding

    // The layout for a screen of width x height logical units (both above 0; 1080 wide is the game's).
    static ConsoleLayout For(float width, float height);
    // The control under `p`: with the window shown, one of the window's or Backdrop; without, Popup or None.
    Control Hit(Vector2 p, bool windowShown) const;
    // Rows of text that fit in the lines area.
    int VisibleRows() const;

    static bool Inside(const Rect& r, Vector2 p) {
        return p.x >= r.x && p.y >= r.y && p.x < r.x + r.w && p.y < r.y + r.h;
    }
};

}  // namespace Platform
