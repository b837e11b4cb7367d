// The chain without barriers in reach: start-up, reset, drawing data, pooling, the point at a length, the
// length limit, completion and equality of segments.
#include <gtest/gtest.h>

#include <cmath>

#include "RopeRig.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics2D.h"
#include "rope/DebugCastLine.h"
#include "rope/RopeCast.h"

using namespace DrawRope;
using Platform::Vector2;
using RopeTest::RopeRig;

namespace {

class RopeChain : public ::testing::Test {
  protected:
    // The layer names are set before any rig exists because the barrier mask is resolved once, at
    // its first use, and later changes would not reach it.
    void SetUp() override {
        Platform::Engine::Instance().Reset();
        Platform::LayerMask::SetLayerNames({"Default", "Wall", "Enemy", "Block", "Reward"});
    }
    void TearDown() override { Platform::Engine::Instance().Reset(); }
};

}  // namespace

TEST_F(RopeChain, StartupBuildsOneSegmentToTheHandAndPlacesTheNut) {
    RopeRig rig;
    rig.Start({0, 0}, {3, 4});
    ASSERT_EQ(rig.rope->Count(), 1);
    RopeItem* item = rig.rope->Item(0);
    EXPECT_EQ(item->StartPoint(), (Vector2{0, 0}));
    EXPECT_EQ(item->EndPoint(), (Vector2{3, 4}));
    EXPECT_FLOAT_EQ(rig.rope->Distance(), 5.0f);
    EXPECT_FLOAT_EQ(rig.control->RopeDistance(), 5.0f);
    EXPECT_FALSE(rig.control->RopeComplete()) << "completion is first checked when the end moves";
    EXPECT_EQ(rig.control->RopeNutPosition(), (Vector2{3, 4}));
    EXPECT_TRUE(rig.nut->enabled());
    // Drawn nutRadius / 2.5 = 0.2 short of the hand: sizes and the midpoint of start and shortened end.
    EXPECT_FLOAT_EQ(item->renderRope->size.x, 5.0f - 0.2f);
    EXPECT_FLOAT_EQ(item->renderRope->size.y, std::min(0.5f - 1.0f, 1.0f));
    EXPECT_FLOAT_EQ(item->renderBonder->size.x, 5.0f + 1.0f - 0.2f);
    EXPECT_FLOAT_EQ(item->renderBonder->size.y, 0.5f);
    Platform::Vector3 pos = item->transform().position();
    // The rope is drawn 4.8 of its 5 units long, so the shortened end is (2.88, 3.84) and the
    // midpoint is (1.44, 1.92). The logical end stays at (3, 4).
    EXPECT_NEAR(pos.x, 3.0f * 4.8f / 5.0f / 2.0f, 1e-6);
    EXPECT_NEAR(pos.y, 4.0f * 4.8f / 5.0f / 2.0f, 1e-6);
    EXPECT_NEAR(item->transform().rotation(), std::atan2(4.0, 3.0) * 180.0 / 3.14159265358979, 1e-4);
}

// Start draws the segment a little short; moving to the same end point already brings it back to
// full length. Completion is worked out anew on each move, so leaving the target clears it again.
TEST_F(RopeChain, FirstMoveDrawsTheLastSegmentAtFullLengthAndChecksCompletion) {
    RopeRig rig;
    rig.Start({0, 0}, {0, 5});
    rig.MoveTo({0, 5});
    RopeItem* item = rig.rope->Item(0);
    EXPECT_FLOAT_EQ(item->renderRope->size.x, 5.0f);
    EXPECT_FLOAT_EQ(item->transform().position().y, 2.5f);
    EXPECT_TRUE(rig.control->RopeComplete());
    rig.MoveTo({1, 5});
    EXPECT_FALSE(rig.control->RopeComplete());
}

TEST_F(RopeChain, ToDefaultEmptiesTheChainAndResetsHandAndLimit) {
    RopeRig rig;
    rig.Start({0, 0}, {2, 2}, 30.0f);
    EXPECT_FLOAT_EQ(rig.control->LimitDistance(), 30.0f);
    // Both locks are set first so that the checks below show a real reset and not just the default
    // values.
    rig.control->SetRopeLockMove(true);
    rig.control->SetRopeLockInput(true);
    rig.control->ToDefault();
    EXPECT_EQ(rig.rope->Count(), 0);
    EXPECT_EQ(rig.rope->Distance(), 0.0f);
    EXPECT_FALSE(rig.rope->IsComplete());
    EXPECT_EQ(rig.hand->Position(), (Vector2{0, 0}));
    EXPECT_FALSE(rig.control->RopeLockMove());
    EXPECT_FALSE(rig.control->RopeLockInput());
    EXPECT_EQ(rig.control->LimitDistance(), -1.0f);
    // The hand point hangs under the nut at (-0.2, 0).
    ASSERT_TRUE(rig.hand->handPoint);
    EXPECT_EQ(rig.hand->handPoint->transform().parent(), &rig.nut->transform());
    EXPECT_EQ(rig.hand->handPoint->transform().localPosition(), (Platform::Vector3{-0.2f, 0, 0}));
}

TEST_F(RopeChain, StartupClearsLocksAndTreatsALimitOfZeroOrLessAsNone) {
    for (float limit : {0.0f, -5.0f}) {
        RopeRig rig;
        rig.Start({0, 0}, {1, 1});
        rig.control->SetRopeLockMove(true);
        rig.control->SetRopeLockInput(true);
        // Startup is called here on a rig that is already running and locked. Zero and negative
        // limits are both stored as -1, the one value that stands for no limit.
        rig.control->Startup({0, 0}, {1, 1}, {1, 1}, nullptr, limit);
        EXPECT_FALSE(rig.control->RopeLockMove());
        EXPECT_FALSE(rig.control->RopeLockInput());
        EXPECT_EQ(rig.control->LimitDistance(), -1.0f) << limit;
        rig.DragTo({1, 40});
        // The straight line from (0, 0) to (1, 40) is about 40.01 long, so a length above 39 shows
        // that nothing cut it.
        EXPECT_GT(rig.rope->Distance(), 39.0f) << "no limit applies";
    }
}

TEST_F(RopeChain, UpdateOnAnEmptyChainChangesNothing) {
    RopeRig rig;
    rig.control->ToDefault();
    // With no last segment to move, the update must return early and must not build a segment of
    // its own.
    rig.rope->Update_EndPoint({3, 3});
    EXPECT_EQ(rig.rope->Count(), 0);
    EXPECT_EQ(rig.rope->Distance(), 0.0f);
}

TEST_F(RopeChain, SameEndOnASingleSegmentKeepsItWithRoundedEnds) {
    RopeRig rig;
    rig.Start({0.0004f, 0.1875f}, {2.0625f, 3.0001f});
    rig.rope->Update_EndPoint({2.0625f, 3.0001f});
    ASSERT_EQ(rig.rope->Count(), 1);
    EXPECT_EQ(rig.rope->Item(0)->StartPoint(), (Vector2{0.0f, 0.188f}));
    EXPECT_EQ(rig.rope->Item(0)->EndPoint(), (Vector2{2.062f, 3.0f}));
    EXPECT_FLOAT_EQ(rig.rope->Distance(), rig.rope->Item(0)->Distance());
}

TEST_F(RopeChain, PointOfRopeWalksTheSegments) {
    RopeRig rig;
    EXPECT_EQ(rig.rope->Item_PointOfRope(1.0f), (Vector2{0, 0})) << "empty chain";
    rig.Start({0, 0}, {3, 0});
    // Builds a chain of 3 along x and then 4 along y, 7 in all. Length 5 is 2 into the second
    // segment, so (3, 2); length 3 falls on the joint; values below 0 give the start and values
    // above 7 give the end.
    rig.rope->MoveLastItem(
        {RopeCastResult(Vector2{0, 0}), RopeCastResult(Vector2{3, 0}), RopeCastResult(Vector2{3, 4})}, 0.25f);
    ASSERT_EQ(rig.rope->Count(), 2);
    struct Case {
        float d;
        Vector2 p;
    };
    const Case cases[] = {{0, {0, 0}}, {-1, {0, 0}}, {1.5f, {1.5f, 0}}, {3, {3, 0}},
                          {5, {3, 2}}, {7, {3, 4}},  {100, {3, 4}}};
    for (const Case& c : cases) {
        EXPECT_EQ(rig.control->Item_PointOfRope(c.d), c.p) << c.d;
    }
}

TEST_F(RopeChain, RemoveOutsideTheChainDoesNothing) {
    RopeRig rig;
    rig.Start({0, 0}, {1, 0});
    // The two indices lie just outside the chain on either side, since its only segment has index
    // 0.
    rig.rope->Item_Remove(-1);
    rig.rope->Item_Remove(1);
    EXPECT_EQ(rig.rope->Count(), 1);
    EXPECT_FLOAT_EQ(rig.rope->Distance(), 1.0f);
}

TEST_F(RopeChain, PoolKeepsTenOldestFirstAndDestroysTheEleventh) {
    RopeRig rig;
    std::vector<RopeItem*> made;
    for (int i = 0; i < 11; ++i) made.push_back(rig.factory->CreateItem());
    // All eleven are made before the first is given back; otherwise CreateItem would hand out
    // pooled ones again and there would be fewer than eleven different segments.
    for (RopeItem* item : made) rig.factory->DestroyItem(item);
    EXPECT_EQ(rig.factory->trash.size(), 10u);
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(made[i]->IsActive());
    // The eleventh finds the pool full and is marked for destruction. The mark has to be read
    // before the next frame, because the object may be gone after it.
    EXPECT_TRUE(made[10]->gameObject().destroyPending());
    Platform::Engine::Instance().Frame(1.0 / 60);
    EXPECT_EQ(rig.factory->CreateItem(), made[0]) << "oldest first";
    EXPECT_EQ(rig.factory->CreateItem(), made[1]);
    // A pooled segment comes back still switched off, so code that takes one from the factory has
    // to activate it itself.
    EXPECT_FALSE(made[0]->IsActive()) << "the caller activates it";
}

TEST_F(RopeChain, ReusedSegmentKeepsItsScaleAndGetsNewEnds) {
    RopeRig rig;
    rig.Start({0, 0}, {1, 0});
    RopeItem* first = rig.rope->Item(0);
    // The scale of 0.5 serves as a mark. The second Start puts this segment in the pool and takes
    // it out again, and only the data that Start writes may change.
    first->transform().SetLocalScale({0.5f, 1, 1});
    rig.Start({0, 0}, {0, 2});
    ASSERT_EQ(rig.rope->Item(0), first) << "taken back from the pool";
    EXPECT_EQ(first->transform().localScale().x, 0.5f);
    EXPECT_EQ(first->EndPoint(), (Vector2{0, 2}));
    EXPECT_TRUE(first->IsActive());
}

// The limit counts from the start of the chain. With limit 10 the first pair uses 6, which leaves
// 4 of the second pair's 8, so it ends at (4, 6). With limit 6.1 the rest of 0.1 is too short for
// a segment, so the chain ends at 6 and not at 6.1.
TEST_F(RopeChain, LengthLimitShortensThePairOrDropsTheSegment) {
    struct Case {
        float limit;
        RopeCast::Path path;
        int count;
        Vector2 end;
        float distance;
        const char* why;
    };
    const std::vector<Case> cases = {
        {10,
         {RopeCastResult(Vector2{0, 0}), RopeCastResult(Vector2{0, 20})},
         1,
         {0, 10},
         10,
         "one pair cut at the limit"},
        {10,
         {RopeCastResult(Vector2{0, 0}), RopeCastResult(Vector2{0, 6}), RopeCastResult(Vector2{8, 6})},
         2,
         {4, 6},
         10,
         "the second pair cut at the rest"},
        {6.1f,
         {RopeCastResult(Vector2{0, 0}), RopeCastResult(Vector2{0, 6}), RopeCastResult(Vector2{8, 6})},
         1,
         {0, 6},
         6,
         "rest 0.1 below the minimum: the new segment goes"},
        {6,
         {RopeCastResult(Vector2{0, 0}), RopeCastResult(Vector2{0, 6})},
         1,
         {0, 6},
         6,
         "exactly at the limit: no farther than the rest, kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        RopeRig rig;
        rig.Start({0, 0}, {0, 1}, c.limit);
        // The path is passed in directly instead of dragging the hand, so the limit is tested on
        // exact points without a sweep.
        rig.rope->MoveLastItem(c.path, 0.25f);
        ASSERT_EQ(rig.rope->Count(), c.count);
        EXPECT_EQ(rig.rope->Item(c.count - 1)->EndPoint(), c.end);
        EXPECT_FLOAT_EQ(rig.rope->Distance(), c.distance);
    }
}

// The limit can leave the chain empty. Code that reads the last segment after a move must check
// the count first, because Count() - 1 would be -1 here.
TEST_F(RopeChain, LimitReachedWithNoRoomLeftDropsTheOnlySegment) {
    RopeRig rig;
    rig.Start({0, 0}, {0, 1}, 0.1f);
    rig.rope->MoveLastItem({RopeCastResult(Vector2{0, 0}), RopeCastResult(Vector2{0, 3})}, 0.25f);
    EXPECT_EQ(rig.rope->Count(), 0);
    EXPECT_EQ(rig.rope->Distance(), 0.0f);
}

TEST_F(RopeChain, CompletionColoursTheSegmentsWhenItChanges) {
    RopeRig rig;
    rig.Start({0, 0}, {0, 4});
    rig.rope->Item_SetColor({0, 0, 1, 1});
    // Setting currentColor does not repaint anything by itself; the segments take it when the
    // completion state flips. Blue is painted first so that the change to red can be seen.
    rig.rope->currentColor = {1, 0, 0, 1};
    rig.MoveTo({0, 4});
    EXPECT_TRUE(rig.rope->IsComplete());
    EXPECT_EQ(rig.rope->Item(0)->renderBonder->color, (Platform::Color{1, 0, 0, 1}));
    EXPECT_EQ(rig.rope->Item(0)->renderRope->color, (Platform::Color{1, 0, 0, 1}));
    // Painting blue again shows whether the next move repaints. The rope was already complete, so
    // it must stay blue.
    rig.rope->Item_SetColor({0, 0, 1, 1});
    rig.MoveTo({0, 4});
    EXPECT_EQ(rig.rope->Item(0)->renderRope->color, (Platform::Color{0, 0, 1, 1}))
        << "no change, no colouring";
}

TEST_F(RopeChain, SegmentEqualityAndHash) {
    RopeRig rig;
    RopeItem* a = rig.factory->CreateItem();
    RopeItem* b = rig.factory->CreateItem();
    a->SetData(0.5f, {0, 0}, {1, 2});
    // The ends differ by 0.000005, a squared distance of about 2.5e-11, which is below the
    // same-point limit, so the segments compare equal without having identical floats.
    b->SetData(0.5f, {0.000005f, 0}, {1, 2.000005f});
    EXPECT_TRUE(*a == *b) << "ends coincide under the same-point rule";
    EXPECT_TRUE(RopeItem::AreEqual(nullptr, nullptr));
    EXPECT_FALSE(RopeItem::AreEqual(a, nullptr));
    EXPECT_FALSE(RopeItem::AreEqual(nullptr, b));
    EXPECT_TRUE(a->Equals(b));
    EXPECT_FALSE(a->Equals(rig.nut)) << "an object that is no segment";
    b->SetEndPoint({1, 2.1f});
    EXPECT_TRUE(*a != *b);
    RopeItem* c = rig.factory->CreateItem();
    c->SetData(0.5f, {5, 5}, {6, 7});
    // Both segments run by (1, 2) from different starts, so they share a hash although they are
    // not equal. An equal hash therefore does not prove equality.
    EXPECT_EQ(a->GetHashCode(), c->GetHashCode()) << "the hash reads the direction only";
    EXPECT_EQ(a->GetHashCode(), std::hash<float>{}(1.0f) ^ (std::hash<float>{}(2.0f) << 2));
}

// The strip is as long as the segment and as high as the size minus the bonder height: 4 by 0.5 -
// 0.1 = 0.4. The bonder adds its own 0.3 to the length and gives 4.3.
TEST_F(RopeChain, SetDeltaSizeDrawsShorterAtTheEnd) {
    RopeRig rig;
    RopeItem* item = rig.factory->CreateItem();
    item->bonderSize = {0.3f, 0.1f};
    item->SetData(0.5f, {1, 1}, {1, 5});
    EXPECT_FLOAT_EQ(item->renderRope->size.x, 4.0f);
    EXPECT_FLOAT_EQ(item->renderRope->size.y, 0.4f);
    EXPECT_FLOAT_EQ(item->renderBonder->size.x, 4.3f);
    EXPECT_FLOAT_EQ(item->transform().rotation(), 90.0f);
    // The start stays fixed and only the drawn end moves: from y = 1 the segment now reaches 4, so
    // its middle is at 2.5.
    item->SetDeltaSize(-1.0f);
    EXPECT_FLOAT_EQ(item->renderRope->size.x, 3.0f);
    EXPECT_FLOAT_EQ(item->renderBonder->size.x, 3.3f);
    EXPECT_FLOAT_EQ(item->transform().position().y, 2.5f);
    // 2 - 0.1 would give a height of 1.9, which is capped at 1. The shortening is not remembered,
    // so this call draws the full 4 again.
    item->SetSize(2.0f);
    EXPECT_FLOAT_EQ(item->renderRope->size.y, 1.0f) << "the inner strip is at most 1 high";
    EXPECT_FLOAT_EQ(item->renderRope->size.x, 4.0f) << "a later write draws full length again";
}

TEST_F(RopeChain, TestSegmentIsBlackAndNamed) {
    RopeRig rig;
    rig.Start({0, 0}, {0, 3});
    rig.control->TestRopeSize();
    // The checks that follow read through the reference, so the test has to stop here if no
    // segment was made.
    ASSERT_TRUE(rig.rope->newItemTest);
    EXPECT_EQ(rig.rope->newItemTest->gameObject().name(), "super(Clone)");
    EXPECT_EQ(rig.rope->newItemTest->renderRope->color, (Platform::Color{0, 0, 0, 1}));
    EXPECT_EQ(rig.rope->newItemTest->EndPoint(), (Vector2{0, 3}));
    rig.control->DeleteTest();
    EXPECT_FALSE(rig.rope->newItemTest);
}

TEST_F(RopeChain, CastViewerStartsTheRigAndDrawsTheSweptPathInThreeColours) {
    RopeRig rig;
    auto* viewer = rig.root->AddComponent<DebugCastLine>();
    viewer->ropeControl = rig.control;
    const Vector2 at[4] = {{0, 0}, {0, 3}, {0, 0}, {2, 2}};
    // Pointers to the four references let one loop create the objects and assign them in the same
    // order as the positions in at.
    Platform::Ref<Platform::GameObject>* refs[4] = {&viewer->oldStart, &viewer->oldEnd, &viewer->newStart,
                                                    &viewer->newEnd};
    for (int i = 0; i < 4; ++i) {
        Platform::GameObject* o = Platform::GameObject::Create("ref");
        o->transform().SetPosition({at[i].x, at[i].y, 0});
        *refs[i] = o;
    }
    Platform::Engine::Instance().Frame(1.0 / 60);  // Start
    EXPECT_EQ(rig.control->StartPoint(), (Vector2{0, 1}));
    EXPECT_EQ(rig.control->EndPoint(), (Vector2{0, -1}));
    EXPECT_EQ(rig.control->LimitDistance(), 20.0f);
    ASSERT_EQ(rig.rope->Count(), 1);
    EXPECT_EQ(rig.rope->Item(0)->EndPoint(), (Vector2{1, 1})) << "the hand starts at (1, 1)";

    RopeCast::Path path = viewer->LineCast();
    // An unblocked sweep returns just the start and the new end, so the path has two points.
    ASSERT_EQ(path.size(), 2u) << "nothing in the way";
    EXPECT_EQ(path[1].Point(), (Vector2{2, 2}));
    // Five points make four lines, one for each neighbouring pair. The colours go round red, green
    // and blue by line index, so the fourth line is red again.
    viewer->DebugPoints({RopeCastResult(Vector2{0, 0}), RopeCastResult(Vector2{1, 0}),
                         RopeCastResult(Vector2{1, 1}), RopeCastResult(Vector2{2, 1}),
                         RopeCastResult(Vector2{2, 2})});
    ASSERT_EQ(viewer->lines.size(), 4u);
    EXPECT_EQ(viewer->lines[0].color, (Platform::Color{1, 0, 0, 1}));
    EXPECT_EQ(viewer->lines[1].color, (Platform::Color{0, 1, 0, 1}));
    EXPECT_EQ(viewer->lines[2].color, (Platform::Color{0, 0, 1, 1}));
    EXPECT_EQ(viewer->lines[3].color, (Platform::Color{1, 0, 0, 1}));
    EXPECT_EQ(viewer->lines[3].to, (Vector2{2, 2}));
}
