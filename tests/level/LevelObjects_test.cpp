// The level-specific objects in a real level: the movers' cycles and when their danger is on, the glove's
// punch, the cloud's swap, the reactions to the reward, the spilt water, the walker, the stretched tween,
// the lit barrier, and what each does when a reference is missing.
#include <algorithm>
#include <string>

#include "LevelWorld.h"
#include "level/Aligator.h"
#include "level/BlockOutline.h"
#include "level/BoxingObj.h"
#include "level/Doors.h"
#include "level/DudeChallengeAnim.h"
#include "level/DudeChallengeMap152.h"
#include "level/HintController.h"
#include "level/LevelBot.h"
#include "level/MainMap108.h"
#include "level/Piranha.h"
#include "level/Smoke.h"
#include "level/TimingTween.h"
#include "level/Underwear.h"
#include "level/Water.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteOutline.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/TweenAnimation.h"

using namespace LevelTest;
using Platform::GameObject;

namespace {

// Shared helpers for the level object tests. Play builds a level around the JSON of the objects
// under test, the accessors look them up by name in the running map, and the tests then step the
// clock and read colliders, positions and colours. Lookups go by name each time, so a test can
// call Play again and keep using the same names.
class LevelObjects : public LevelWorld {
  protected:
    void Play(const std::string& extra) { PlayWith(extra); }
    GameObject& Object(const std::string& name) const { return InMap(name); }
    // A missing component is reported with the object's name, but the reference is formed all the
    // same, so callers must name an object that carries a T.
    template <class T>
    T& Get(const std::string& name) const {
        T* c = Object(name).GetComponent<T>();
        EXPECT_NE(c, nullptr) << name;
        return *c;
    }
    // The movers hurt through their box collider, so its enabled flag stands for "dangerous now".
    bool Danger(const std::string& name) const { return Get<Platform::BoxCollider2D>(name).enabled(); }
    Vector2 Local(const std::string& name) const { return Object(name).transform().localPosition().XY(); }
    // Drags the hand onto the reward (at (0, 3) of the map) and lets go there.
    void TakeReward() {
        // The press, the moves and the release are given in screen points, so both ends of the
        // drag are converted from the world first.
        Vector2 at = ScreenOf(hand().Position());
        Down(at);
        const Vector2 reward = ScreenOf(map().objReward->transform().position().XY());
        // Twenty steps of one frame each; at i = 20 the fraction is 1.0, so the last move lands
        // exactly on the reward.
        for (int i = 1; i <= 20; ++i) {
            Move(at + (reward - at) * (static_cast<float>(i) / 20.0f));
            Frames(1);
        }
        // The press is held for 20 more frames so that the hand has settled on the reward before
        // it is let go.
        Frames(20);
        Up(reward);
        Frames(1);
    }
};

std::string Mover(const std::string& type, const std::string& fields, bool colliderOn = false) {
    return R"({"name": "Mover", "layer": "Enemy", "position": [2, 0], "components": [
        {"type": "BoxCollider2D", "enabled": )" +
           std::string(colliderOn ? "true" : "false") + R"(, "fields": {"size": [0.4, 0.4]}},
        {"type": "SpriteRenderer"}, {"type": ")" +
           type + R"(", "fields": {"delayFirstTime": 0.5, "delayEachLoop": 0.5, "timeToMove": 1,
         "nextPos": [2, 1] )" +
           fields + R"(}}]},)";
}

}  // namespace

// The checks fall at 0.3, 0.8, 1.8, 2.3, 3.3 and 3.6 s of the mover's cycle. The collider goes on
// when the outward move begins at 0.5 s and off when the return begins at 2.0 s, so the whole way
// back is harmless.
TEST_F(LevelObjects, AligatorBitesFromLeavingRestUntilItTurnsBack) {
    ASSERT_NO_FATAL_FAILURE(Play(Mover("Aligator", R"(, "onOffColl": true, "ease": 0)")));
    Seconds(0.3f);  // waiting at rest before the first move: as authored (off)
    EXPECT_FALSE(Danger("Mover"));
    Seconds(0.5f);  // moving out
    EXPECT_TRUE(Danger("Mover"));
    EXPECT_GT(Local("Mover").y, 0.05f);
    Seconds(1.0f);  // waiting at the far position
    EXPECT_NEAR(Local("Mover").y, 1.0f, 1e-4f);
    EXPECT_TRUE(Danger("Mover"));
    Seconds(0.5f);  // moving back
    EXPECT_FALSE(Danger("Mover"));
    Seconds(1.0f);  // waiting at rest again
    EXPECT_NEAR(Local("Mover").y, 0.0f, 1e-4f);
    EXPECT_FALSE(Danger("Mover"));
    Seconds(0.3f);  // and out again
    EXPECT_TRUE(Danger("Mover"));
}

// The collider is authored on here and onOffColl is left out, so a single switch at any point of
// the cycle would show up as a failure.
TEST_F(LevelObjects, MoversWithoutOnOffCollNeverSwitchTheirCollider) {
    for (const char* type : {"Aligator", "Piranha"}) {
        SCOPED_TRACE(type);
        ASSERT_NO_FATAL_FAILURE(Play(Mover(type, "", true)));
        // Forty steps of 0.1 s make 4 s: one whole cycle of 3 s after the first wait, and half a
        // second of the next move out.
        for (int i = 0; i < 40; ++i) {
            Seconds(0.1f);
            ASSERT_TRUE(Danger("Mover"));
        }
        // At 4.0 s the second outward move, begun at 3.5 s, is halfway through its time, so a
        // mover that never left rest would still read 0 here.
        EXPECT_GT(Local("Mover").y, 0.5f);  // it did move
    }
}

// The opposite half of the cycle from Aligator: harmless on the way out, dangerous from the
// arrival at 1.5 s until the return ends at 3.0 s. The sign of the x scale flips once at the start
// and once more as each move begins, so it reads negative, positive, negative.
TEST_F(LevelObjects, PiranhaTurnsAtEveryStartAndIsDangerousFromTheFarEndUntilBackAtRest) {
    ASSERT_NO_FATAL_FAILURE(Play(Mover("Piranha", R"(, "onOffColl": true)")));
    Frames(1);
    EXPECT_LT(Object("Mover").transform().localScale().x, 0.0f);  // mirrored at start
    Seconds(0.8f);                                                // moving out: turned again
    EXPECT_GT(Object("Mover").transform().localScale().x, 0.0f);
    EXPECT_FALSE(Danger("Mover"));
    Seconds(0.9f);  // arrived, waiting at the far end
    EXPECT_TRUE(Danger("Mover"));
    Seconds(0.5f);  // swimming back
    EXPECT_LT(Object("Mover").transform().localScale().x, 0.0f);
    EXPECT_TRUE(Danger("Mover"));
    Seconds(1.0f);  // back at rest
    EXPECT_FALSE(Danger("Mover"));
}

// originPos (5, 5) matches neither (2, 0) nor (2, 1), so no arrival counts as being at rest and
// the door closes at both ends.
TEST_F(LevelObjects, DoorsWhoseRestIsNeitherEndStayClosedAfterEveryMove) {
    ASSERT_NO_FATAL_FAILURE(Play(Mover("Doors", R"(, "originPos": [5, 5], "dimWhenSafe": true)")));
    // This offset puts the checks 0.1 s after a move has ended: the moves end at 1.5, 3.0, 4.5 s
    // and so on, one wait of 0.5 s and one move of 1 s apart, while the checks come at 1.6, 3.1
    // and 4.6 s.
    Seconds(0.1f);
    for (int i = 0; i < 6; ++i) {
        Seconds(1.5f);
        EXPECT_TRUE(Danger("Mover")) << "after move " << i;
    }
}

// Here originPos equals the authored position, so the near end is rest. The collider is authored
// off, which means the closed door at 1.7 s was switched on by Doors itself.
TEST_F(LevelObjects, DoorsOpenAtRestAndCloseAwayFromIt) {
    ASSERT_NO_FATAL_FAILURE(Play(Mover("Doors", R"(, "originPos": [2, 0], "dimWhenSafe": true)")));
    Seconds(1.7f);  // the first move ended away from rest: closed, drawn in full
    EXPECT_TRUE(Danger("Mover"));
    EXPECT_EQ(Get<Platform::SpriteRenderer>("Mover").color.a, 1.0f);
    // At 3.2 s the return, which ended at 3.0 s, is over and the next move has not begun.
    Seconds(1.5f);  // back at rest: open and dimmed
    EXPECT_FALSE(Danger("Mover"));
    EXPECT_LT(Get<Platform::SpriteRenderer>("Mover").color.a, 1.0f);
}

// The glove at (-1.5, -2) looks right along the hand's rest row; the hand rests at (0, -2).
const char* kGlove = R"({"name": "Glove", "layer": "Enemy", "position": [-1.5, -2], "components": [
    {"type": "BoxCollider2D", "fields": {"size": [0.4, 0.4]}},
    {"type": "BoxingObj", "fields": {"distance": 2, "dir": 3, "ease": 0}}]},)";

// The hand is in the glove's ray from the start, so the game state alone decides whether it
// strikes. The test then follows one full punch and its end.
TEST_F(LevelObjects, BoxingObjPunchesOnceWhenTheHandIsInFrontDuringPlay) {
    ASSERT_NO_FATAL_FAILURE(Play(kGlove));
    gc().gameState = GameState::pause;
    Frames(5);
    EXPECT_NEAR(Local("Glove").x, -1.5f, 1e-5f);  // not in play: the hand is ignored
    // Back in play with nothing else changed: a single frame is enough for the glove to notice the
    // hand and start.
    gc().gameState = GameState::play;
    Frames(1);
    auto& glove = Get<BoxingObj>("Glove");
    EXPECT_TRUE(glove.active);
    EXPECT_NEAR(glove.nextPos.x, 0.5f, 1e-5f);  // derived: its position + 2 to the right
    // Starts below any position the glove can reach, so the first frame already replaces it.
    float farthest = -10.0f;
    for (int i = 0; i < 23; ++i) {  // out and back; the hand stays in the ray: no second punch
        Frames(1);
        // The peak is collected over the whole trip, so the test need not know in which frame the
        // glove turns round.
        farthest = std::max(farthest, Local("Glove").x);
        // The last pass is left unchecked because the punch may finish in that frame; until then
        // the glove must stay active.
        if (i < 22) {
            ASSERT_TRUE(glove.active) << i;
        }
    }
    EXPECT_NEAR(farthest, 0.5f, 1e-4f);
    // A short margin for the return to finish. The glove must then be home and inactive, although
    // the hand never left the ray.
    Seconds(0.1f);
    EXPECT_NEAR(Local("Glove").x, -1.5f, 1e-4f);
    EXPECT_FALSE(glove.active);
}

const char* kSmoke = R"({"name": "Cloud", "components": [
    {"type": "SpriteRenderer", "fields": {"sprite": "sprites/prop_smoke.svg"}},
    {"type": "Smoke", "fields": {"delayFirstTime": 0.5, "delayEachLoop": 0.5, "timeToFade": 1,
      "objReward": ["Map/Gold", null], "objEnemy": ["Map/Cat"], "activeAfterPlay": true}}]},
    {"name": "Gold"}, {"name": "Cat"},)";

// The cloud fades out from 0.5 to 1.5 s, waits, and fades in from 2.0 to 3.0 s, so the checks at
// 0.6, 1.5 and 3.0 s see it thick, thin and thick again. The null in objReward must be skipped
// without disturbing Gold.
TEST_F(LevelObjects, SmokeShowsRewardsWhileThickAndEnemiesWhileThin) {
    ASSERT_NO_FATAL_FAILURE(Play(kSmoke));
    Seconds(0.6f);  // fading out, still thick
    EXPECT_TRUE(Object("Gold").activeSelf());
    EXPECT_FALSE(Object("Cat").activeSelf());
    Seconds(0.9f);  // thin
    EXPECT_LT(Get<Platform::SpriteRenderer>("Cloud").color.a, 0.1f);
    EXPECT_FALSE(Object("Gold").activeSelf());
    EXPECT_TRUE(Object("Cat").activeSelf());
    Seconds(1.5f);  // thick again
    EXPECT_TRUE(Object("Gold").activeSelf());
    // Exactly 0.1 counts as thick.
    auto& smoke = Get<Smoke>("Cloud");
    // Sets the alpha by hand and calls the switch directly, so the boundary is tested without
    // depending on where the fade stands.
    smoke.smoke->color.a = 0.1f;
    smoke.SwitchObjects();
    EXPECT_TRUE(Object("Gold").activeSelf());
}

// The loss comes at 1.0 s, halfway through the fade out, so a full alpha one frame later means it
// was restored and not simply left alone.
TEST_F(LevelObjects, SmokeStopsShownOrGoneWhenTheRoundIsLost) {
    ASSERT_NO_FATAL_FAILURE(Play(kSmoke));
    Seconds(1.0f);
    gc().gameState = GameState::lose;
    Frames(1);
    EXPECT_EQ(Get<Platform::SpriteRenderer>("Cloud").color.a, 1.0f);
    EXPECT_FALSE(Get<Smoke>("Cloud").smokeFade.IsActive());
    // Two seconds are longer than a wait and a fade together, so a loop that was still running
    // would have changed the alpha by now.
    Seconds(2.0f);
    EXPECT_EQ(Get<Platform::SpriteRenderer>("Cloud").color.a, 1.0f);
}

// Letting go on the reward switches Walker on and Shirt off, and the null entry in the list is
// skipped. Walker is authored inactive, so its walk begins at that switch and not at level load.
TEST_F(LevelObjects, UnderwearAndTheWalkerReactToTheHandLetGoOnTheReward) {
    ASSERT_NO_FATAL_FAILURE(Play(R"(
        {"name": "Line", "components": [{"type": "Underwear", "fields": {
            "objActive": ["Map/Walker", null], "objDeactive": ["Map/Shirt"]}}]},
        {"name": "Shirt"},
        {"name": "Walker", "active": false, "position": [-2, -3],
         "components": [{"type": "MainMap108", "fields": {"listArm": ["Map/A1", "Map/A2"], "speed": 4}}]},
        {"name": "A1", "position": [-2, -1]}, {"name": "A2", "position": [-2, 1]},)"));
    Frames(30);
    EXPECT_TRUE(Object("Shirt").activeSelf());  // nothing while the reward is not taken
    EXPECT_FALSE(Object("Walker").activeSelf());
    TakeReward();
    EXPECT_FALSE(Object("Shirt").activeSelf());
    EXPECT_TRUE(Object("Walker").activeSelf());
    // Walker goes from (-2, -3) to A1 at (-2, -1) in 0.5 s; the extra 0.05 s leaves room for the
    // arrival. A2 must still be clearly visible, which shows that the arms go one after the other.
    Seconds(0.55f);  // 2 units at 4 per second: A1 reached, shrunk to nothing
    EXPECT_NEAR(Object("A1").transform().localScale().x, 0.0f, 1e-4f);
    EXPECT_GT(Object("A2").transform().localScale().x, 0.5f);
    // Another 2 units take another 0.5 s, after which Walker stands at A2's height of 1.
    Seconds(0.55f);
    EXPECT_NEAR(Object("A2").transform().localScale().x, 0.0f, 1e-4f);
    EXPECT_NEAR(Local("Walker").y, 1.0f, 1e-3f);
}

// The hand rests at (0, -2), 1.5 below the bucket and so within the ray's distance of 2. Spill is
// authored active, yet it is off during play: Water hides it when the level starts.
TEST_F(LevelObjects, WaterSpillsOnceOnALossWithTheHandInItsRay) {
    ASSERT_NO_FATAL_FAILURE(Play(R"(
        {"name": "Bucket", "position": [0, -0.5], "components": [{"type": "Water",
            "fields": {"sprWater": "Map/Spill", "dir": 1, "distance": 2}}]},
        {"name": "Spill"},)"));
    Frames(10);  // the hand rests in the ray while the level is played
    EXPECT_FALSE(Object("Spill").activeSelf());
    gc().gameState = GameState::lose;
    Frames(1);
    EXPECT_TRUE(Object("Spill").activeSelf());
    EXPECT_FALSE(Get<Water>("Bucket").enabled());  // it stopped looking
    // Hides the spill by hand. If Water were still looking, the loss and the hand in its ray would
    // bring it back within these frames.
    Object("Spill").SetActive(false);
    Frames(5);
    EXPECT_FALSE(Object("Spill").activeSelf());
}

// From (2, 2) with a reach of 1 the ray cannot touch the hand at (0, -2), so the loss alone must
// not spill anything.
TEST_F(LevelObjects, WaterIgnoresALossWithTheHandElsewhere) {
    ASSERT_NO_FATAL_FAILURE(Play(R"(
        {"name": "Bucket", "position": [2, 2], "components": [{"type": "Water",
            "fields": {"sprWater": "Map/Spill", "dir": 1, "distance": 1}}]},
        {"name": "Spill"},)"));
    gc().gameState = GameState::lose;
    Frames(3);
    EXPECT_FALSE(Object("Spill").activeSelf());
}

TEST_F(LevelObjects, TimingTweenAddsTheFlowsExtraTimeToWhatItScales) {
    // Has to be set before the level loads, because the tween's times are lengthened while the
    // level starts.
    gc().delayTimeChallenge = 2.0f;
    ASSERT_NO_FATAL_FAILURE(Play(R"(
        {"name": "Both", "components": [{"type": "TweenAnimation", "fields": {"animationType": 1,
           "endValue": [1, 0, 0], "duration": 1, "delay": 0.5}},
         {"type": "TimingTween", "fields": {"scaleDuration": true, "scaleDelay": true}}]},
        {"name": "NoDelay", "components": [{"type": "TweenAnimation", "fields": {"animationType": 1,
           "endValue": [1, 0, 0], "duration": 1, "delay": 0}},
         {"type": "TimingTween", "fields": {"scaleDuration": false, "scaleDelay": true}}]},)"));
    // The flow's time is added and not multiplied: 1 + 2 = 3 for the duration and 0.5 + 2 = 2.5
    // for the delay.
    EXPECT_FLOAT_EQ(Get<Platform::TweenAnimation>("Both").duration, 3.0f);
    EXPECT_FLOAT_EQ(Get<Platform::TweenAnimation>("Both").delay, 2.5f);
    EXPECT_FLOAT_EQ(Get<Platform::TweenAnimation>("NoDelay").duration, 1.0f);  // not scaled
    EXPECT_FLOAT_EQ(Get<Platform::TweenAnimation>("NoDelay").delay, 0.0f);     // 0 stays 0
    // With its authored times the tween would have ended at 0.5 + 1 = 1.5 s with x at 1, so x
    // still at 0 after 2 s proves that the longer delay is really in use.
    Seconds(2.0f);
    EXPECT_NEAR(Local("Both").x, 0.0f, 1e-5f);  // still in its longer delay
    EXPECT_TRUE(Get<Platform::TweenAnimation>("Both").tween().IsActive());
}

// The smallest skeleton that satisfies the fields set in Dude: the animations walk and idle, and a
// slot hat that starts empty but has an attachment cap in the default skin.
const char* kSkeleton = R"({"version": 1, "bones": [{"name": "root"}, {"name": "leg", "parent": "root"}],
    "slots": [{"name": "leg", "bone": "leg", "attachment": "leg"}, {"name": "hat", "bone": "root"}],
    "skins": {"default": {"leg": {"leg": {"sprite": "sprites/x.svg", "width": 10, "height": 10}},
                          "hat": {"cap": {"sprite": "sprites/x.svg", "width": 10, "height": 5}}}},
    "animations": {"walk": {"duration": 1, "bones": {"leg": {"rotate": [{"time": 0, "angle": 0},
                                                                         {"time": 1, "angle": 20}]}}},
                   "idle": {"duration": 1}}})";

// Both dude types get the same components and fields, so any difference in the test comes from the
// type. The tween lasts 4 s to x = 2, long enough to be still running at each check.
std::string Dude(const std::string& name, const std::string& type) {
    return R"({"name": ")" + name + R"(", "components": [
        {"type": "SkeletalAnimation", "fields": {"dataFile": "anim/dude.json"}},
        {"type": "TweenAnimation", "fields": {"animationType": 1, "endValue": [2, 0, 0], "duration": 4}},
        {"type": ")" +
           type + R"(", "fields": {"walk": "walk", "idle": "idle", "slot": "hat", "att": "cap"}}]},)";
}

TEST_F(LevelObjects, TheWalkerStopsWhenTheRoundEndsAndTheOtherWalksOn) {
    // The skeleton file must be on disk before Play, since the objects load it with the level.
    std::filesystem::create_directories(root / "anim");
    WriteFile("anim/dude.json", kSkeleton);
    ASSERT_NO_FATAL_FAILURE(Play(Dude("Dude", "DudeChallengeAnim") + Dude("Dude152", "DudeChallengeMap152")));
    Frames(2);
    for (const char* name : {"Dude", "Dude152"}) {
        // Looking up DudeChallengeAnim also finds the DudeChallengeMap152 component, so one loop
        // can check both dudes.
        auto* anim = Get<DudeChallengeAnim>(name).skeletonAnim;
        ASSERT_NE(anim, nullptr);
        ASSERT_NE(anim->state()->GetCurrent(0), nullptr);
        EXPECT_EQ(anim->state()->GetCurrent(0)->animation->name, "walk");
        EXPECT_TRUE(anim->state()->GetCurrent(0)->loop);
    }
    gc().gameState = GameState::lose;
    Frames(1);
    // Taken one frame after the loss, once the dude has stopped; the exact comparison below then
    // allows no drift at all.
    const float x = Local("Dude").x;
    EXPECT_TRUE(Get<DudeChallengeAnim>("Dude").stop);
    EXPECT_EQ(Get<DudeChallengeAnim>("Dude").skeletonAnim->state()->GetCurrent(0)->animation->name, "idle");
    EXPECT_FALSE(Get<Platform::TweenAnimation>("Dude").tween().IsActive());
    // The second dude ignores the loss: still walking, and further along half a second later.
    EXPECT_FALSE(Get<DudeChallengeAnim>("Dude152").stop);
    EXPECT_EQ(Get<DudeChallengeAnim>("Dude152").skeletonAnim->state()->GetCurrent(0)->animation->name,
              "walk");
    const float x152 = Local("Dude152").x;
    Seconds(0.5f);
    EXPECT_EQ(Local("Dude").x, x);
    EXPECT_GT(Local("Dude152").x, x152);
}

// The first caller to reach a free outline owns it, and calls under another name are ignored until
// that owner turns it off. The names A, B and C play out the cases.
TEST_F(LevelObjects, BlockOutlineLightsTheSpriteOutlineForItsOwner) {
    ASSERT_NO_FATAL_FAILURE(Play(R"(
        {"name": "Block", "layer": "Block", "components": [{"type": "SpriteRenderer"},
          {"type": "SpriteOutline", "fields": {"color": [1, 0.8, 0.2, 1], "width": 0.06}},
          {"type": "BlockOutline"}]},)"));
    auto& block = Get<BlockOutline>("Block");
    auto& outline = Get<Platform::SpriteOutline>("Block");
    // The outline is authored with alpha 1, so the 0 here was set by BlockOutline when it started.
    EXPECT_EQ(outline.color.a, 0.0f);  // dark at start
    EXPECT_FALSE(outline.Visible());
    block.TurnOutline("A", true);
    EXPECT_EQ(outline.color.a, 1.0f);
    EXPECT_TRUE(outline.Visible());
    block.TurnOutline("B", true);
    block.TurnOutline("B", false);
    EXPECT_EQ(outline.color.a, 1.0f);  // B does not own it
    block.TurnOutline("A", false);
    EXPECT_EQ(outline.color.a, 0.0f);
    // A dark call also takes ownership when nobody holds the outline. C's second dark call gives
    // it up, and after that A can light it again.
    block.TurnOutline("C", false);  // owned dark by C: later lights are ignored until C lets go
    block.TurnOutline("A", true);
    EXPECT_EQ(outline.color.a, 0.0f);
    block.TurnOutline("C", false);
    block.TurnOutline("A", true);
    EXPECT_EQ(outline.color.a, 1.0f);
}

// Each object without what it needs: one log line naming the object, the level still loads and plays, and
// the object does nothing.
TEST_F(LevelObjects, ObjectsMissingTheirReferencesSayItOnceAndStayStill) {
    // Each case leaves out something its type needs, such as a collider, a renderer or a target
    // object. The fields value {} stands for no fields at all.
    struct Case {
        const char* object;
        const char* type;
        const char* fields;
    } cases[] = {
        {"Gator", "Aligator", R"("onOffColl": true, "timeToMove": 1, "nextPos": [1, 1])"},
        {"Fish", "Piranha", R"("onOffColl": true, "timeToMove": 1, "nextPos": [1, 1])"},
        {"Door", "Doors", R"("timeToMove": 1, "nextPos": [1, 1])"},
        {"Cloud", "Smoke", R"("timeToFade": 1, "objReward": [null])"},
        {"Bucket", "Water", R"("distance": 2, "dir": 1)"},
        {"Dude", "DudeChallengeAnim", R"("walk": "walk")"},
        {"Stretch", "TimingTween", R"("scaleDuration": true)"},
        {"Block", "BlockOutline", "{}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Created before Play so that warnings given while the level loads are caught, and made
        // anew for each case so that the counts do not add up.
        LogCapture log(Platform::Log::Level::Warn);
        // The text is placed between braces that are already there, so {} has to become an empty
        // string to keep the JSON valid.
        const std::string fields = std::string(c.fields) == "{}" ? "" : c.fields;
        ASSERT_NO_FATAL_FAILURE(Play(std::string(R"({"name": ")") + c.object +
                                     R"(", "components": [{"type": ")" + c.type + R"(", "fields": {)" +
                                     fields + "}}]},"));
        // Longer than the 1 s the movers are given for a move, and time enough for a warning
        // repeated in each frame to show in the count.
        Seconds(1.5f);
        int named = 0;
        // The search includes the quotation marks, so Door is not counted in a line that merely
        // contains Doors.
        for (const std::string& line : log.lines)
            if (line.find(std::string("\"") + c.object + "\"") != std::string::npos) ++named;
        EXPECT_EQ(named, 1);
        EXPECT_EQ(gc().gameState, GameState::play);
        // The objects are authored without a position and so sit at the origin; a mover that ran
        // would be heading for (1, 1).
        EXPECT_EQ(Local(c.object).x, 0.0f);
        EXPECT_EQ(Local(c.object).y, 0.0f);
    }
}

// Walker is inactive until the reward is taken, so its complaint about the speed comes then and
// not at load.
TEST_F(LevelObjects, AWalkerWithoutSpeedSaysItWhenSwitchedOn) {
    ASSERT_NO_FATAL_FAILURE(Play(R"(
        {"name": "Line", "components": [{"type": "Underwear", "fields": {"objActive": ["Map/Walker"]}}]},
        {"name": "Walker", "active": false, "components": [{"type": "MainMap108", "fields": {
            "listArm": ["Map/A1"]}}]}, {"name": "A1", "position": [-2, -1]},)"));
    // Capturing starts after the level has loaded, so the one line counted below belongs to the
    // switching on.
    LogCapture log(Platform::Log::Level::Warn);
    TakeReward();
    ASSERT_TRUE(Object("Walker").activeSelf());
    EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                            [](const std::string& l) { return l.find("\"Walker\"") != std::string::npos; }),
              1);
    // With no speed Walker never gets to A1, which therefore keeps its full size.
    Seconds(1.0f);
    EXPECT_EQ(Object("A1").transform().localScale().x, 1.0f);
}

// A door across the way that slides open after a second: the hint waits for it at the first marker.
TEST_F(LevelObjects, AHintMarkerWaitHoldsTheHandUntilTheDoorIsOpen) {
    // The door spans x from -1.5 to 1.5 at y = 0.5, right across the hand's way. It leaves at 0.5
    // s and reaches (4, 0.5) at 1.0 s, where it counts as open because originPos is that same
    // point, and then stays for 3 s.
    const std::string level = R"(
        {"name": "Door", "layer": "Enemy", "position": [0, 0.5], "components": [
          {"type": "BoxCollider2D", "fields": {"size": [3, 0.4]}},
          {"type": "InteractableObjController"},
          {"type": "Doors", "fields": {"delayFirstTime": 0.5, "delayEachLoop": 3, "timeToMove": 0.5,
                                       "originPos": [4, 0.5], "nextPos": [4, 0.5]}}]},)";
    // The wait of 1.2 s outlasts the door's move by 0.2 s. P1 has no HintWait and so yields 0, and
    // the child Line is no marker, which is why two waits are expected. Path can stay inactive
    // because only its data is read.
    const std::string hint = R"({"name": "Path", "active": false, "components": [{"type": "HintController"}],
        "children": [{"name": "Line"}, {"name": "P0", "position": [0, -2],
                      "components": [{"type": "HintWait", "fields": {"seconds": 1.2}}]},
                     {"name": "P1", "position": [0, 3]}]},)";
    // The same level and path run twice. The run without waits has to lose, which proves that the
    // door does block the way and that the wait is what wins the other run.
    for (bool wait : {true, false}) {
        SCOPED_TRACE(wait ? "waiting" : "not waiting");
        ASSERT_NO_FATAL_FAILURE(Play(level + hint));
        auto& h = Get<HintController>("Path");
        ASSERT_EQ(h.PathWaits(), (std::vector<float>{1.2f, 0.0f}));
        LevelBot bot;
        bot.Follow(h.PathPoints(), wait ? h.PathWaits() : std::vector<float>{});
        // Ends with the round or when the bot stops running; the 600 frames only keep a stuck run
        // from looping forever.
        for (int i = 0;
             i < 600 && gc().gameState == GameState::play && bot.status() == LevelBot::Status::running; ++i) {
            bot.Step();
            Frames(1);
        }
        // Gives the hand time to carry the reward home, since the win comes at the end of that
        // trip and not at the release.
        Seconds(3.0f);
        EXPECT_EQ(gc().gameState, wait ? GameState::win : GameState::lose);
    }
}
