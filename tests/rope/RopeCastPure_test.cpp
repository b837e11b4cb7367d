// The rope's pure geometry: rounding, the stepping rule, the side and alignment tests and the three thinning
// passes, each as a table of hand-worked cases.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "rope/RopeCast.h"
#include "rope/RopeCastResult.h"

using DrawRope::RopeCast;
using DrawRope::RopeCastResult;
using Platform::Vector2;

namespace {

// A point without a cast target. Its target equals its own rounded point, so in the side test both
// values are the same and it can only count as needed when it lies on the line.
RopeCastResult P(float x, float y) {
    return RopeCastResult(Vector2{x, y});
}
// A bend whose cast was heading for (tx, ty). The constructor rounds the point to three decimals
// but leaves the target as given.
RopeCastResult Hit(float x, float y, float tx, float ty) {
    return RopeCastResult(Vector2{x, y}, Vector2{tx, ty});
}

std::vector<Vector2> Points(const RopeCast::Path& path) {
    std::vector<Vector2> out;
    for (const auto& r : path) out.push_back(r.point);
    return out;
}

std::string Show(const std::vector<Vector2>& pts) {
    std::string s;
    char buf[64];
    for (auto p : pts) {
        // %g prints six significant digits, so two points that differ further down look the same
        // in a failure message.
        std::snprintf(buf, sizeof buf, "(%g, %g) ", static_cast<double>(p.x), static_cast<double>(p.y));
        s += buf;
    }
    return s;
}

}  // namespace

// Sixteenths are exact in binary, so they make true ties: 0.0625 x 1000 is 62.5 and goes to the
// even 62, while 0.1875 x 1000 is 187.5 and goes to the even 188.
TEST(RopeRound, ThreeDecimalsTiesToEvenInDouble) {
    struct Case {
        float in;
        float out;
        const char* why;
    };
    const Case cases[] = {
        {0.0625f, 0.062f, "exact half goes down to the even neighbour"},
        {0.1875f, 0.188f, "exact half goes up to the even neighbour"},
        {-0.0625f, -0.062f, "negative half, even neighbour"},
        {-0.1875f, -0.188f, "negative half, even neighbour"},
        {2.0625f, 2.062f, "half with an integer part"},
        {0.3f, 0.3f, "already three decimals"},
        {0.12345f, 0.123f, "nearer neighbour below"},
        {-0.12367f, -0.124f, "nearer neighbour, negative"},
        // The float nearest 0.0005 lies just above it: in double that rounds up; a float product would give
        // exactly 0.5 and round to 0.
        {0.0005f, 0.001f, "float just above a half, seen in double"},
        {-0.0005f, -0.001f, "same, negative"},
        {0.0025f, 0.002f, "float just below a half"},
        {1234.5678f, 1234.568f, "large value"},
        {0.0f, 0.0f, "zero"},
        {16777216.0f, 16777216.0f, "beyond float's integer precision: unchanged"},
        {100000.1f, 100000.1f, "ulp above 0.001: unchanged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(RopeCastResult::Round(c.in), c.out) << c.in;
    }
}

TEST(RopeRound, KeepsNonFiniteValuesAndRoundsBothComponents) {
    // NaN is not equal to itself, so the result needs isnan instead of EXPECT_EQ.
    EXPECT_TRUE(std::isnan(RopeCastResult::Round(std::numeric_limits<float>::quiet_NaN())));
    EXPECT_EQ(RopeCastResult::Round(std::numeric_limits<float>::infinity()),
              std::numeric_limits<float>::infinity());
    EXPECT_EQ(RopeCastResult::Round(Vector2{0.0625f, -0.1875f}), (Vector2{0.062f, -0.188f}));
}

TEST(RopeRound, IsIdempotentAndMovesAtMostHalfAThousandth) {
    // The fixed seed makes a failing value come up again on the next run.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> dist(-2000.0f, 2000.0f);
    for (int i = 0; i < 20000; ++i) {
        float x = dist(rng);
        float r = RopeCastResult::Round(x);
        // Stored points may be rounded again when they pass through another constructor, so a
        // second rounding must give back the very same float or the joints would drift.
        ASSERT_EQ(RopeCastResult::Round(r), r) << x;
        // The extra 1e-4 covers storing the result as a float: just below 2000 neighbouring floats
        // lie about 0.00012 apart, so the nearest one can be off by 0.00006.
        ASSERT_LE(std::fabs(static_cast<double>(r) - static_cast<double>(x)), 0.0005 + 1e-4) << x;
    }
}

TEST(RopeCastResult, ConstructorsRoundThePointButNotTheTarget) {
    RopeCastResult plain(Vector2{1.0625f, 2.0004f});
    EXPECT_EQ(plain.Point(), (Vector2{1.062f, 2.0f}));
    EXPECT_FALSE(plain.IsHit());
    EXPECT_EQ(plain.Taget(), plain.Point());

    RopeCastResult hit(Vector2{1.0625f, 2.0004f}, Vector2{3.0001f, 4.0f});
    EXPECT_EQ(hit.Point(), (Vector2{1.062f, 2.0f}));
    EXPECT_TRUE(hit.IsHit());
    // 3.0001 would have become 3.0 under rounding, so this comparison tells a kept target from a
    // rounded one.
    EXPECT_EQ(hit.Taget(), (Vector2{3.0001f, 4.0f}));
}

TEST(RopeCastResult, CoincideBelowTheSquaredDistanceRule) {
    // The two checks bracket the limit on the squared distance: 0.000009 apart is the same point,
    // 0.00002 apart is not. Points that differ by a whole thousandth are therefore distinct.
    EXPECT_TRUE(RopeCastResult::Coincide({1, 1}, {1.000009f, 1}));  // 8.1e-11
    EXPECT_FALSE(RopeCastResult::Coincide({1, 1}, {1.00002f, 1}));  // 4e-10
}

// The segment (0, 0) to (4, 3) has length 5, so a step of 2.5 gives (4 x 2.5 / 5, 3 x 2.5 / 5) =
// (2, 1.5).
TEST(RopeCastStep, PointTowardsFollowsTheWrittenFormula) {
    // Formula, end clamp, and the exact-zero rule: a tiny but nonzero segment still steps from P.
    EXPECT_EQ(RopeCast::PointTowards({0, 0}, {4, 3}, 2.5f), (Vector2{2.0f, 1.5f}));
    EXPECT_EQ(RopeCast::PointTowards({0, 0}, {4, 3}, 5.0f), (Vector2{4, 3}));
    // A step longer than the segment stops at Q and does not run on past it.
    EXPECT_EQ(RopeCast::PointTowards({0, 0}, {4, 3}, 7.0f), (Vector2{4, 3}));
    EXPECT_EQ(RopeCast::PointTowards({0, 0}, {1e-6f, 0}, 0.0f), (Vector2{0, 0}));
    // With P equal to Q the formula would divide 0 by 0 and return NaN, so this case must be
    // caught before the division.
    EXPECT_EQ(RopeCast::PointTowards({2, 2}, {2, 2}, 0.0f), (Vector2{2, 2}));
    // ((Q - P) * s) / |Q - P|, not (Q - P) * (s / |Q - P|): the two differ in the last bit here.
    Vector2 p{0.1f, 0.7f}, q{3.3f, -1.9f};
    float s = 1.7f;
    Vector2 d = q - p;
    float len = d.Magnitude();
    Vector2 written{p.x + (d.x * s) / len, p.y + (d.y * s) / len};
    EXPECT_EQ(RopeCast::PointTowards(p, q, s), written);
}

// The side value of (x, y) is (a.y - b.y) * x + (b.x - a.x) * y plus a constant that makes it 0 on
// the line, rounded to three decimals. For the oblique line (1, 1) to (3, 2) it is -x + 2y - 1:
// (2, 2) gives 1 and (2, 1) gives -1, so they are on opposite sides. The value is not divided by
// |AB|, so a longer line tells smaller offsets apart.
TEST(RopeCastSides, CheckIntersectingTable) {
    struct Case {
        Vector2 a, b, c, d;
        bool towSides;
        bool expected;
        const char* why;
    };
    const Case cases[] = {
        {{0, 0}, {0, 1}, {-1, 5}, {1, 5}, false, true, "opposite sides of a vertical line"},
        {{0, 0}, {0, 1}, {-1, 5}, {0, 5}, false, false, "D on the line, one side only"},
        {{0, 0}, {0, 1}, {-1, 5}, {0, 5}, true, true, "D on the line counts with TowSides"},
        {{0, 0}, {0, 1}, {-1, 5}, {-2, -5}, true, false, "same side"},
        {{0, 0}, {1, 0}, {100, 1}, {100, -1}, false, true, "the infinite line, not the segment"},
        {{0, 0},
         {1, 0},
         {0, 0.0004f},
         {0, -1},
         false,
         false,
         "side 0.0004 rounds to 0: not strictly opposite"},
        {{0, 0}, {1, 0}, {0, 0.0004f}, {0, -1}, true, true, "side rounding to 0 is on the line"},
        {{0, 0}, {1, 0}, {0, 0.0006f}, {0, -1}, false, true, "side 0.0006 rounds to 0.001"},
        {{0, 0},
         {10, 0},
         {0, 0.00004f},
         {5, 5},
         true,
         true,
         "side scales with |AB|: 10 x 0.00004 rounds to 0"},
        {{0, 0}, {10, 0}, {0, 0.00006f}, {5, 5}, true, false, "10 x 0.00006 rounds to 0.001, same side"},
        {{1, 1}, {3, 2}, {2, 2}, {2, 1}, false, true, "oblique line"},
        {{1, 1}, {1, 1}, {2, 2}, {3, 1}, true, true, "degenerate line: every side value is 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(RopeCast::CheckIntersecting(c.a, c.b, c.c, c.d, c.towSides), c.expected);
    }
}

// The expected values follow from comparing the directions of A and B as seen from C, as angles in
// radians rounded to three decimals. An offset of 0.0004 at distance 1 rounds to angle 0 and
// matches; 0.0006 rounds to 0.001 and does not. Angles just either side of pi have opposite signs,
// so they differ although the directions nearly agree.
TEST(RopeCastSides, CheckAlignmentTable) {
    struct Case {
        Vector2 a, b, c;
        bool expected;
        const char* why;
    };
    const Case cases[] = {
        {{0, 0}, {1, 0}, {2, 0}, true, "B between C and A"},
        {{1, 0}, {0, 0}, {2, 0}, true, "B beyond A, same direction from C"},
        {{0, 0}, {3, 0}, {2, 0}, false, "B behind C"},
        {{0, 1}, {1, 0}, {0, 0}, false, "right angle"},
        {{10, 0}, {1, 0.0004f}, {0, 0}, true, "0.4 milliradian rounds to the same"},
        {{10, 0}, {1, 0.0006f}, {0, 0}, false, "0.6 milliradian rounds away"},
        {{-1, 0.0001f}, {-1, -0.0001f}, {0, 0}, false, "either side of the +-pi cut"},
        {{5, 5}, {7, 7}, {6, 6}, false, "opposite diagonal directions"},
        {{2, 3}, {4, 6}, {0, 0}, true, "diagonal, same direction"},
        {{0, 0}, {1, 0}, {0, 0}, true, "A at C has angle 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(RopeCast::CheckAlignment(c.a, c.b, c.c), c.expected);
    }
}

// The first and last points are kept whatever their spacing. When two middle points are too close,
// the one nearer its outer neighbour goes: with 0, 1, 1.1, 3 the gaps are 1 and 1.9, so 1 is
// removed; with 0, 2, 2.1, 3 they are 2 and 0.9, so 2.1 is removed.
TEST(RopeCastThinning, CollapseSpaceTable) {
    struct Case {
        RopeCast::Path in;
        float minSpace;
        std::vector<Vector2> out;
        const char* why;
    };
    // The tie case uses 1.125 and 2.125 because floats hold them exactly. Both outer gaps are then
    // exactly 1, and the result shows the tie rule instead of a rounding error. In the run from
    // the start, 0.1 and 0.2 lie within 0.25 of the first point and go, while 0.3 is far enough
    // and stays.
    const std::vector<Case> cases = {
        {{P(0, 0), P(0.01f, 0)}, 0.25f, {{0, 0}, {0.01f, 0}}, "two close points both stay"},
        {{P(0, 0), P(0.1f, 0), P(1, 0)}, 0.25f, {{0, 0}, {1, 0}}, "close to the first: the second goes"},
        {{P(0, 0), P(1, 0), P(1.1f, 0)},
         0.25f,
         {{0, 0}, {1.1f, 0}},
         "close to the last: the one before goes"},
        {{P(0, 0), P(1, 0), P(1.1f, 0), P(3, 0)},
         0.25f,
         {{0, 0}, {1.1f, 0}, {3, 0}},
         "middle pair, A nearer its predecessor: A goes"},
        {{P(0, 0), P(2, 0), P(2.1f, 0), P(3, 0)},
         0.25f,
         {{0, 0}, {2, 0}, {3, 0}},
         "middle pair, B nearer its successor: B goes"},
        {{P(0, 0), P(1, 0), P(1.125f, 0), P(2.125f, 0)},
         0.25f,
         {{0, 0}, {1, 0}, {2.125f, 0}},
         "equal neighbour distances: B goes"},
        {{P(0, 0), P(0.1f, 0), P(0.2f, 0), P(0.3f, 0), P(2, 0)},
         0.25f,
         {{0, 0}, {0.3f, 0}, {2, 0}},
         "a run of close points from the start: the same index is tested again"},
        {{P(0, 0), P(0.1f, 0), P(0.15f, 0)}, 0.25f, {{0, 0}, {0.15f, 0}}, "all close: first and last stay"},
        {{P(0, 0), P(1, 0), P(2, 0)}, 0.25f, {{0, 0}, {1, 0}, {2, 0}}, "nothing close"},
        {{P(0, 0)}, 0.25f, {{0, 0}}, "one point"},
        {{}, 0.25f, {}, "empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The pass edits the path in place and the table is const, so each case works on a copy.
        RopeCast::Path path = c.in;
        RopeCast::CollapseSpace(path, c.minSpace);
        EXPECT_EQ(Points(path), c.out) << Show(Points(path));
    }
}

// A middle point goes when it and the point before it lie in the same direction as seen from the
// point after it. For 1, 0, 2 on the x axis both lie to the left of 2, so 0 goes; for 0, 2, 1 they
// lie on opposite sides of 1, so the turn at 2 stays. In the long line each removal creates a new
// triple, which must be tested too or some inner points would be left.
TEST(RopeCastThinning, CollapseAlignmentTable) {
    struct Case {
        RopeCast::Path in;
        std::vector<Vector2> out;
        const char* why;
    };
    const std::vector<Case> cases = {
        {{P(0, 0), P(1, 0), P(2, 0)}, {{0, 0}, {2, 0}}, "middle of a line goes"},
        {{P(0, 0), P(1, 1), P(2, 0)}, {{0, 0}, {1, 1}, {2, 0}}, "a bend stays"},
        {{P(1, 0), P(0, 0), P(2, 0)}, {{1, 0}, {2, 0}}, "an overshoot in the same direction goes"},
        {{P(0, 0), P(2, 0), P(1, 0)}, {{0, 0}, {2, 0}, {1, 0}}, "a turn back stays"},
        {{P(0, 0), P(1, 0), P(2, 0), P(3, 0), P(4, 0)},
         {{0, 0}, {4, 0}},
         "a long line collapses to its ends"},
        {{P(0, 0), P(1, 0), P(2, 0), P(2, 1)}, {{0, 0}, {2, 0}, {2, 1}}, "line then corner"},
        {{P(0, 0), P(1, 1), P(2, 0), P(3, 0), P(4, 0)}, {{0, 0}, {1, 1}, {2, 0}, {4, 0}}, "corner then line"},
        {{P(0, 0), P(1, 0)}, {{0, 0}, {1, 0}}, "two points"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        RopeCast::Path path = c.in;
        RopeCast::CollapseAlignment(path);
        EXPECT_EQ(Points(path), c.out) << Show(Points(path));
    }
}

// A bend stays when its point and its target lie on opposite sides of the straight line A-B, or
// when one of them is on it. In the first case, with A (0, 0) and B (2, 1), the side value is -x +
// 2y: the bend (1, 1) gives 1 and its target (1, -1) gives -3, so it stays. With target (1, 2) it
// would be 3, the same sign, and the bend goes.
TEST(RopeCastThinning, CollapseRopeTable) {
    struct Case {
        RopeCast::Path in;
        std::vector<Vector2> out;
        const char* why;
    };
    // Seen from the first point, the last one is not used as B, so a path that shrinks to three
    // points keeps its middle one. That is why (2, 1) survives in the final case although it is no
    // hit either.
    const std::vector<Case> cases = {
        // The line from (0,0) to (2,1) passes below (1,1); a cast heading for (1,-1) was stopped across it.
        {{P(0, 0), Hit(1, 1, 1, -1), Hit(2, 1, 2, 3), P(3, 3)},
         {{0, 0}, {1, 1}, {2, 1}, {3, 3}},
         "both bends separate their casts from the straight rope"},
        {{P(0, 0), Hit(1, 1, 1, 2), Hit(2, 1, 2, 3), P(3, 3)},
         {{0, 0}, {2, 1}, {3, 3}},
         "first bend's cast stays on its side of the line: it goes"},
        {{P(0, 0), Hit(1, 1, 1, -1), Hit(2, 1, 2, -3), P(3, 3)},
         {{0, 0}, {1, 1}, {3, 3}},
         "second bend's cast stays on its side of the line to the end: it goes"},
        {{P(0, 0), Hit(1, 1, 1, 2), P(2, 0)},
         {{0, 0}, {1, 1}, {2, 0}},
         "three points: seen from the first point the last is never B"},
        {{P(0, 0), Hit(1, 0.5f, 1, 2), Hit(2, 1, 2, 3), P(3, 3)},
         {{0, 0}, {1, 0.5f}, {2, 1}, {3, 3}},
         "a bend on the straight line stays (TowSides)"},
        // From (0,0): B = (2,1) drops (1,1) [target above]; then B = (3,1) keeps (2,1) [target (2,0) below].
        {{P(0, 0), Hit(1, 1, 1, 3), Hit(2, 1, 2, 0), Hit(3, 1, 3, 5), P(4, 4)},
         {{0, 0}, {2, 1}, {3, 1}, {4, 4}},
         "after a removal B shifts down and the next B is tested"},
        {{P(0, 0), P(1, 1), P(2, 1), P(3, 3)},
         {{0, 0}, {2, 1}, {3, 3}},
         "a point that is no hit and off the line goes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        RopeCast::Path path = c.in;
        RopeCast::CollapseRope(path);
        EXPECT_EQ(Points(path), c.out) << Show(Points(path));
    }
}
