#pragma once
// Sees the player's input before the game does (the debug console); one filter for the process at a time.

#include "platform/core/Input.h"

namespace Platform {

class InputFilter {
  public:
    virtual ~InputFilter() = default;
    // A pointer or Back event about to be queued (real or injected); true takes it: the game never gets it.
    virtual bool Take(const InputEvent& event) = 0;
    // The mouse wheel turned by `notches` (positive: away from the player); true takes it: the game never
    // gets it.
    virtual bool Wheel(float notches) {
        (void)notches;
        return false;
    }
    // The debug key was pressed: F12, or the backtick key while no text field has the keyboard. True takes
    // it.
    virtual bool DebugKey() { return false; }
};

}  // namespace Platform
