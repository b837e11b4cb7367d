// A segment's contact tests on real colliders: enemies along it lose the round, a block at its start lights.
#include <gtest/gtest.h>

#include "Barriers.h"
#include "RopeRig.h"
#include "level/BlockOutline.h"
#include "level/InteractableObjController.h"
#include "platform/core/Engine.h"

using namespace DrawRope;
using Assets::Larkspan::Script::BlockOutline;
using Assets::Larkspan::Script::GameState;
using Platform::Vector2;
using RopeTest::RopeRig;

namespace {

// Slack for positions that come from physics casts, which stop within about 0.0025 of a surface.
// Results no cast altered are compared exactly.
constexpr float kTol = 0.003f;

// The engine is one shared instance, so each test resets it before and after, and sets up the
// layers after the reset, before adding colliders.
class RopeContacts : public ::testing::Test {
  protected:
    void SetUp() override {
        Platform::Engine::Instance().Reset();
        RopeTest::UseRopeLayers();
    }
    void TearDown() override { Platform::Engine::Instance().Reset(); }
};

}  // namespace

TEST_F(RopeContacts, EnemyAlongTheSegmentLosesAtTheFirstRaysHit) {
    struct Case {
        Vector2 enemy;
        float scaleX;
        bool loses;
        float hitY;
        const char* why;
    };
    // The segment runs (0,0)->(0,6), drawn 0.2 short: middle (0, 2.9), rays 2.9 long each way.
    const Case cases[] = {
        {{0, 4}, 1.0f, true, 3.9f, "ahead along end - start"},
        {{0, 1}, 1.0f, true, 1.1f, "behind, along start - end"},
        {{0, 5}, 1.0f, true, 4.9f, "within half the drawn length"},
        {{0, 5}, 0.5f, false, 0.0f, "the x scale shortens the rays"},
        {{3, 3}, 1.0f, false, 0.0f, "beside the rope"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Each case needs an empty world, or the previous case's enemy would still be in reach.
        // The rig is built after this because it keeps raw pointers to engine objects.
        Platform::Engine::Instance().Reset();
        RopeTest::UseRopeLayers();
        RopeTest::AddBoxCollider(c.enemy, {1, 0.2f}, "Enemy");
        RopeRig rig;
        rig.controller->gameState = GameState::play;
        rig.Start({0, 0}, {0, 6});
        RopeItem* item = rig.rope->Item(0);
        item->transform().SetLocalScale({c.scaleX, 1, 1});
        item->CheckLose();
        EXPECT_EQ(rig.controller->alreadyLose, c.loses);
        EXPECT_EQ(rig.controller->gameState, c.loses ? GameState::lose : GameState::play);
        if (c.loses) {
            EXPECT_NEAR(rig.controller->loseHitPoint.y, c.hitY, kTol);
        }
    }
}

// From the middle at y = 2.9 one enemy is 1.0 ahead and the other 1.8 behind, both within 2.9.
// Both hit fields are filled, so the second ray is cast even when the first has landed, yet the
// reported point is the first ray's.
TEST_F(RopeContacts, BothRaysHittingReportsTheFirst) {
    RopeTest::AddBoxCollider({0, 4}, {1, 0.2f}, "Enemy");
    RopeTest::AddBoxCollider({0, 1}, {1, 0.2f}, "Enemy");
    RopeRig rig;
    rig.controller->gameState = GameState::play;
    rig.Start({0, 0}, {0, 6});
    rig.rope->Item(0)->CheckLose();
    EXPECT_NEAR(rig.controller->loseHitPoint.y, 3.9f, kTol);
    EXPECT_TRUE(rig.rope->Item(0)->hit);
    EXPECT_TRUE(rig.rope->Item(0)->hit1);
}

TEST_F(RopeContacts, ALostOrWonRoundIgnoresFurtherLosses) {
    RopeTest::AddBoxCollider({0, 4}, {1, 0.2f}, "Enemy");
    RopeRig rig;
    rig.controller->gameState = GameState::win;
    rig.Start({0, 0}, {0, 6});
    rig.rope->Item(0)->CheckLose();
    EXPECT_EQ(rig.controller->gameState, GameState::win);
    EXPECT_FALSE(rig.controller->alreadyLose);
    rig.controller->gameState = GameState::play;
    rig.rope->Item(0)->CheckLose();
    // Set by hand so that a repeated loss would show: it would turn the state back to lose.
    rig.controller->gameState = GameState::over;
    rig.rope->Item(0)->CheckLose();
    EXPECT_EQ(rig.controller->gameState, GameState::over) << "the second loss is ignored";
}

// The segment's start is tested, not its length. The lit outline takes the segment's object name
// as its key, and the segment remembers both outline and collider until a later check finds no
// block or it is deactivated.
TEST_F(RopeContacts, BlockAtTheStartLightsItsOutlineUntilTheSegmentLeaves) {
    Platform::BoxCollider2D* block = RopeTest::AddBoxCollider({2, 0}, {1, 1}, "Block", "block");
    BlockOutline* outline = block->gameObject().AddComponent<BlockOutline>();
    RopeRig rig;
    RopeItem* item = rig.factory->CreateItem();
    item->SetIsActive(true);
    item->gameObject().SetName("segA");
    item->SetData(0.5f, {1.3f, 0}, {1.3f, 5});  // 0.2 from the block; test radius 0.5
    item->CheckBlock();
    EXPECT_TRUE(outline->check);
    EXPECT_EQ(outline->key, "segA");
    EXPECT_EQ(outline->outlineAlpha, 1.0f);
    EXPECT_EQ(item->block.Get(), outline);
    EXPECT_EQ(item->hit2.Get(), block);

    // The start is now 1.5 from the block's face at x = 1.5, outside the 0.5 radius.
    item->SetData({0, 0}, {0, 5});
    item->CheckBlock();
    EXPECT_FALSE(outline->check);
    EXPECT_FALSE(item->block);
    EXPECT_FALSE(item->hit2);

    item->SetData({1.3f, 0}, {1.3f, 5});
    item->CheckBlock();
    // The outline must be lit again here, or the checks after deactivation would pass without
    // proving anything.
    ASSERT_TRUE(outline->check);
    item->SetIsActive(false);  // deactivation switches it off
    EXPECT_FALSE(outline->check);
    EXPECT_FALSE(item->block);
}

// Finding a block that has no outline differs from finding none: only the latter clears the lit
// outline. Both starts lie 0.2 from their block's near face.
TEST_F(RopeContacts, BlockWithoutAnOutlineChangesNothing) {
    Platform::BoxCollider2D* lit = RopeTest::AddBoxCollider({2, 0}, {1, 1}, "Block", "lit");
    BlockOutline* outline = lit->gameObject().AddComponent<BlockOutline>();
    RopeTest::AddBoxCollider({-2, 0}, {1, 1}, "Block", "plain");
    RopeRig rig;
    RopeItem* item = rig.factory->CreateItem();
    item->SetIsActive(true);
    item->SetData(0.5f, {1.3f, 0}, {1.3f, 5});
    item->CheckBlock();
    ASSERT_TRUE(outline->check);
    item->SetData({-1.3f, 0}, {-1.3f, 5});
    item->CheckBlock();
    EXPECT_TRUE(outline->check) << "a block without an outline keeps the lit one lit";
    EXPECT_EQ(item->block.Get(), outline);
    EXPECT_TRUE(item->hit2);
}

// The returned point is the circle's centre, so radius 0.5 against the face at x = 2 gives 1.5. At
// y = 3 the circle reaches down to 2.5, clear of the wall's top at 1, and the target comes back
// unchanged.
TEST_F(RopeContacts, HandCastStopsOutsideBarriersAndLeavesOneItStartsIn) {
    RopeTest::AddBoxCollider({3, 0}, {2, 2}, "Wall");  // face at x = 2
    RopeRig rig;
    int mask = Platform::LayerMask::GetMask({"Wall"});
    Vector2 stop = rig.hand->CircleCast({0, 0}, {5, 0}, 0.5f, mask);
    EXPECT_NEAR(stop.x, 1.5f, kTol);
    EXPECT_NEAR(stop.y, 0.0f, kTol);
    EXPECT_EQ(rig.hand->CircleCast({0, 3}, {5, 3}, 0.5f, mask), (Vector2{5, 3}));
    // A hand already overlapping a barrier gets its full move, so it can leave instead of being
    // held at its starting point.
    EXPECT_EQ(rig.hand->CircleCast({3, 0}, {3, 4}, 0.5f, mask), (Vector2{3, 4})) << "starting inside";
}
