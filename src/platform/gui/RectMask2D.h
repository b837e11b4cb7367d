#pragma once
// Clips what is drawn below this object to its rectangle (a scroll view's viewport); presses outside the
// rectangle miss what is below it, and graphics wholly outside are neither drawn nor hit.

#include "platform/core/Component.h"

namespace Platform {

// Nested masks clip to the intersection of their rectangles. The clip is the screen-aligned box around
// the rectangle (a turned mask clips to its bounding box).
class RectMask2D : public Component {
  public:
    void Awake() override;
};

}  // namespace Platform
