#pragma once
// One pointer press, drag or release as components see it (the mouse stands in for the finger).

#include "platform/core/Vector.h"

namespace Platform {

struct PointerEvent {
    Vector2 position;       // screen pixels, origin bottom-left, y up (the camera's screen space)
    Vector2 worldPosition;  // `position` through the main camera; equal to `position` when there is none
    Vector2 delta;          // screen pixels moved since the previous event of this press (0 on the press)
    Vector2 pressPosition;  // screen pixels where the press began
    int pointerId = 0;      // 0: the mouse or the first finger
};

}  // namespace Platform
