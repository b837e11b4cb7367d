#include "rope/RopeCastResult.h"

#include <cmath>

namespace DrawRope {

RopeCastResult::RopeCastResult(Platform::Vector2 p) : point(Round(p)), isHit(false), taget(point) {}

RopeCastResult::RopeCastResult(Platform::Vector2 p, Platform::Vector2 target)
    : point(Round(p)), isHit(true), taget(target) {}

float RopeCastResult::Round(float value) {
    // nearbyint follows the default rounding mode: to nearest, ties to even.
    double scaled = static_cast<double>(value) * 1000.0;
    return static_cast<float>(std::nearbyint(scaled) / 1000.0);
}

Platform::Vector2 RopeCastResult::Round(Platform::Vector2 value) {
    return {Round(value.x), Round(value.y)};
}

}  // namespace DrawRope
