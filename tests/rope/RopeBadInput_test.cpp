// Bad settings and bad positions: a clear log line, no endless loop, and the rope keeps its last valid shape.
#include <gtest/gtest.h>

#include <limits>

#include "Barriers.h"
#include "LogCapture.h"
#include "RopeRig.h"
#include "platform/core/Engine.h"
#include "rope/RopeCast.h"

using namespace DrawRope;
using Platform::Vector2;
using RopeTest::LogCapture;
using RopeTest::RopeRig;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

class RopeBadInput : public ::testing::Test {
  protected:
    // The engine is reset on both sides of a test because it is one shared instance; the layers
    // are set up after the reset and before a rig is built.
    void SetUp() override {
        Platform::Engine::Instance().Reset();
        RopeTest::UseRopeLayers();
    }
    void TearDown() override { Platform::Engine::Instance().Reset(); }
};

}  // namespace

TEST_F(RopeBadInput, RopeSizeOfZeroOrLessKeepsTheShape) {
    // NaN is listed apart from 0 and -0.5 because it fails every ordered comparison: a check
    // written as size <= 0 would let it through.
    for (float size : {0.0f, -0.5f, kNaN}) {
        SCOPED_TRACE(size);
        LogCapture log;
        RopeRig rig({"Wall"}, size);
        rig.Start({0, 0}, {0, 6});
        rig.MoveTo({3, 6});
        rig.MoveTo({4, 6});
        // Both moves are refused, so the chain still holds the one segment that Start built,
        // ending at (0, 6).
        ASSERT_EQ(rig.rope->Count(), 1);
        EXPECT_EQ(rig.rope->Item(0)->EndPoint(), (Vector2{0, 6}));
        EXPECT_EQ(log.Count("Rope.Update_EndPoint"), 1) << "one line, not one per frame";
    }
}

TEST_F(RopeBadInput, NonFiniteEndPointsAreIgnored) {
    LogCapture log;
    RopeRig rig;
    rig.Start({0, 0}, {0, 6});
    rig.MoveTo({1, 6});
    std::vector<Vector2> before = rig.Joints();
    // The three points cover NaN in x, infinity in y, and both components bad at once. They arrive
    // in a row, so together they may log just one line.
    for (Vector2 bad : {Vector2{kNaN, 1}, Vector2{1, kInf}, Vector2{-kInf, kNaN}})
        rig.rope->Update_EndPoint(bad);
    EXPECT_EQ(rig.Joints(), before);
    EXPECT_EQ(log.Count("is unusable"), 1);
    rig.MoveTo({2, 6});
    // The good move to (2, 6) ends the first run of bad points, so this NaN opens a new run and is
    // logged again, while the end stays at (2, 6).
    rig.rope->Update_EndPoint({kNaN, 0});
    EXPECT_EQ(log.Count("is unusable"), 2) << "logged again after a good frame";
    EXPECT_EQ(rig.rope->Item(rig.rope->Count() - 1)->EndPoint(), (Vector2{2, 6}));
}

TEST_F(RopeBadInput, SweepRefusesBadRadiusPointsAndEndlessSweeps) {
    struct Case {
        Vector2 oE, nE;
        float radius;
        const char* log;
    };
    // In the last two cases every number is finite and the radius positive. They are refused for
    // the length of the sweep: the end moves 3e9 at radius 0.25, about 1.2e10 radii, or 3 at
    // radius 1e-7, about 3e7 radii.
    const Case cases[] = {
        {{0, 5}, {3, 5}, 0.0f, "radius must be"}, {{0, 5}, {3, 5}, -1.0f, "radius must be"},
        {{0, 5}, {3, 5}, kInf, "radius must be"}, {{0, 5}, {kNaN, 5}, 0.25f, "is not finite"},
        {{0, 5}, {3e9f, 5}, 0.25f, "casts"},      {{0, 5}, {3, 5}, 1e-7f, "casts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        LogCapture log;
        RopeCast::Path two = RopeCast::LineCast({0, 0}, c.oE, {0, 0}, c.nE, c.radius, -1);
        ASSERT_EQ(two.size(), 2u);
        EXPECT_EQ(two[1].Point(), c.oE) << "the old path comes back";
        RopeCast::Path three = RopeCast::LineCast({0, 0}, {0, 2}, c.oE, {0, 0}, c.nE, c.radius, -1);
        ASSERT_EQ(three.size(), 3u);
        EXPECT_EQ(three[1].Point(), (Vector2{0, 2}));
        // The count is 2 because both overloads, straight rope and rope with one bend, must refuse
        // the input and log it once each.
        EXPECT_EQ(log.Count(c.log), 2);
    }
}

TEST_F(RopeBadInput, EmptyBarrierListStopsNothingAndSaysSo) {
    RopeTest::AddBoxCollider({2, 3}, {2, 2}, "Wall");
    LogCapture log;
    RopeRig rig(std::vector<std::string>{});
    rig.Start({0, 0}, {0, 6});
    // The straight rope from (0, 0) to (4, 6) runs through (2, 3), where the collider was placed,
    // so staying at one segment shows that nothing stopped it.
    rig.DragTo({4, 6});
    EXPECT_EQ(rig.control->BarrierMask(), 0);
    EXPECT_EQ(rig.rope->Count(), 1);
    // A mask of 0 must count as resolved. If 0 meant "not resolved yet", later reads would log the
    // line again.
    EXPECT_EQ(log.Count("no barrier layers"), 1) << "resolved once";
}

TEST_F(RopeBadInput, UnknownLayerNameAddsNothingAndIsLogged) {
    LogCapture log;
    RopeRig rig({"Wall", "NoSuchLayer"});
    EXPECT_EQ(rig.control->BarrierMask(), Platform::LayerMask::GetMask({"Wall"}));
    EXPECT_EQ(log.Count("NoSuchLayer"), 1);
}

TEST_F(RopeBadInput, BarrierMaskIsResolvedOnce) {
    RopeRig rig({"Wall"});
    int first = rig.control->BarrierMask();
    // Changing the names after the first read has no effect, so the layers must be set before
    // anything asks for the mask.
    rig.control->barrierLayers = {"Enemy"};
    EXPECT_EQ(rig.control->BarrierMask(), first);
    EXPECT_EQ(first, Platform::LayerMask::GetMask({"Wall"}));
}

TEST_F(RopeBadInput, StartupWithNonFinitePointsIsRefused) {
    LogCapture log;
    RopeRig rig;
    rig.Start({0, 0}, {0, 6});
    // Only the start point is bad here. The call must be refused before it touches the running
    // rope, so the segment and the start from the first call are still there.
    rig.control->Startup({kNaN, 0}, {0, 6}, {0, 6}, nullptr, -1);
    EXPECT_EQ(rig.rope->Count(), 1);
    EXPECT_EQ(rig.control->StartPoint(), (Vector2{0, 0}));
    EXPECT_EQ(log.Count("RopeControl.Startup"), 1);
}

TEST_F(RopeBadInput, MissingEnemyLayerMeansNoEnemies) {
    Platform::LayerMask::SetLayerNames({"Default", "Wall"});
    LogCapture log;
    RopeRig rig;
    rig.controller->gameState = Assets::Larkspan::Script::GameState::play;
    rig.Start({0, 0}, {0, 6});
    rig.rope->Item(0)->CheckLose();
    rig.rope->Item(0)->CheckBlock();
    EXPECT_FALSE(rig.controller->alreadyLose);
}
