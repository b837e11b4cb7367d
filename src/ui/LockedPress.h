#pragma once
// A press on something not open yet (a locked level, the coming-soon cell, a screen still to come): a short
// wobble of the pressed object and the soft "locked" sound, so the press is felt and heard.

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace Assets::Larkspan::Script {

class LockedPress : public Platform::Component {
  public:
    static constexpr float kSeconds = 0.32f;  // game time of the wobble
    static constexpr float kDegrees = 9.0f;   // its first swing; it dies away
    static constexpr int kSwings = 3;         // full swings back and forth

    // Scene hook on a button: its onClickLocked (or, for what is always locked, its onClick) calls Shake.
    void Shake();
    // Wobbles `target` about its own centre (a wobble under way starts again from rest) and plays the
    // locked sound.
    static void Play(Platform::Transform& target);
    // The wobble's angle from rest, in degrees, `seconds` after it began (0 from kSeconds on).
    static float AngleAt(float seconds);
};

}  // namespace Assets::Larkspan::Script
