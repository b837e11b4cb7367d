// How a level ends: losses (once, where, with which effect and sound), the pull back with the reward in the
// hand, the win, and the level objects' reactions and remarks.
#include <string>

#include "LevelWorld.h"
#include "level/InteractableObjController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/device/Haptics.h"
#include "platform/device/Localization.h"
#include "progress/VariableController.h"
#include "skins/SkinController.h"
#include "ui/PanelGameplay.h"
#include "ui/PanelLose.h"
#include "ui/PanelWin.h"

using namespace LevelTest;
using Platform::GameObject;
using VC = VariableController;

namespace {

// An enemy on the path from the hand to the reward.
const char* kEnemy = R"({"name": "Dog", "layer": "Enemy", "position": [0, 0.5],
    "components": [{"type": "CircleCollider2D", "fields": {"radius": 0.4}},
                   {"type": "InteractableObjController", "fields": {"objActive": ["Map/Dog/Bark", null],
                                                                  "soundInteract": "sounds/bark.ogg"}}],
    "children": [{"name": "Bark", "active": false}]},)";

// Helpers for playing a level through to its end. A test writes its level, then either drags the
// hand as a player would or calls the game controller directly, and checks the state, the effects,
// the sounds requested and the pop-ups as time passes. Pulses, and in places effects and sounds,
// are compared with a count taken earlier in the same test.
class LevelResult : public LevelWorld {
  protected:
    // The level is written under number 1 and started by index 0. A fatal failure in here leaves
    // only this method, so callers wrap Play in their own ASSERT_NO_FATAL_FAILURE.
    void Play(const LevelSpec& desc = {}) {
        WriteLevel(1, desc);
        ASSERT_NO_FATAL_FAILURE(StartLevel(0));
    }
    LevelSpec WithEnemy() const {
        LevelSpec s;
        s.extra = kEnemy;
        return s;
    }
    // Gives null both when the map has no Dog and when Dog lacks the component. Dog is found even
    // while it is switched off.
    InteractableObjController* Enemy() const {
        GameObject* dog =
            map().transform().Find("Dog") ? &map().transform().Find("Dog")->gameObject() : nullptr;
        return dog ? dog->GetComponent<InteractableObjController>() : nullptr;
    }
    // Drags the hand from where it is by `pixels` and holds the press.
    void DragBy(Vector2 pixels) {
        // Starts from the hand's current place, since the press must land on it. The press is left
        // down, so a test that wants a release has to call Up itself.
        Vector2 at = ScreenOf(hand().Position());
        Down(at);
        Move(at + pixels);
    }
    // The effects are looked for among the scene's root objects, not in the map, and those that
    // are switched off are not counted.
    int HitEffects() const {
        int n = 0;
        for (auto* scene : {gc().gameObject().scene()})
            for (GameObject* root : scene->rootObjects())
                if (root->name() == "HitEffect(Clone)" && root->activeSelf()) ++n;
        return n;
    }
};

}  // namespace

TEST_F(LevelResult, TouchingAnEnemyLosesOnceAndTheLosePopUpFollows) {
    ASSERT_NO_FATAL_FAILURE(Play(WithEnemy()));
    const int pulses = Platform::Haptics::PlayedCount();
    // At 192 pixels to a unit this is a little over 3 units up from (0, -2), enough to run into
    // the dog, whose circle reaches from y = 0.1 to 0.9.
    DragBy({0.0f, 600.0f});
    // The hand needs some frames to arrive; the loop stops at the first frame that changes the
    // state.
    for (int i = 0; i < 60 && gc().gameState == GameState::play; ++i) Frames(1);
    ASSERT_EQ(gc().gameState, GameState::lose);
    EXPECT_TRUE(gc().alreadyLose);
    EXPECT_EQ(Platform::Haptics::PlayedCount(), pulses + 1);
    EXPECT_EQ(HitEffects(), 1);
    EXPECT_EQ(Requests("PlaySoundTouchEnemy"), 1);
    EXPECT_EQ(Requests("PlaySoundAlarm"), 0);
    // Further contacts in later frames change nothing.
    Frames(10);
    EXPECT_EQ(Platform::Haptics::PlayedCount(), pulses + 1);
    EXPECT_EQ(HitEffects(), 1);
    // The hand stops where the rope ends; play input is over.
    EXPECT_FALSE(PanelGameplay::instance->IsVisible());
    Seconds(1.0f);
    EXPECT_FALSE(map().objPlayer->activeSelf());
    EXPECT_TRUE(GameObject::Find("Map/Dog/Bark")->activeSelf());
    // The dog has no remark of its own, so this is the default for the Enemy layer, shown in
    // capitals.
    EXPECT_EQ(PanelLose::instance->txtResult->text, "TRY HARDER NEXT TIME T_T");
    EXPECT_EQ(Requests("PlaySoundLose"), 1);
    EXPECT_EQ(Requests("PlaySound:sounds/bark.ogg"), 0);  // enemies are silent
    EXPECT_FALSE(PanelLose::instance->IsVisible());
    Seconds(2.1f);  // 2 s, then the camera zooms out for 1 s
    EXPECT_TRUE(PanelLose::instance->IsVisible());
}

TEST_F(LevelResult, LossPointDecidesBetweenEffectAndAlarm) {
    struct Case {
        const char* what;
        Vector2 hit;  // relative to the start point, or absolute (0, 0)
        bool absolute;
        int effects;
        int alarms;
    } cases[] = {
        {"unknown point", {0.0f, 0.0f}, true, 0, 1},
        {"at the start point", {0.05f, 0.05f}, false, 0, 1},
        {"far away", {1.0f, 2.0f}, false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(Play());
        const long alarms = Requests("PlaySoundAlarm");
        const int effects = HitEffects();
        // The start point is known only once the level is loaded, so relative cases are resolved
        // here and not in the table.
        Vector2 hit = c.absolute ? c.hit : map().StartPoint() + c.hit;
        gc().Lose(hit, nullptr);
        EXPECT_EQ(Requests("PlaySoundAlarm") - alarms, c.alarms);
        EXPECT_EQ(HitEffects() - effects, c.effects);
        EXPECT_EQ(gc().gameState, GameState::lose);
        Seconds(1.0f);
        // A loss without an object: the thief goes, but no remark and no lose sound.
        EXPECT_FALSE(map().objPlayer->activeSelf());
        EXPECT_EQ(PanelLose::instance->txtResult->text, "");
        EXPECT_EQ(Requests("PlaySoundLose"), 0);
    }
}

TEST_F(LevelResult, TheHandWearsTheWornSkinAndItsSecondSpriteCarriesTheRewardHome) {
    // The catalogue and the last used skin are shared data and must be filled in before Play,
    // because the hand is dressed as the level starts.
    SkinController::Catalogue().listSkinInfo.assign(2, SkinController::SkinInfo{});
    SkinController::SkinInfo& robot = SkinController::GetSkinInfo(1);
    robot.skinName = SkinController::SkinName::robot;
    robot.skinSpr = "sprites/robot.svg";
    robot.secondSkinSpr = "sprites/robot_grab.svg";
    SkinController::Catalogue().lastSkinUsed = SkinController::SkinName::robot;
    ASSERT_NO_FATAL_FAILURE(Play());
    EXPECT_EQ(rope().renderNut->sprite, "sprites/robot.svg");
    // Five units at 192 pixels each, the way from the hand at (0, -2) to the reward at (0, 3).
    DragBy({0.0f, 5.0f * 192.0f});
    Seconds(0.5f);
    ASSERT_TRUE(hand().hitReward);
    Up(ScreenOf(hand().Position()));
    EXPECT_EQ(rope().renderNut->sprite, "sprites/robot_grab.svg");
    // Drops the altered catalogue so that later tests do not inherit the robot skin.
    SkinController::Unload();
}

// The state is set by hand, so what is tested is Lose alone: it must leave before it touches
// either the flag or the state.
TEST_F(LevelResult, NoLossOnceWon) {
    ASSERT_NO_FATAL_FAILURE(Play());
    gc().gameState = GameState::win;
    gc().Lose({1.0f, 1.0f}, nullptr);
    EXPECT_FALSE(gc().alreadyLose);
    EXPECT_EQ(gc().gameState, GameState::win);
}

// Follows one win from the release to the pop-up. The release only moves the state to over and
// starts the return; the win is declared when the hand is close enough to its anchor, and the
// remark, the saved progress and the pop-up come later still.
TEST_F(LevelResult, ReleasingOnTheRewardCarriesItHomeAndWins) {
    ASSERT_NO_FATAL_FAILURE(Play());
    DragBy({0.0f, 5.0f * 192.0f});
    Seconds(0.5f);
    ASSERT_TRUE(hand().hitReward);
    Up(ScreenOf(hand().Position()));
    EXPECT_EQ(gc().gameState, GameState::over);
    EXPECT_TRUE(gc().returnRope);
    EXPECT_FALSE(map().chatBox->activeSelf());
    EXPECT_FALSE(map().objHint->activeSelf());
    EXPECT_EQ(rope().renderNut->sprite, SkinController::kDefaultHandSecondSprite);
    // Lets the return get under way first, so that the hand is moving when the reward is compared
    // with it.
    Frames(4);
    // The reward follows the hand down the arm (placed in Update, before the frame's tween step).
    const float before = nut().position().y;
    Frames(1);
    // The reward is placed before the tween moves the hand, so after this frame it stands where
    // the hand was one frame earlier.
    EXPECT_NEAR(map().objReward->transform().position().y, before, 1e-5f);
    EXPECT_LT(nut().position().y, 2.75f);
    const int pulses = Platform::Haptics::PlayedCount();
    for (int i = 0; i < 600 && gc().gameState == GameState::over; ++i) Frames(1);
    ASSERT_EQ(gc().gameState, GameState::win);
    EXPECT_EQ(Platform::Haptics::PlayedCount(), pulses + 1);
    // Complete as soon as the hand is within the arm's rest length of the anchor.
    EXPECT_LE(Vector2::Distance(nut().position().XY(), map().StartPoint()), gc().originLength + 1e-4f);
    // The lower bound shows that the win comes soon after the hand enters the range, not once it
    // has run all the way to the anchor.
    EXPECT_GT(Vector2::Distance(nut().position().XY(), map().StartPoint()), gc().originLength - 0.5f);
    EXPECT_EQ(Requests("PlaySoundLaughWin"), 1);
    Seconds(0.6f);
    EXPECT_FALSE(map().objReward->activeSelf());
    EXPECT_EQ(PanelWin::instance->txtResult->text, "GOOD JOB, TROUBLEMAKER!");
    EXPECT_EQ(Requests("PlaySoundWin"), 1);
    // Still the old value 0.6 s after the win; the progress moves on only by the check at 2.1 s.
    EXPECT_EQ(VC::CurrentMapId(), 0);
    Seconds(1.5f);
    EXPECT_EQ(VC::CurrentMapId(), 1);  // the win pop-up records the progress when it opens
    Seconds(1.1f);
    EXPECT_TRUE(PanelWin::instance->IsVisible());
}

TEST_F(LevelResult, LosingOnTheWayBackHidesTheRewardAndNoWinFollows) {
    ASSERT_NO_FATAL_FAILURE(Play(WithEnemy()));
    // Put the hand on the reward beside the enemy, then release.
    GameObject* dog = &map().transform().Find("Dog")->gameObject();
    // With the dog switched off the drag can pass its place; the loss is then made by calling Lose
    // with its component.
    dog->SetActive(false);
    DragBy({0.0f, 5.0f * 192.0f});
    Seconds(0.5f);
    Up(ScreenOf(hand().Position()));
    ASSERT_EQ(gc().gameState, GameState::over);
    Frames(3);
    const Vector2 handAtLoss = nut().position().XY();
    gc().Lose(handAtLoss, Enemy());
    EXPECT_EQ(gc().gameState, GameState::lose);
    EXPECT_EQ(nut().position().XY(), handAtLoss);  // the return was running: the hand stays
    // Thirty frames would carry a running return well away from here, so an unchanged position
    // means that its tweens were ended.
    Frames(30);
    EXPECT_EQ(nut().position().XY(), handAtLoss);  // its tweens are stopped
    Seconds(1.0f);
    EXPECT_FALSE(map().objReward->activeSelf());
    // Well past the time a win pop-up needs, so one still queued from the return would have opened
    // by now.
    Seconds(5.0f);
    EXPECT_EQ(gc().gameState, GameState::lose);
    EXPECT_FALSE(PanelWin::instance->IsVisible());
    EXPECT_TRUE(PanelLose::instance->IsVisible());
}

// ReturnRope works from the tip inwards. Segments shorter than RopeSize collapse at once, without
// a frame passing, and the first longer one gets the animated return.
TEST_F(LevelResult, ShortSegmentsAtTheTipReturnWithoutAnimation) {
    ASSERT_NO_FATAL_FAILURE(Play());
    // An arm of one long segment and two that are shorter than RopeSize (0.12) at the tip.
    Vector2 a = map().StartPoint(), b{0.0f, 1.0f}, c{0.0f, 1.05f}, d{0.0f, 1.1f};
    rope().Item(0)->SetData(a, b);
    rope().Item_Add(b, c);
    rope().Item_Add(c, d);
    // Checks the premise: if the segment were not below the limit, the expectations that follow
    // would be about another case.
    ASSERT_LT(rope().Item(2)->renderBonder->size.x, VC::RopeSize());
    nut().SetPosition({d.x, d.y, 0.0f});
    gc().gameState = GameState::over;
    gc().ReturnRope(2);
    EXPECT_EQ(rope().Item(2)->transform().localScale(), (Platform::Vector3{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(rope().Item(1)->transform().localScale(), (Platform::Vector3{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(nut().position().XY(), b);  // jumped to the start of the last short one
    EXPECT_TRUE(gc().nutMove.IsActive());
    EXPECT_EQ(gc().ropeItem.Get(), rope().Item(0));
    // The return runs at 10 units a second, so the time is the segment's length divided by 10.
    EXPECT_NEAR(gc().timeReturn, Vector2::Distance(a, b) / 10.0f, 1e-5f);
    for (int i = 0; i < 600 && gc().gameState == GameState::over; ++i) Frames(1);
    EXPECT_EQ(gc().gameState, GameState::win);
}

// Two long segments must be taken in strictly one after the other, each shrinking while the hand
// runs back along it.
TEST_F(LevelResult, ALongTipSegmentReturnsBeforeTheNextOne) {
    ASSERT_NO_FATAL_FAILURE(Play());
    Vector2 a = map().StartPoint(), b{2.0f, 0.0f}, c{2.0f, 2.0f};
    rope().Item(0)->SetData(a, b);
    rope().Item_Add(b, c);
    nut().SetPosition({c.x, c.y, 0.0f});
    gc().gameState = GameState::over;
    gc().ReturnRope(1);
    EXPECT_EQ(gc().ropeItem.Get(), rope().Item(1));
    // Halfway through the 0.2 s of the tip segment: it is already smaller while the first one is
    // untouched.
    Seconds(0.1f);
    EXPECT_LT(rope().Item(1)->transform().localScale().x, 1.0f);  // shrinking into its start
    EXPECT_EQ(rope().Item(0)->transform().localScale().x, 1.0f);
    Seconds(0.15f);  // 2 units at 10 a second: done after 0.2 s, then the first segment
    EXPECT_EQ(gc().ropeItem.Get(), rope().Item(0));
    EXPECT_NEAR(rope().Item(1)->transform().localScale().x, 0.0f, 1e-5f);
    // The hand has turned the corner at (2, 0) and is now heading down towards the start point.
    EXPECT_LE(nut().position().x, 2.0f);
    EXPECT_LT(nut().position().y, 0.0f);
}

// The one segment is 0.05 long, so it collapses at once and no longer one is left to animate. No
// return tween starts, and the round stays in the state over.
TEST_F(LevelResult, AnArmOfOnlyShortSegmentsStopsWithoutAWin) {
    ASSERT_NO_FATAL_FAILURE(Play());
    Vector2 a = map().StartPoint();
    rope().Item(0)->SetData(a, a + Vector2{0.0f, 0.05f});
    gc().gameState = GameState::over;
    gc().ReturnRope(0);
    EXPECT_FALSE(gc().nutMove.IsActive());
    Seconds(3.0f);
    EXPECT_EQ(gc().gameState, GameState::over);
}

// Complete is called straight after the loss, and the wait of 3.5 s is long enough for a win
// pop-up to have opened.
TEST_F(LevelResult, WinNeverReplacesALoss) {
    ASSERT_NO_FATAL_FAILURE(Play());
    gc().Lose({2.0f, 2.0f}, nullptr);
    gc().Complete();
    EXPECT_EQ(gc().gameState, GameState::lose);
    Seconds(3.5f);
    EXPECT_FALSE(PanelWin::instance->IsVisible());
}

TEST_F(LevelResult, VibrationOffPlaysNoPulse) {
    ASSERT_NO_FATAL_FAILURE(Play());
    // Turned off after the level has started, so the setting has to be read when the pulse is due
    // and not at load.
    VC::SetVibrate(false);
    const int pulses = Platform::Haptics::PlayedCount();
    gc().Lose({2.0f, 2.0f}, nullptr);
    EXPECT_EQ(Platform::Haptics::PlayedCount(), pulses);
}

TEST_F(LevelResult, RemarksDefaultByLayerAndTranslateWhenTheTermExists) {
    // One object for each source of a remark: Cat has its own text, Bird picks one by number, Bell
    // is on neither special layer, and the reward is replaced by one that has a sound but no text.
    // The extras stand at x = 3, off the hand's way.
    LevelSpec desc;
    desc.extra = R"({"name": "Cat", "layer": "Enemy", "position": [3, 0], "components": [
                      {"type": "InteractableObjController", "fields": {"txtResult": "meow!"}}]},
                    {"name": "Bird", "layer": "Enemy", "position": [3, 1], "components": [
                      {"type": "InteractableObjController", "fields": {"textResult": 9}}]},
                    {"name": "Bell", "position": [3, 2], "components": [
                      {"type": "InteractableObjController", "fields": {"soundInteract": "sounds/bell.ogg"}}]},)";
    desc.reward = R"({"name": "Reward", "layer": "Reward", "position": [0, 3], "components": [
                       {"type": "CircleCollider2D", "fields": {"radius": 0.5}},
                       {"type": "InteractableObjController", "fields": {"soundInteract": "sounds/coin.ogg"}}]})";
    ASSERT_NO_FATAL_FAILURE(Play(desc));
    auto obj = [&](const char* name) {
        return map().transform().Find(name)->gameObject().GetComponent<InteractableObjController>();
    };
    EXPECT_EQ(obj("Reward")->txtResult, "Good job, troublemaker!");
    EXPECT_EQ(obj("Cat")->txtResult, "meow!");
    EXPECT_EQ(obj("Bird")->txtResult, "oh my god!!");
    EXPECT_EQ(obj("Bell")->txtResult, "");                   // neither enemy nor reward: no default
    EXPECT_EQ(MapController::RemarkText("meow!"), "meow!");  // no such term: as typed
    // A known term comes back translated and in capitals, whereas the unknown meow! above kept its
    // small letters.
    EXPECT_EQ(MapController::RemarkText("oh my god!!"), "OH MY GOD!!");
    Platform::Localization::SetTerm("Vietnamese", "oh my god!!", "trời ơi!!");
    Platform::Localization::SetCurrentLanguage("Vietnamese");
    // The capitals must also work for accented letters outside ASCII.
    EXPECT_EQ(MapController::RemarkText("oh my god!!"), "TRỜI ƠI!!");
    // Rewards and enemies are silenced for good; another object keeps its sound.
    obj("Reward")->ActiveObj();
    obj("Bell")->ActiveObj();
    EXPECT_EQ(Requests("PlaySound:sounds/coin.ogg"), 0);
    // The sound's name itself has been emptied, so no later activation can play it either.
    EXPECT_EQ(obj("Reward")->soundInteract, "");
    EXPECT_EQ(Requests("PlaySound:sounds/bell.ogg"), 1);
}

TEST_F(LevelResult, ReportedDurationCountsFromTimeStartAMap) {
    ASSERT_NO_FATAL_FAILURE(Play());
    // Moves the clock well away from zero, so that a duration counted from a start of 0 differs
    // from an unset one.
    Seconds(2.0f);
    gc().timeStartAMap = 0.0f;
    map().ActiveWinLoseObj(false, nullptr);
    EXPECT_EQ(map().timePlayAMap, static_cast<int>(Platform::Time::time));
    gc().timeStartAMap = static_cast<float>(Platform::Time::time) - 1.5f;
    map().ActiveWinLoseObj(false, nullptr);
    // 1.5 s are reported as 1: whole seconds, cut off and not rounded.
    EXPECT_EQ(map().timePlayAMap, 1);
}
