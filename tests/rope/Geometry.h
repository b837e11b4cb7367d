#pragma once
// Exact geometry of axis-aligned boxes, independent of the physics engine, for checking rope shapes.

#include <algorithm>
#include <cmath>

#include "platform/core/Vector.h"

namespace RopeTest {

struct Box {
    Platform::Vector2 min, max;
    static Box Around(Platform::Vector2 centre, Platform::Vector2 size) {
        return {{centre.x - size.x / 2, centre.y - size.y / 2},
                {centre.x + size.x / 2, centre.y + size.y / 2}};
    }
};

// Distance from p to the box (0 inside), in double.
inline double DistanceToBox(Platform::Vector2 p, const Box& b) {
    double dx = std::max({static_cast<double>(b.min.x) - p.x, 0.0, static_cast<double>(p.x) - b.max.x});
    double dy = std::max({static_cast<double>(b.min.y) - p.y, 0.0, static_cast<double>(p.y) - b.max.y});
    return std::sqrt(dx * dx + dy * dy);
}

// Length of the part of segment a-b inside the box shrunk by `inset` on every side (Liang-Barsky), in double.
inline double LengthInside(Platform::Vector2 a, Platform::Vector2 b, const Box& box, double inset) {
    double x0 = box.min.x + inset, x1 = box.max.x - inset, y0 = box.min.y + inset, y1 = box.max.y - inset;
    if (x0 >= x1 || y0 >= y1) return 0.0;
    double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
    double t0 = 0.0, t1 = 1.0;
    auto clip = [&](double p, double q) {
        if (p == 0.0) return q >= 0.0;
        double t = q / p;
        if (p < 0.0) {
            if (t > t1) return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0) return false;
            t1 = std::min(t1, t);
        }
        return true;
    };
    if (!clip(-dx, a.x - x0) || !clip(dx, x1 - a.x) || !clip(-dy, a.y - y0) || !clip(dy, y1 - a.y))
        return 0.0;
    if (t1 <= t0) return 0.0;
    return (t1 - t0) * std::sqrt(dx * dx + dy * dy);
}

}  // namespace RopeTest
