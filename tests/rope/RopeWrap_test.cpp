// The rope on real colliders: single casts, sweeps, wrapping round corners and unwrapping again.
//
// Tolerance: bend points come from Box2D shape casts, which stop within about 0.0025 units of a surface and
// may differ by up to 0.02 units at grazing angles; bends are therefore checked against exact box geometry
// within kCastTol (plus the 0.0005 of rounding). Points that no cast produced (ends, straight results) are
// built from the same representation (RopeCastResult::Round of the input) and compared exactly.
#include <gtest/gtest.h>

#include "Barriers.h"
#include "Geometry.h"
#include "RopeRig.h"
#include "WrittenSweep.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "rope/RopeCast.h"

using namespace DrawRope;
using Platform::Vector2;
using RopeTest::Barriers;
using RopeTest::Box;
using RopeTest::RopeRig;

namespace {

constexpr float kR = 0.25f;         // rope radius of a 0.5-thick rope
constexpr double kCastTol = 0.025;  // Box2D contact tolerance at grazing angles, plus rounding

class RopeWrap : public ::testing::Test {
  protected:
    void SetUp() override {
        Platform::SceneManager::Reset();
        Platform::Engine::Instance().Reset();
        RopeTest::UseRopeLayers();
        wallMask = Platform::LayerMask::GetMask({"Wall"});
    }
    void TearDown() override {
        Platform::SceneManager::Reset();
        Platform::Engine::Instance().Reset();
    }

    // The rig of RopeRig.json among the barriers of another fixture scene, whose boxes become `barriers`.
    RopeRig LoadRig(const std::string& barrierScene) {
        EXPECT_TRUE(RopeTest::LoadFixture("RopeRig.json"));
        EXPECT_TRUE(RopeTest::LoadFixture(barrierScene + ".json"));
        barriers.CollectFrom(barrierScene);
        EXPECT_FALSE(barriers.boxes.empty());
        Platform::Physics2D::SyncTransforms();
        return RopeRig(RopeRig::FromScene{});
    }

    // Every segment stays out of every box; every joint is at least the rope radius from every box.
    void ExpectClear(const RopeRig& rig) {
        std::vector<Vector2> joints = rig.Joints();
        for (size_t i = 0; i + 1 < joints.size(); ++i)
            for (const Box& b : barriers.boxes)
                EXPECT_EQ(RopeTest::LengthInside(joints[i], joints[i + 1], b, 0.0), 0.0)
                    << "segment " << i << " passes through a barrier";
        for (size_t i = 1; i + 1 < joints.size(); ++i)
            for (const Box& b : barriers.boxes)
                EXPECT_GE(RopeTest::DistanceToBox(joints[i], b), kR - kCastTol) << "bend " << i;
    }
    // The chain is connected and its running length is the sum of its segments.
    void ExpectConnected(const RopeRig& rig, Vector2 anchor) {
        ASSERT_GT(rig.rope->Count(), 0);
        EXPECT_EQ(rig.rope->Item(0)->StartPoint(), RopeCastResult::Round(anchor));
        double sum = 0;
        for (int i = 0; i < rig.rope->Count(); ++i) {
            if (i > 0) {
                EXPECT_EQ(rig.rope->Item(i)->StartPoint(), rig.rope->Item(i - 1)->EndPoint());
            }
            sum += rig.rope->Item(i)->Distance();
        }
        EXPECT_NEAR(rig.rope->Distance(), sum, 1e-3);
    }
    static double Dist(Vector2 a, Vector2 b) { return Vector2::Distance(a, b); }

    // The rope lies round `box`: every bend touches it (its centre at the rope radius from the surface, on a
    // face or round a corner), and the listed corners each hold a bend, in the order the rope passes them.
    void ExpectWrapped(const RopeRig& rig, const Box& box, const std::vector<Vector2>& corners) {
        std::vector<Vector2> joints = rig.Joints();
        for (size_t i = 1; i + 1 < joints.size(); ++i)
            EXPECT_NEAR(RopeTest::DistanceToBox(joints[i], box), kR, kCastTol)
                << "bend " << i << " (" << joints[i].x << ", " << joints[i].y << ") does not touch the box";
        size_t next = 1;
        for (size_t c = 0; c < corners.size(); ++c) {
            while (next + 1 < joints.size() && Dist(joints[next], corners[c]) > kR + kCastTol) ++next;
            EXPECT_LT(next + 1, joints.size()) << "no bend round corner " << c << " after the previous one";
        }
    }

    Barriers barriers;
    int wallMask = 0;
};

}  // namespace

TEST_F(RopeWrap, RayCastStopsTheCircleAtTheBarrier) {
    barriers.Add({2.5f, 0}, {1, 4});  // face at x = 2
    RopeCastResult res = RopeCast::RayCast({0, 0}, {5, 0}, kR, wallMask);
    EXPECT_TRUE(res.IsHit());
    EXPECT_NEAR(res.Point().x, 2.0f - kR, kCastTol);
    EXPECT_NEAR(res.Point().y, 0.0f, 1e-3);
    EXPECT_EQ(res.Point(), RopeCastResult::Round(res.Point())) << "hit points are rounded";
    EXPECT_EQ(res.Taget(), (Vector2{5, 0})) << "the target is kept as given";

    RopeCastResult miss = RopeCast::RayCast({0, 3}, {5.0004f, 3}, kR, wallMask);
    EXPECT_FALSE(miss.IsHit());
    EXPECT_EQ(miss.Point(), (Vector2{5.0f, 3}));
    EXPECT_FALSE(RopeCast::RayCast({0, 0}, {5, 0}, kR, Platform::LayerMask::GetMask({"Enemy"})).IsHit())
        << "other layers are not barriers";
}

TEST_F(RopeWrap, RayCastOfNoLengthQueriesNothing) {
    barriers.Add({0, 0}, {2, 2});
    // From inside the box: a query would report the box at fraction 0.
    RopeCastResult res = RopeCast::RayCast({0.0625f, 0.1f}, {0.0625f, 0.1f}, kR, wallMask);
    EXPECT_FALSE(res.IsHit());
    EXPECT_EQ(res.Point(), (Vector2{0.062f, 0.1f}));
    EXPECT_TRUE(RopeCast::RayCast({0.0625f, 0.1f}, {0.0625f, 0.2f}, kR, wallMask).IsHit()) << "control";
}

TEST_F(RopeWrap, SweepOfAnUnchangedSegmentReturnsItsRoundedEnds) {
    barriers.Add({0, 2}, {2, 1});  // across the segment
    RopeCast::Path path =
        RopeCast::LineCast({0, 0}, {0.0004f, 4.0625f}, {0, 0}, {0.0004f, 4.0625f}, kR, wallMask);
    ASSERT_EQ(path.size(), 2u);
    EXPECT_EQ(path[0].Point(), (Vector2{0, 0}));
    EXPECT_EQ(path[1].Point(), (Vector2{0, 4.062f}));
    EXPECT_FALSE(path[0].IsHit() || path[1].IsHit());
}

TEST_F(RopeWrap, SweepWithNoBarrierInReachReturnsTheNewEnds) {
    barriers.Add({20, 20}, {1, 1});
    RopeCast::Path path = RopeCast::LineCast({0, 0}, {0, 5}, {0, 0}, {3.0001f, 4}, kR, wallMask);
    ASSERT_EQ(path.size(), 2u);
    EXPECT_EQ(path[0].Point(), (Vector2{0, 0}));
    EXPECT_EQ(path[1].Point(), (Vector2{3, 4}));
    RopeCast::Path bend = RopeCast::LineCast({0, 0}, {0, 5}, {3, 5}, {0, 0}, {3, 4}, kR, wallMask);
    ASSERT_EQ(bend.size(), 2u);
    EXPECT_EQ(bend[1].Point(), (Vector2{3, 4}));
}

TEST_F(RopeWrap, SweepEndsWhereTheLastCastIsStopped) {
    barriers.Add({0, 6}, {4, 1});  // the new end lies inside it
    RopeCast::Path path = RopeCast::LineCast({0, 0}, {0, 4}, {0, 0}, {0, 6}, kR, wallMask);
    ASSERT_GE(path.size(), 2u);
    EXPECT_TRUE(path.back().IsHit());
    EXPECT_NEAR(path.back().Point().y, 5.5f - kR, kCastTol);
}

TEST_F(RopeWrap, WrapsRoundOneCorner) {
    RopeRig rig = LoadRig("Corner");  // a box x 1..3, y 2..4; top-left corner (1, 4)
    Box box = barriers.boxes[0];
    rig.Start({0, 0}, {0, 6});
    rig.DragTo({4, 6});
    ExpectConnected(rig, {0, 0});
    ExpectWrapped(rig, box, {{1, 4}});
    EXPECT_EQ(rig.rope->Item(rig.rope->Count() - 1)->EndPoint(), (Vector2{4, 6}));
    ExpectClear(rig);
}

TEST_F(RopeWrap, WrapsRoundTwoCornersAndAThird) {
    RopeRig rig = LoadRig("Corner");
    Box box = barriers.boxes[0];
    rig.Start({0, 0}, {0, 6});
    rig.DragPath({{4, 6}, {4, 1}});
    ExpectConnected(rig, {0, 0});
    ExpectWrapped(rig, box, {{1, 4}, {3, 4}});
    ExpectClear(rig);
    rig.DragTo({2, 1});
    ExpectWrapped(rig, box, {{1, 4}, {3, 4}, {3, 2}});
    EXPECT_EQ(rig.rope->Item(rig.rope->Count() - 1)->EndPoint(), (Vector2{2, 1}));
    ExpectClear(rig);
}

TEST_F(RopeWrap, UnwrapsToStraightWhenTheHandGoesBackRoundTheCorner) {
    RopeRig rig = LoadRig("Corner");
    rig.Start({0, 0}, {0, 6});
    rig.DragTo({4, 6});
    ASSERT_GE(rig.rope->Count(), 2);
    rig.DragTo({-1, 6});
    ASSERT_EQ(rig.rope->Count(), 1);
    EXPECT_EQ(rig.rope->Item(0)->StartPoint(), (Vector2{0, 0}));
    EXPECT_EQ(rig.rope->Item(0)->EndPoint(), (Vector2{-1, 6}));
    EXPECT_NEAR(rig.rope->Distance(), Dist({0, 0}, {-1, 6}), 1e-4);
}

TEST_F(RopeWrap, SameEndWithABendKeepsTheBendWhileTheBarrierHoldsIt) {
    RopeRig rig = LoadRig("Corner");
    rig.Start({0, 0}, {0, 6});
    rig.DragTo({4, 6});
    std::vector<Vector2> before = rig.Joints();
    for (int i = 0; i < 5; ++i) rig.MoveTo({4, 6});
    std::vector<Vector2> after = rig.Joints();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) EXPECT_LE(Dist(after[i], before[i]), kCastTol) << i;
}

TEST_F(RopeWrap, FastMoveAcrossAThinWallDoesNotTunnel) {
    RopeRig rig = LoadRig("ThinWall");  // x 1.95..2.05, y 1..5
    Box wall = barriers.boxes[0];
    for (Vector2 jump : {Vector2{4, 6}, Vector2{9, 6}, Vector2{4, 5.6f}}) {
        SCOPED_TRACE(jump.x);
        rig.Start({0, 0}, {0, 6});
        rig.MoveTo(jump);  // one frame
        ExpectConnected(rig, {0, 0});
        ExpectWrapped(rig, wall, {{1.95f, 5}});
        ExpectClear(rig);
        rig.MoveTo({4, 0});  // and down the far side in one more frame
        ExpectConnected(rig, {0, 0});
        ExpectClear(rig);
        for (int i = 0; i < rig.rope->Count(); ++i)
            EXPECT_EQ(RopeTest::LengthInside(rig.rope->Item(i)->StartPoint(), rig.rope->Item(i)->EndPoint(),
                                             wall, 0),
                      0.0);
    }
}

TEST_F(RopeWrap, HandPulledBackAlongItsPathEndsStraightAndComplete) {
    RopeRig rig = LoadRig("TwoBoxes");
    rig.Start({0, 0}, {0, 6});
    std::vector<Vector2> path = {{4, 6}, {4, 1}, {2, 1}, {4, 0.8f}, {5, 7}, {-1, 10}, {-4, 10}, {-4, 6}};
    rig.DragPath(path);
    EXPECT_GE(rig.rope->Count(), 3);
    ExpectClear(rig);
    EXPECT_FALSE(rig.control->RopeComplete());
    std::vector<Vector2> back(path.rbegin() + 1, path.rend());
    back.push_back({0, 6});
    rig.DragPath(back);
    ASSERT_EQ(rig.rope->Count(), 1);
    EXPECT_EQ(rig.rope->Item(0)->EndPoint(), (Vector2{0, 6}));
    EXPECT_TRUE(rig.control->RopeComplete());
    EXPECT_NEAR(rig.rope->Distance(), 6.0f, 1e-4);
}

TEST_F(RopeWrap, BarrierLayersComeFromTheRig) {
    barriers.Add({2, 3}, {2, 2}, "Enemy");
    RopeRig rig({"Wall"});
    rig.Start({0, 0}, {0, 6});
    rig.DragTo({4, 6});
    EXPECT_EQ(rig.rope->Count(), 1) << "an enemy box is no barrier";
}

// The written thinning rule keeps a bend only while the straight line from its predecessor to a later point
// separates it from its cast's target. Here the sweep's last hit merely grazes the box, so it lies almost on
// its own target, the line to it runs along the new rope, no target is separated, and the written rule drops
// the bend round the corner: the first segment cuts through the box (found by the random-drag property
// test, seed 14). The sweeps check such a segment with a ray and keep the corner.
TEST_F(RopeWrap, LastCastGrazingACornerKeepsTheBendBeforeIt) {
    Box box = barriers.Add({(-0.647939f + 1.42819f) / 2, (-4.12183f + -1.68303f) / 2},
                           {1.42819f - -0.647939f, -1.68303f - -4.12183f});
    barriers.Add({(-0.0593626f + 0.758369f) / 2, (-2.03982f + -0.377046f) / 2},
                 {0.758369f - -0.0593626f, -2.03982f - -0.377046f});
    Vector2 anchor{0, -7}, bend{1.66299999f, -4.20800018f}, end{2.77399993f, 0.398000002f};
    Vector2 next{2.67484403f, 0.0831072927f};

    RopeCast::Path written = RopeTest::WrittenSweep({anchor, bend, end}, anchor, next, kR, wallMask);
    ASSERT_EQ(written.size(), 3u);
    EXPECT_LT(Dist(written[1].Point(), written[1].Taget()), 0.01) << "the last hit only grazed";
    EXPECT_GT(RopeTest::LengthInside(written[0].Point(), written[1].Point(), box, 0.1), 0.0)
        << "the written rule cuts the corner";

    RopeCast::Path path = RopeCast::LineCast(anchor, bend, end, anchor, next, kR, wallMask);
    ASSERT_EQ(path.size(), 3u);
    EXPECT_EQ(path[0].Point(), anchor);
    EXPECT_NEAR(Dist(path[1].Point(), {box.max.x, box.min.y}), kR, kCastTol) << "the bend holds the corner";
    EXPECT_EQ(path[2].Point(), RopeCastResult::Round(next));
    for (size_t i = 0; i + 1 < path.size(); ++i)
        EXPECT_EQ(RopeTest::LengthInside(path[i].Point(), path[i + 1].Point(), box, 0.0), 0.0) << i;
}

TEST_F(RopeWrap, SceneRigCopiesItsSegmentTemplate) {
    RopeRig rig = LoadRig("Corner");
    rig.Start({0, 0}, {0, 6});
    rig.DragTo({4, 6});
    ASSERT_GE(rig.rope->Count(), 2);
    for (int i = 0; i < rig.rope->Count(); ++i) {
        RopeItem* item = rig.rope->Item(i);
        EXPECT_EQ(item->gameObject().name(), "RopeItem(Clone)");
        EXPECT_EQ(item->transform().parent(), &rig.factory->transform());
        ASSERT_TRUE(item->renderRope && item->renderBonder);
        EXPECT_EQ(&item->renderRope->gameObject(), &item->transform().GetChild(0)->gameObject())
            << "the copy's strips are its own";
        EXPECT_EQ(item->renderRope->sprite, "sprites/rope.png");
        EXPECT_FLOAT_EQ(item->renderBonder->size.x, item->Distance() + 0.3f) << "the template's bonderSize";
        EXPECT_FLOAT_EQ(item->renderRope->size.y, 0.4f);
    }
}
