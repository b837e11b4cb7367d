#pragma once
// One point of a rope path: where the rope passes, and whether a barrier put it there.

#include "platform/core/Vector.h"

namespace DrawRope {

struct RopeCastResult {
    Platform::Vector2 point;  // always rounded to three decimals
    bool isHit = false;       // a cast was stopped by a barrier here
    Platform::Vector2 taget;  // where that cast was heading (not rounded); `point` when no hit

    // A path point that is no hit: point = taget = Round(p).
    explicit RopeCastResult(Platform::Vector2 p);
    // A hit: point = Round(p), taget = target as given.
    RopeCastResult(Platform::Vector2 p, Platform::Vector2 target);

    Platform::Vector2 Point() const { return point; }
    bool IsHit() const { return isHit; }
    Platform::Vector2 Taget() const { return taget; }

    // Three decimals, ties to the even neighbour, computed in double and stored back as float.
    static float Round(float value);
    static Platform::Vector2 Round(Platform::Vector2 value);
    // The rope's "same point" rule: squared distance below 1e-10.
    static bool Coincide(Platform::Vector2 a, Platform::Vector2 b) { return (a - b).SqrMagnitude() < 1e-10f; }
};

}  // namespace DrawRope
