#pragma once
// Easing curves: progress 0..1 in, eased progress out (0 at 0 and 1 at 1; back and elastic overshoot
// between).

namespace Platform {

enum class Ease {
    Linear = 0,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The eased value of progress t; t is clamped to 0..1 first.
float EaseValue(Ease ease, float t);

}  // namespace Platform
