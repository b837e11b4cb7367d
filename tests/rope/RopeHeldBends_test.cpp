// The unneeded-bend pass as the sweeps run it: a segment left in place of removed sweep points that runs
// through a barrier (deeper than the casts' tolerance) gets removed points back; anything else is the
// written pass's result. Hand-made paths against one box, x 0..2, y 0..2.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Barriers.h"
#include "Geometry.h"
#include "platform/core/Engine.h"
#include "rope/RopeCast.h"

using DrawRope::RopeCast;
using DrawRope::RopeCastResult;
using Platform::Vector2;

namespace {

RopeCastResult P(float x, float y) {
    return RopeCastResult(Vector2{x, y});
}
RopeCastResult Hit(float x, float y, float tx, float ty) {
    return RopeCastResult(Vector2{x, y}, Vector2{tx, ty});
}

std::vector<Vector2> Points(const RopeCast::Path& path) {
    std::vector<Vector2> out;
    for (const auto& r : path) out.push_back(r.point);
    return out;
}

class RopeHeldBends : public ::testing::Test {
  protected:
    void SetUp() override {
        Platform::Engine::Instance().Reset();
        RopeTest::UseRopeLayers();
        box = barriers.Add({1, 1}, {2, 2});
        wallMask = Platform::LayerMask::GetMask({"Wall"});
    }
    void TearDown() override { Platform::Engine::Instance().Reset(); }

    RopeTest::Barriers barriers;
    RopeTest::Box box;
    int wallMask = 0;
};

}  // namespace

TEST_F(RopeHeldBends, PutsBackWhatTheStraightRopeNeedsAndNothingElse) {
    // M holds the bottom-right corner (2, 0) at the rope radius; X lies on the right face.
    const RopeCastResult a = P(0, -2), m = Hit(2.177f, -0.177f, 1.5f, 0.3f), e = P(4, 3);
    struct Case {
        RopeCast::Path swept;  // the path before any thinning
        RopeCast::Path in;     // what the spacing and alignment passes left of it
        std::vector<Vector2> out;
        const char* why;
    };
    const std::vector<Case> cases = {
        {{a, m, e},
         {a, e},
         {{0, -2}, {2.177f, -0.177f}, {4, 3}},
         "the segment left in place of a removed point crosses the box: the point comes back"},
        {{a, m, Hit(2.25f, 1, 2.26f, 1), e},
         {a, Hit(2.25f, 1, 2.26f, 1), e},
         {{0, -2}, {2.177f, -0.177f}, {4, 3}},
         "with the corner back, the written pass goes on from it and drops the face point it no longer "
         "needs"},
        {{P(0, -2), Hit(2.5f, -0.5f, 2.4f, 0), P(4, 0.5f)},
         {P(0, -2), P(4, 0.5f)},
         {{0, -2}, {4, 0.5f}},
         "a segment that passes the box stays, though a point was removed"},
        {{P(0.993f, -1), m, P(3, 1.007f)},
         {P(0.993f, -1), P(3, 1.007f)},
         {{0.993f, -1}, {3, 1.007f}},
         "a segment that clips the corner by a few thousandths is within the casts' tolerance: it stays"},
        {{P(1, 1), Hit(2.25f, 1, 3, 1), P(4, 3)},
         {P(1, 1), P(4, 3)},
         {{1, 1}, {4, 3}},
         "from a point inside the box no bend could help: it stays"},
        {{P(-1, 1), Hit(3, 1, 2, 1), P(3, 1.5f)},
         {P(-1, 1), P(3, 1.5f)},
         {{-1, 1}, {3, 1.5f}},
         "when even the sweep's own neighbouring points are blocked, the thinning is not to blame: it stays"},
        {{a, e}, {a, e}, {{0, -2}, {4, 3}}, "nothing was removed: nothing is checked or put back"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        RopeCast::Path path = c.in;
        RopeCast::CollapseRope(path, c.swept, wallMask);
        EXPECT_EQ(Points(path), c.out);
        RopeCast::Path plain = c.in;
        RopeCast::CollapseRope(plain);
        RopeCast::Path noBarriers = c.in;
        RopeCast::CollapseRope(noBarriers, c.swept, Platform::LayerMask::GetMask({"Enemy"}));
        EXPECT_EQ(Points(noBarriers), Points(plain)) << "with no barrier in the mask it is the written pass";
    }
}

TEST_F(RopeHeldBends, APathThatIsNoThinningOfTheSweepGetsTheWrittenPass) {
    // The straight segment crosses the box, but the given sweep does not hold these points.
    RopeCast::Path path = {P(0, -2), P(4, 3)};
    RopeCast::CollapseRope(path, {P(0, -2), Hit(2.177f, -0.177f, 1.5f, 0.3f), P(4, 3.5f)}, wallMask);
    EXPECT_EQ(Points(path), (std::vector<Vector2>{{0, -2}, {4, 3}}));
    RopeCast::Path empty;
    RopeCast::CollapseRope(empty, {}, wallMask);
    EXPECT_TRUE(empty.empty());
}
