#pragma once
// What the back key (Esc on the desktop, the Android back button) does: it acts on the screen on top.

#include <vector>

namespace Assets::Larkspan::Script {

class BackKey {
  public:
    BackKey() = delete;

    // One screen the key can meet: when `onTop` holds, `act` is what the key does there (no action: the
    // screen keeps the key, as a pop-up that blocks play until its own button is pressed).
    struct Entry {
        const char* screen;
        bool (*onTop)();
        void (*act)();
    };

    // The screens from the top of the drawing order down; the first one on top takes the key. A new
    // screen goes in above whatever it is drawn over.
    static const std::vector<Entry>& Table();

    // Acts on the top screen; false when none of the table was on top. The home screen is in the table
    // and ignores the key: a player presses it to leave something, so it never quits the game.
    static bool Press();
};

}  // namespace Assets::Larkspan::Script
