// The side test and the unneeded-bend pass run on a faster form (signs of the rounded side values, the line
// set up once per pair). These tests compare them with the plain written forms on random inputs crowded
// around the rounding boundary, where a wrong shortcut would show. The sweeps' form of the pass (which puts
// back bends where the straight rope would cross a barrier) must be the same pass where nothing is crossed.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "platform/core/Engine.h"
#include "platform/physics/Physics2D.h"
#include "rope/RopeCast.h"
#include "rope/RopeCastResult.h"

using DrawRope::RopeCast;
using DrawRope::RopeCastResult;
using Platform::Vector2;

namespace {

// CheckIntersecting exactly as written: side values rounded to three decimals, then the product's sign.
bool PlainCheckIntersecting(Vector2 a, Vector2 b, Vector2 c, Vector2 d, bool towSides) {
    float k = a.y - b.y;
    float dx = b.x - a.x;
    float c0 = -(a.y * dx) - a.x * k;
    float sC = RopeCastResult::Round(k * c.x + dx * c.y + c0);
    float sD = RopeCastResult::Round(k * d.x + dx * d.y + c0);
    return (towSides && (sC == 0 || sD == 0)) || sC * sD < 0;
}

// CollapseRope exactly as written, on the plain side test.
void PlainCollapseRope(RopeCast::Path& points) {
    if (points.size() < 3) return;
    for (size_t i = 0; i + 2 < points.size(); ++i) {
        Vector2 a = points[i].point;
        size_t last = i == 0 ? points.size() - 2 : points.size() - 1;
        for (size_t j = i + 2; j <= last; ++j) {
            Vector2 b = points[j].point;
            size_t k = i + 1;
            while (k < j) {
                if (PlainCheckIntersecting(a, b, points[k].point, points[k].taget, true)) {
                    ++k;
                } else {
                    points.erase(points.begin() + static_cast<long>(k));
                    --j;
                    --last;
                }
            }
        }
    }
}

// Points near the line through a and b: on it, or off it by a side value near the 0.0005 rounding boundary.
struct Sampler {
    std::mt19937 rng{12345};
    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    Vector2 Any() {
        switch (rng() % 4) {
            case 0:
                return {Uniform(-10, 10), Uniform(-10, 10)};
            case 1:
                return RopeCastResult::Round(Vector2{Uniform(-10, 10), Uniform(-10, 10)});
            case 2:
                return {static_cast<float>(static_cast<int>(rng() % 9) - 4),
                        static_cast<float>(static_cast<int>(rng() % 9) - 4)};
            default:
                return {Uniform(-1000, 1000), Uniform(-0.01f, 0.01f)};
        }
    }
    Vector2 Near(Vector2 a, Vector2 b) {
        float t = Uniform(-2, 3);
        Vector2 on = a + (b - a) * t;
        Vector2 n{a.y - b.y, b.x - a.x};
        float len2 = n.x * n.x + n.y * n.y;
        if (len2 == 0) return on;
        // Offsets whose side value |AB| * dist lands near 0, 0.0005 and 0.0015.
        const float sides[] = {0.0f, 0.0005f, -0.0005f, 0.00049f, 0.00051f, 0.0015f, -0.0025f, 0.2f};
        float side = sides[rng() % 8] * (1 + Uniform(-1e-3f, 1e-3f));
        return on + n * (side / len2);
    }
};

}  // namespace

TEST(RopeCastEquivalence, CheckIntersectingMatchesTheRoundedFormula) {
    Sampler s;
    const float specials[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(), 3e38f, -0.0f};
    int nearZero = 0;
    for (int i = 0; i < 400000; ++i) {
        Vector2 a = s.Any(), b = (i % 7 == 0) ? a : s.Any();
        Vector2 c = (i % 2) ? s.Near(a, b) : s.Any();
        Vector2 d = (i % 3) ? s.Near(a, b) : s.Any();
        if (i % 1000 == 0) c.x = specials[(i / 1000) % 5];
        if (i % 1500 == 0) d.y = specials[(i / 1500) % 5];
        for (bool tow : {false, true}) {
            ASSERT_EQ(RopeCast::CheckIntersecting(a, b, c, d, tow), PlainCheckIntersecting(a, b, c, d, tow))
                << i << " a(" << a.x << "," << a.y << ") b(" << b.x << "," << b.y << ") c(" << c.x << ","
                << c.y << ") d(" << d.x << "," << d.y << ") tow " << tow;
        }
        float k = a.y - b.y, dx = b.x - a.x, c0 = -(a.y * dx) - a.x * k;
        if (std::fabs(k * c.x + dx * c.y + c0) < 0.002f) ++nearZero;
    }
    EXPECT_GT(nearZero, 50000) << "the sample must crowd the rounding boundary";
}

TEST(RopeCastEquivalence, CollapseRopeMatchesThePlainPass) {
    Platform::Engine::Instance().Reset();  // no collider anywhere: the sweeps' form has nothing to mend
    Sampler s;
    int removedSome = 0, keptSome = 0;
    for (int trial = 0; trial < 20000; ++trial) {
        int n = 3 + static_cast<int>(s.rng() % 30);
        RopeCast::Path path;
        Vector2 a = s.Any(), z = s.Any();
        path.emplace_back(a);
        for (int i = 1; i < n - 1; ++i) {
            Vector2 p = (s.rng() % 3) ? s.Near(a, z) : s.Any();
            Vector2 t = (s.rng() % 3) ? s.Near(a, z) : s.Any();
            if (s.rng() % 5)
                path.emplace_back(p, t);
            else
                path.emplace_back(p);
        }
        path.emplace_back(z);
        RopeCast::Path fast = path, plain = path, sweeps = path;
        RopeCast::CollapseRope(fast);
        PlainCollapseRope(plain);
        RopeCast::CollapseRope(sweeps, path, Platform::LayerMask::kAllLayers);
        ASSERT_EQ(fast.size(), plain.size()) << trial;
        ASSERT_EQ(sweeps.size(), plain.size()) << trial;
        for (size_t i = 0; i < fast.size(); ++i) {
            ASSERT_EQ(fast[i].point, plain[i].point) << trial << " " << i;
            ASSERT_EQ(fast[i].taget, plain[i].taget) << trial << " " << i;
            ASSERT_EQ(sweeps[i].point, plain[i].point) << trial << " " << i;
            ASSERT_EQ(sweeps[i].taget, plain[i].taget) << trial << " " << i;
        }
        if (fast.size() < path.size()) ++removedSome;
        if (fast.size() > 2) ++keptSome;
    }
    EXPECT_GT(removedSome, 2000);
    EXPECT_GT(keptSome, 2000);
}

TEST(RopeCastEquivalence, CheckIntersectingAgreesOnEveryFloatAroundTheRoundingBoundary) {
    // With A (0,0) and B (1,0) the side value of (x, y) is exactly y: walk every float near +-0.0005.
    int checked = 0;
    for (float centre : {0.0005f, -0.0005f, 0.0015f, 0.0025f}) {
        float s = centre;
        for (int i = 0; i < 3000; ++i) s = std::nextafter(s, 0.0f);
        for (int i = 0; i < 6000; ++i, s = std::nextafter(s, 1.0f)) {
            for (bool tow : {false, true}) {
                Vector2 c{0.0f, s}, d{3.0f, -1.0f};
                ASSERT_EQ(RopeCast::CheckIntersecting({0, 0}, {1, 0}, c, d, tow),
                          PlainCheckIntersecting({0, 0}, {1, 0}, c, d, tow))
                    << s;
                ++checked;
            }
        }
    }
    EXPECT_EQ(checked, 4 * 6000 * 2);
}
