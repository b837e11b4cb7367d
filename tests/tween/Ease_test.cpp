// Easing curves against values worked out by hand from their formulas.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/tween/Ease.h"

using namespace Platform;

namespace {

struct Case {
    Ease ease;
    float t;
    float expected;
};

// Half-way and quarter values of the closed forms (c1 = 1.70158 for the back curves).
const Case kCases[] = {
    {Ease::Linear, 0.25f, 0.25f},
    {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InSine, 0.5f, 1.0f - 0.70710678f},
    {Ease::OutSine, 0.5f, 0.70710678f},
    {Ease::InOutSine, 0.25f, 0.14644661f},
    {Ease::InBack, 0.5f, 2.70158f * 0.125f - 1.70158f * 0.25f},          // -0.0876975
    {Ease::OutBack, 0.5f, 1.0f - 2.70158f * 0.125f + 1.70158f * 0.25f},  // 1.0876975
    {Ease::OutElastic, 0.5f, 1.015625f},  // 2^-5 * sin(4.25 * 2pi/3) + 1, the sine is 0.5
    {Ease::InElastic, 0.5f, -0.015625f},
    {Ease::OutBounce, 0.5f, 0.765625f},  // 7.5625 * (0.5 - 1.5/2.75)^2 + 0.75
    {Ease::InBounce, 0.5f, 0.234375f},
    {Ease::InOutBounce, 0.25f, 0.1171875f},
};

}  // namespace

TEST(Ease, MatchesClosedForms) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "ease " << static_cast<int>(c.ease) << " t " << c.t);
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        SCOPED_TRACE(e);
        EXPECT_FLOAT_EQ(EaseValue(static_cast<Ease>(e), 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(EaseValue(static_cast<Ease>(e), 1.0f), 1.0f);
        EXPECT_FLOAT_EQ(EaseValue(static_cast<Ease>(e), -3.0f), 0.0f);  // clamped
        EXPECT_FLOAT_EQ(EaseValue(static_cast<Ease>(e), 7.0f), 1.0f);
        EXPECT_FLOAT_EQ(EaseValue(static_cast<Ease>(e), std::nanf("")), 0.0f);
    }
}

TEST(Ease, OutBackOvershootsLikeAReferenceCurve) {
    // A back-out from 0 to 100 in ten steps, rounded: the overshoot peaks at 110 on step 6.
    const int expected[] = {41, 71, 91, 103, 109, 110, 108, 105, 101, 100};
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(static_cast<int>(std::lround(100.0f * EaseValue(Ease::OutBack, (i + 1) / 10.0f))),
                  expected[i]);
    }
}
