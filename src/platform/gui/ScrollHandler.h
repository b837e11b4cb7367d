#pragma once
// What a user-interface component implements to take the mouse wheel (scroll views).

#include "platform/core/Vector.h"

namespace Platform {

struct PointerEvent;

// The nearest ScrollHandler above the top-most graphic under the pointer gets each wheel turn; a graphic
// with none above (a pop-up's blocker) swallows it.
class ScrollHandler {
  public:
    virtual ~ScrollHandler() = default;
    // `notches` turned: x to the right, y away from the player.
    virtual void OnScroll(const PointerEvent&, Vector2 notches) { (void)notches; }
};

}  // namespace Platform
