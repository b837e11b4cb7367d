// The skeleton runtime on small inline files: poses at and between keys, curves, loops, the queue, mixes,
// completion callbacks, skins, attachments and the setup pose.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "AnimFixture.h"
#include "platform/tween/Ease.h"

using namespace AnimTest;

namespace {

// root -> arm (at x 10, turned 5) -> hand (at x 20 along the arm). The "hand" slot shows "open" or "fist";
// "hat" shows only in the halloween skin.
const char* kRig = R"({
  "version": 1,
  "bones": [
    {"name": "root"},
    {"name": "hand", "parent": "arm", "x": 20},
    {"name": "arm", "parent": "root", "x": 10, "rotation": 5}
  ],
  "slots": [
    {"name": "body", "bone": "arm", "attachment": "body"},
    {"name": "hand", "bone": "hand", "attachment": "open", "color": "#ff8000ff"},
    {"name": "hat", "bone": "hand", "attachment": "hat"}
  ],
  "skins": {
    "halloween": {
      "hand": {"open": {"sprite": "sprites/open_hal.svg", "width": 8, "height": 8}},
      "hat": {"hat": {"sprite": "sprites/hat.svg", "width": 6, "height": 4, "y": 5}}
    },
    "default": {
      "body": {"body": {"sprite": "sprites/body.svg", "width": 20, "height": 4, "x": 10}},
      "hand": {"open": {"sprite": "sprites/open.svg", "width": 8, "height": 8},
               "fist": {"sprite": "sprites/fist.svg", "width": 6, "height": 6}}
    }
  },
  "animations": {
    "move": {
      "bones": {
        "arm": {
          "rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90, "curve": "stepped"},
                     {"time": 2, "angle": 30, "curve": "inOutSine"}, {"time": 3, "angle": 60}],
          "translate": [{"time": 0, "x": 0, "y": 0}, {"time": 2, "x": 20, "y": -10}],
          "scale": [{"time": 0, "x": 1, "y": 1}, {"time": 2, "x": 2, "y": 0.5}]
        }
      },
      "slots": {
        "hand": {
          "attachment": [{"time": 0.5, "name": "fist"}, {"time": 1.5, "name": null}, {"time": 2.5, "name": "open"}],
          "color": [{"time": 0, "color": "#000000ff"}, {"time": 2, "color": "#ffffff00"}]
        },
        "body": {"alpha": [{"time": 1, "alpha": 1}, {"time": 3, "alpha": 0}]}
      }
    },
    "a": {"duration": 1, "bones": {"arm": {"rotate": [{"time": 0, "angle": 90}]}}},
    "b": {"duration": 0.5, "bones": {"arm": {"rotate": [{"time": 0, "angle": 0}]}}},
    "c": {"duration": 2, "bones": {"arm": {"translate": [{"time": 0, "x": 4, "y": 0}]}}},
    "slide": {"duration": 1, "bones": {"arm": {"translate": [{"time": 0, "x": 8, "y": 0}]}}},
    "blink": {}
  }
})";

// Gives the expected share of an inOutSine segment. Ease(0.25) is (1 - cos 45°) / 2, about 0.146,
// so the case at 2.25 s below expects 35 + 30 * 0.146, about 39.4 degrees. It uses the platform's
// own curve, so these tests check that the runtime applies that curve, not the curve itself.
float Ease(float t) {
    return Platform::EaseValue(Platform::Ease::InOutSine, t);
}

// Bone keys are offsets from the setup pose, not absolute values. At 0.5 s the arm is halfway to
// 90 degrees, so it stands at 5 + 45 = 50, and a quarter of the way through the translate, so x is
// 10 + 20 / 4 = 15. The setup scale is 1 here, so the scale columns equal the interpolated keys.
TEST(SkeletonPose, BonesAtAndBetweenKeys) {
    struct Case {
        float time;
        float rotation, x, y, scaleX, scaleY;
    };
    // Setup: rotation 5, x 10. Rotation keys: 0 linear to 90, stepped hold at 90 until 2, eased 30 -> 60.
    const Case cases[] = {
        {0.0f, 5.0f, 10.0f, 0.0f, 1.0f, 1.0f},
        {0.5f, 50.0f, 15.0f, -2.5f, 1.25f, 0.875f},
        {1.0f, 95.0f, 20.0f, -5.0f, 1.5f, 0.75f},
        {1.75f, 95.0f, 27.5f, -8.75f, 1.875f, 0.5625f},  // the stepped key holds its value
        {2.0f, 35.0f, 30.0f, -10.0f, 2.0f, 0.5f},
        {2.25f, 35.0f + 30.0f * Ease(0.25f), 30.0f, -10.0f, 2.0f, 0.5f},
        {3.0f, 65.0f, 30.0f, -10.0f, 2.0f, 0.5f},
        {5.0f, 65.0f, 30.0f, -10.0f, 2.0f, 0.5f},  // a one-shot holds its last pose
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("time " + std::to_string(c.time));
        // A fresh rig for each case makes the time under test a single step from the setup pose,
        // so no case inherits the pose or track time of another.
        Rig rig(kRig);
        ASSERT_TRUE(rig.data);
        ASSERT_TRUE(rig.state->SetAnimation(0, "move", false));
        rig.Step(c.time);
        const auto& arm = rig.Bone("arm");
        EXPECT_NEAR(arm.rotation, c.rotation, 1e-3f);
        EXPECT_NEAR(arm.x, c.x, 1e-4f);
        EXPECT_NEAR(arm.y, c.y, 1e-4f);
        EXPECT_NEAR(arm.scaleX, c.scaleX, 1e-5f);
        EXPECT_NEAR(arm.scaleY, c.scaleY, 1e-5f);
        // The hand follows the arm's world transform: 20 units along the arm's scaled x axis.
        float r = c.rotation * 3.14159265f / 180.0f;
        // The hand has no keys in "move", so its world position tests parent inheritance alone. At
        // 0.5 s the arm is scaled by 1.25 and turned 50 degrees, which puts the hand 25 units out
        // from (15, -2.5), at about (31.07, 16.65). The tolerance is wider than for the local
        // values because of the trigonometry.
        const auto& hand = rig.Bone("hand");
        EXPECT_NEAR(hand.worldX, c.x + 20.0f * c.scaleX * std::cos(r), 1e-2f);
        EXPECT_NEAR(hand.worldY, c.y + 20.0f * c.scaleX * std::sin(r), 1e-2f);
    }
}

// Colour keys replace the slot's setup colour instead of tinting it: the hand is orange at setup,
// yet red and green come out equal at 0.25 s. That is an eighth of the way from opaque black to
// transparent white, hence grey 0.125 and alpha 0.875.
TEST(SkeletonPose, SlotKeysAtAndBetweenKeys) {
    struct Case {
        float time;
        const char* attachment;  // "" for none
        // One grey value stands for both red and green, since the colour keys run from black to
        // white. bodyAlpha follows the separate alpha track, which falls from 1 at 1 s to 0 at 3 s
        // and so gives 0.75 at 1.5 s.
        float grey, alpha, bodyAlpha;
    };
    // Attachment keys are stepped by nature; before the first key the slot keeps its setup attachment.
    const Case cases[] = {
        {0.25f, "open", 0.125f, 0.875f, 1.0f}, {0.5f, "fist", 0.25f, 0.75f, 1.0f},
        {1.5f, "", 0.75f, 0.25f, 0.75f},       {2.5f, "open", 1.0f, 0.0f, 0.25f},
        {3.0f, "open", 1.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("time " + std::to_string(c.time));
        Rig rig(kRig);
        ASSERT_TRUE(rig.data);
        rig.state->SetAnimation(0, "move", false);
        rig.Step(c.time);
        const auto& hand = rig.Slot("hand");
        // A key whose name is null leaves an empty name on the slot, which is why the case at 1.5
        // s expects "".
        EXPECT_EQ(hand.attachmentName, c.attachment);
        // The name and the resolved attachment have to agree: a null pointer goes with the empty
        // name, and both names used here exist in the default skin.
        EXPECT_EQ(hand.attachment != nullptr, *c.attachment != '\0');
        EXPECT_NEAR(hand.color.r, c.grey, 1e-4f);
        EXPECT_NEAR(hand.color.g, c.grey, 1e-4f);
        EXPECT_NEAR(hand.color.a, c.alpha, 1e-4f);
        EXPECT_NEAR(rig.Slot("body").color.a, c.bodyAlpha, 1e-4f);
    }
}

// The wrap happens exactly at the duration: at 3.0 s a loop is back at its first key (5 degrees),
// while a one-shot stays on its last (65). The times used have quarters that are exact in binary
// floating point. That matters at 3.0 s, where a sum slightly short of 3 would still show nearly
// 65 degrees.
TEST(SkeletonPose, LoopsWrapAndOneShotsHold) {
    struct Case {
        bool loop;
        float time;
        float rotation;
    };
    // "move" lasts 3 s: looping, 3.5 s is 0.5 s in; 6.25 s is 0.25 s in.
    const Case cases[] = {
        {true, 3.5f, 50.0f},  {true, 6.25f, 27.5f},  {true, 3.0f, 5.0f},
        {false, 3.5f, 65.0f}, {false, 6.25f, 65.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.loop ? "loop " : "once ") + std::to_string(c.time));
        Rig rig(kRig);
        ASSERT_TRUE(rig.data);
        rig.state->SetAnimation(0, "move", c.loop);
        // Many small steps and one big step land on the same pose.
        for (int i = 0; i < 4; ++i) rig.Step(c.time / 4.0f);
        EXPECT_NEAR(rig.Bone("arm").rotation, c.rotation, 1e-2f);
        // The second rig takes the same time in one step, so a large frame gap must wrap just as
        // the four small ones did.
        Rig once(kRig);
        once.state->SetAnimation(0, "move", c.loop);
        once.Step(c.time);
        EXPECT_NEAR(once.Bone("arm").rotation, c.rotation, 1e-2f);
    }
}

// Delays count from the end of the entry before. "a" ends at 1 s and "b" starts there; "b" ends at
// 1.5 s, and "c" follows 0.25 s later. During that gap "b" stays current, otherwise a third change
// would be recorded.
TEST(AnimationQueue, PlaysInOrderAfterEachCompletesPlusItsDelay) {
    Rig rig(kRig);
    ASSERT_TRUE(rig.data);
    rig.state->SetAnimation(0, "a", false);        // 1 s
    rig.state->AddAnimation(0, "b", false, 0);     // 0.5 s, from 1 s
    rig.state->AddAnimation(0, "c", true, 0.25f);  // from 1.75 s
    std::vector<std::pair<float, std::string>> starts;
    std::string last = rig.Current();
    // Twelve quarter-second steps make 3 s. Quarters add up without rounding, which lets the start
    // times below be compared with exact equality.
    for (int i = 1; i <= 12; ++i) {
        rig.Step(0.25f);
        // The assignment inside the call stores the new name in the record and in last at once, so
        // a given change is recorded a single time.
        if (rig.Current() != last) starts.emplace_back(i * 0.25f, last = rig.Current());
    }
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0], std::make_pair(1.0f, std::string("b")));
    EXPECT_EQ(starts[1], std::make_pair(1.75f, std::string("c")));
    // "c" has run from 1.75 s to 3 s, which is 1.25 s and still inside its first 2 s loop.
    EXPECT_FLOAT_EQ(rig.state->GetCurrent(0)->trackTime, 1.25f);
}

// One update may have to pass through several queued entries. The surplus is handed on each time:
// 1.625 - 1 leaves 0.625 for "b", and 0.625 - 0.5 leaves 0.125 for "c". Dropping it would make a
// queue drift later at low frame rates.
TEST(AnimationQueue, NextStartsWithTheTimeTheOneBeforeOvershot) {
    Rig rig(kRig);
    ASSERT_TRUE(rig.data);
    rig.state->SetAnimation(0, "a", false);
    rig.state->AddAnimation(0, "b", false, 0);
    rig.state->AddAnimation(0, "c", false, 0);
    rig.Step(1.625f);  // past a (1 s) and b (0.5 s) in one step
    EXPECT_EQ(rig.Current(), "c");
    EXPECT_FLOAT_EQ(rig.state->GetCurrent(0)->trackTime, 0.125f);
    EXPECT_FLOAT_EQ(rig.Bone("arm").x, 14.0f);  // c's translate over the setup x
}

// A queued entry waits for the end of the current pass plus its delay. With a 1 s loop played for
// 2.5 s, the next boundary is at 3 s, so "b" starts 0.5 s after queueing. A one-shot played for
// 0.25 s has 0.75 s left, and a delay of -0.5 cuts that to 0.25.
TEST(AnimationQueue, DelaysOnEmptyTracksAndAfterLoops) {
    struct Case {
        const char* name;
        bool firstLoops;
        // A negative value means that nothing is set on the track before "b" is queued.
        float before;  // seconds played before queueing
        float delay;
        float startsAt;  // seconds from the queueing at which "b" takes over
    };
    const Case cases[] = {
        {"empty track waits its delay", false, -1.0f, 0.5f, 0.5f},
        {"after a one-shot", false, 0.25f, 0.0f, 0.75f},
        {"after a one-shot, early by a negative delay", false, 0.25f, -0.5f, 0.25f},
        {"after the loop being played", true, 2.5f, 0.0f, 0.5f},
        {"after the loop being played plus delay", true, 2.5f, 0.25f, 0.75f},
        {"a held one-shot gives way at the next update", false, 3.0f, 0.0f, 0.125f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(kRig);
        ASSERT_TRUE(rig.data);
        if (c.before >= 0.0f) {
            rig.state->SetAnimation(0, "a", c.firstLoops);
            rig.Step(c.before);
        }
        rig.state->AddAnimation(0, "b", false, c.delay);
        float started = -1.0f;
        // The pass with i at 0 looks before any step is taken. The loop covers 2 s at most; if "b"
        // has not started by then, started remains -1 and the comparison fails.
        for (int i = 0; i <= 16 && started < 0.0f; ++i) {
            if (i > 0) rig.Step(0.125f);
            TrackEntry* e = rig.state->GetCurrent(0);
            // The name alone does not prove that "b" is playing: an entry that is current with a
            // track time below zero is still sitting out its delay.
            if (e && e->animation->name == "b" && e->trackTime >= 0.0f) started = i * 0.125f;
        }
        EXPECT_FLOAT_EQ(started, c.startsAt);
        if (c.before < 0.0f) {
            // While it waits on an empty track, nothing poses the skeleton: the setup pose shows.
            Rig waiting(kRig);
            // "a" is used here because it would turn the arm to 95 degrees as soon as it posed.
            // "b" keys an offset of 0, so posing too early would look the same as the setup pose.
            waiting.state->AddAnimation(0, "a", false, 0.5f);
            waiting.Step(0.25f);
            EXPECT_FLOAT_EQ(waiting.Bone("arm").rotation, 5.0f);
        }
    }
}

// Completion is counted per pass, not per update: a single 10 s step over a 1 s loop must report
// ten times. A one-shot reports once, although its 20 steps run 4 s beyond its end.
TEST(AnimationCallbacks, CompleteOncePerLoopAndOnEnd) {
    struct Case {
        const char* name;
        bool loop;
        std::vector<float> steps;
        int completes;
    };
    const Case cases[] = {
        {"loop in small steps", true, std::vector<float>(14, 0.25f), 3},  // 3.5 s of a 1 s loop
        {"loop in one big step", true, {10.0f}, 10},
        {"one-shot completes once", false, std::vector<float>(20, 0.25f), 1},
        {"not yet at the end", false, {0.999f}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(kRig);
        ASSERT_TRUE(rig.data);
        int own = 0, heard = 0, ends = 0;
        auto e = rig.state->SetAnimation(0, "a", c.loop);
        // The entry's own callback and the listener of the whole state are counted separately, as
        // both must hear the same completions.
        e->onComplete = [&](TrackEntry&) { ++own; };
        rig.state->listener = [&](TrackEntry& entry, AnimationEvent type) {
            if (type == AnimationEvent::Complete) ++heard;
            if (type == AnimationEvent::End) ++ends;
            EXPECT_EQ(entry.animation->name, "a");
        };
        for (float s : c.steps) rig.Step(s);
        EXPECT_EQ(own, c.completes);
        EXPECT_EQ(heard, c.completes);
        EXPECT_EQ(e->completedLoops, c.completes);
        // Reaching the end is not leaving the track. A finished one-shot is held there, so End has
        // not fired even in the case that ran for 5 s.
        EXPECT_EQ(ends, 0);
        rig.state->ClearTrack(0);
        EXPECT_EQ(ends, 1) << "End when the entry leaves its track";
        EXPECT_EQ(rig.Current(), "-");
    }
}

// The listener's log pins the order of events. Setting "b" from a's callback ends "a" right after
// its completion. "b" then completes at 0.5 s and at 1 s of its own time, and ends when "c" takes
// over at that second boundary.
TEST(AnimationCallbacks, ACallbackMaySetTheNextAnimation) {
    Rig rig(kRig);
    ASSERT_TRUE(rig.data);
    std::vector<std::string> events;
    rig.state->listener = [&](TrackEntry& e, AnimationEvent type) {
        // Any event other than Complete is logged as an end.
        events.push_back(e.animation->name + (type == AnimationEvent::Complete ? " complete" : " end"));
    };
    int aCompletes = 0;
    auto a = rig.state->SetAnimation(0, "a", true);
    a->onComplete = [&](TrackEntry&) {
        ++aCompletes;
        // Replaces itself on its own track from inside the callback, queueing a third one behind.
        auto b = rig.state->SetAnimation(0, "b", true);
        // ASSERT_TRUE returns from the lambda here, not from the test; a failure is recorded and
        // the queueing of "c" is skipped.
        ASSERT_TRUE(b);
        rig.state->AddAnimation(0, "c", false, 0.5f);
    };
    rig.Step(1.25f);
    EXPECT_EQ(aCompletes, 1);
    EXPECT_EQ(rig.Current(), "b");
    EXPECT_FLOAT_EQ(rig.Bone("arm").rotation, 5.0f) << "b already poses the frame the callback ran in";
    rig.Step(0.5f);   // b (0.5 s loop) completes once; c waits for the end of b's loop plus 0.5 s
    rig.Step(0.75f);  // 1 s after b started: c takes over
    EXPECT_EQ(rig.Current(), "c");
    const std::vector<std::string> want = {"a complete", "a end", "b complete", "b complete", "b end"};
    EXPECT_EQ(events, want);
    // This reads "a" well after it was replaced, so the handle from SetAnimation has to keep the
    // entry valid after its End. The count stays at 1 because a replaced entry is no longer
    // advanced.
    EXPECT_EQ(a->completedLoops, 1);
}

// Replacing an animation fires End, and a listener may replace it again from there, so the state
// has to bound the chain itself. It does so with one log line for the whole burst, not one per
// dropped event.
TEST(AnimationCallbacks, CallbacksThatKeepCausingEventsAreCutOff) {
    Rig rig(kRig);
    ASSERT_TRUE(rig.data);
    LogCatcher log;
    int ends = 0;
    // Every End sets a new animation, which ends the one before: a chain that never settles by itself.
    rig.state->listener = [&](TrackEntry&, AnimationEvent type) {
        // The limit of 100000 is the test's own stop: without a cut-off in the state, the test
        // would fail on the count below instead of running forever.
        if (type == AnimationEvent::End && ++ends < 100000) rig.state->SetAnimation(0, "a", false);
    };
    rig.state->SetAnimation(0, "a", false);
    // The first call finds an empty track and ends nothing; this one ends "a" and sets the chain
    // off.
    rig.state->SetAnimation(0, "b", false);
    EXPECT_LE(ends, 1001);
    EXPECT_EQ(log.lines.size(), 1u);
    rig.Step(0.1f);  // the state still works
    EXPECT_NE(rig.state->GetCurrent(0), nullptr);
}

// The mix weight is the time since the change divided by the mix time. After 0.125 s of 0.5 s it
// is 0.25: the rotation is 5 + 90 * 0.25 = 27.5, and x keeps three quarters of slide's offset, 10
// + 8 * 0.75 = 16.
TEST(AnimationMix, BlendsFromThePreviousOverTheMixTime) {
    struct Case {
        float after;
        float rotation, x;
        bool mixing;
    };
    // "slide" keys x (+8) only, "a" keys rotation (+90) only: during the mix slide's x fades to the setup
    // x while a's rotation fades in.
    const Case cases[] = {
        {0.0f, 5.0f, 18.0f, true},
        {0.125f, 27.5f, 16.0f, true},
        {0.25f, 50.0f, 14.0f, true},
        {0.5f, 95.0f, 10.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("after " + std::to_string(c.after));
        Rig rig(kRig);
        ASSERT_TRUE(rig.data);
        rig.state->SetAnimation(0, "slide", true);
        rig.Step(0.25f);
        // Set after "slide" has started, so the mix applies to the change to "a" below.
        rig.state->defaultMix = 0.5f;
        int ends = 0;
        rig.state->listener = [&](TrackEntry& e, AnimationEvent type) {
            if (type == AnimationEvent::End && e.animation->name == "slide") ++ends;
        };
        rig.state->SetAnimation(0, "a", true);
        // The first case steps by zero, which must still produce a pose: "slide" in full and
        // nothing of "a" yet.
        rig.Step(c.after);
        EXPECT_NEAR(rig.Bone("arm").rotation, c.rotation, 1e-3f);
        EXPECT_NEAR(rig.Bone("arm").x, c.x, 1e-3f);
        EXPECT_EQ(rig.state->GetCurrent(0)->mixingFrom != nullptr, c.mixing);
        // While it fades out, the old entry is still in use through mixingFrom, so its End is held
        // back until the mix is over. Without a mix, End comes at once, as in the callback tests
        // above.
        EXPECT_EQ(ends, c.mixing ? 0 : 1);
    }
}

// After 0.1 s of a 0.4 s mix the new entry weighs 0.25. As "b" adds no rotation, what remains is
// a's share, 90 * 0.75 = 67.5 over the setup 5, so 72.5 degrees.
TEST(AnimationMix, APropertyBothKeyCrossFades) {
    Rig rig(kRig);
    ASSERT_TRUE(rig.data);
    rig.state->SetAnimation(0, "a", true);  // rotation +90
    rig.Step(0.1f);
    rig.state->defaultMix = 0.4f;
    rig.state->SetAnimation(0, "b", true);  // rotation +0
    rig.Step(0.1f);
    EXPECT_NEAR(rig.Bone("arm").rotation, 5.0f + 90.0f * 0.75f, 1e-3f);
}

// A slot stores an attachment name, and the skin decides which art that name stands for: the
// current skin is searched first, then the default one. Switching skins therefore looks the names
// up again without changing them.
TEST(SkeletonSkins, SwitchKeepsAttachmentNamesAndFallsBackToDefault) {
    Rig rig(kRig);
    ASSERT_TRUE(rig.data);
    Skeleton& s = *rig.skeleton;
    // Returns "-" for a slot that shows nothing, so the checks below need no null test of their
    // own.
    auto sprite = [&](const char* slot) {
        const auto* a = rig.Slot(slot).attachment;
        return a ? a->sprite : std::string("-");
    };
    EXPECT_EQ(sprite("hand"), "sprites/open.svg");
    EXPECT_EQ(sprite("hat"), "-") << "the hat is only in the halloween skin";
    EXPECT_EQ(sprite("body"), "sprites/body.svg");

    ASSERT_TRUE(s.SetSkin("halloween"));
    EXPECT_EQ(s.skinName(), "halloween");
    EXPECT_EQ(sprite("hand"), "sprites/open_hal.svg");
    EXPECT_EQ(sprite("hat"), "sprites/hat.svg");
    EXPECT_EQ(sprite("body"), "sprites/body.svg") << "from the default skin";
    ASSERT_TRUE(s.SetAttachment("hand", "fist"));
    EXPECT_EQ(sprite("hand"), "sprites/fist.svg") << "halloween has no fist: the default one";

    // An empty name selects the default skin, and skinName() then reports "default", not the empty
    // string.
    ASSERT_TRUE(s.SetSkin(""));
    EXPECT_EQ(s.skinName(), "default");
    EXPECT_EQ(sprite("hat"), "-");
    EXPECT_EQ(rig.Slot("hat").attachmentName, "hat") << "the name waits for a skin that has it";
    ASSERT_TRUE(s.SetSkin("halloween"));
    EXPECT_EQ(sprite("hat"), "sprites/hat.svg");
}

TEST(SkeletonSkins, AttachmentSetClearAndCorners) {
    Rig rig(kRig);
    ASSERT_TRUE(rig.data);
    Skeleton& s = *rig.skeleton;
    ASSERT_TRUE(s.SetAttachment("hand", "fist"));
    EXPECT_EQ(rig.Slot("hand").attachment->name, "fist");
    Platform::Vector2 c[4];
    int hand = rig.data->FindSlot("hand");
    // The corners are in skeleton space and go round the quad: 0 and 2 are opposite, so their
    // midpoint is the centre, while 0 and 3 share an edge. Here the centre is at about (29.92,
    // 1.74).
    ASSERT_TRUE(s.AttachmentCorners(hand, c));
    // The hand bone sits 20 along the arm (x 10, turned 5): the 6 x 6 fist is centred there.
    float r = 5.0f * 3.14159265f / 180.0f;
    EXPECT_NEAR((c[0].x + c[2].x) * 0.5f, 10.0f + 20.0f * std::cos(r), 1e-3f);
    EXPECT_NEAR((c[0].y + c[2].y) * 0.5f, 20.0f * std::sin(r), 1e-3f);
    EXPECT_NEAR(Platform::Vector2::Distance(c[0], c[3]), 6.0f, 1e-3f);

    ASSERT_TRUE(s.ClearAttachment("hand"));
    EXPECT_EQ(rig.Slot("hand").attachment, nullptr);
    // With no attachment there is no quad, so the call reports false and c must not be read as a
    // result.
    EXPECT_FALSE(s.AttachmentCorners(hand, c));
    // An animation that keys the slot does not bring it back before its first key.
    rig.state->SetAnimation(0, "move", false);
    // At 0.25 s the first attachment key, at 0.5 s, is still ahead. Until then the slot keeps
    // whatever it has at the moment, here nothing, and is not reset to its setup attachment. The
    // second step lands exactly on the key.
    rig.Step(0.25f);
    EXPECT_EQ(rig.Slot("hand").attachment, nullptr);
    rig.Step(0.25f);
    EXPECT_EQ(rig.Slot("hand").attachmentName, "fist");
}

// A wrong name is a reported failure, not a crash: the call gives false or null and writes one
// line naming both the culprit and the skeleton file. The cases share one rig, so the state checks
// after each call also prove that the earlier calls left no trace.
TEST(SkeletonSkins, UnknownNamesLogOneLineAndChangeNothing) {
    Rig rig(kRig);
    ASSERT_TRUE(rig.data);
    Skeleton& s = *rig.skeleton;
    rig.state->SetAnimation(0, "a", true);
    rig.Step(0.25f);
    struct Case {
        const char* name;
        // The call is stored and run inside the loop so that its log line falls within the
        // lifetime of that case's LogCatcher.
        std::function<bool()> call;
        const char* mentions;
    };
    const Case cases[] = {
        {"skin", [&] { return s.SetSkin("winter"); }, "'winter'"},
        {"slot", [&] { return s.SetAttachment("tail", "open"); }, "'tail'"},
        {"attachment", [&] { return s.SetAttachment("hand", "claw"); }, "'claw'"},
        {"clear on an unknown slot", [&] { return s.ClearAttachment("tail"); }, "'tail'"},
        {"animation", [&] { return rig.state->SetAnimation(0, "dance", true) != nullptr; }, "'dance'"},
        {"queued animation", [&] { return rig.state->AddAnimation(0, "dance", true, 0) != nullptr; },
         "'dance'"},
        {"track", [&] { return rig.state->SetAnimation(99, "a", true) != nullptr; }, "track 99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCatcher log;
        EXPECT_FALSE(c.call());
        // This has to be an ASSERT, because the checks below index lines[0].
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(c.mentions), std::string::npos) << log.lines[0];
        EXPECT_NE(log.lines[0].find("test.json"), std::string::npos) << log.lines[0];
        EXPECT_EQ(s.skinName(), "default");
        EXPECT_EQ(rig.Slot("hand").attachmentName, "open");
        EXPECT_EQ(rig.Current(), "a");
        EXPECT_FLOAT_EQ(rig.state->GetCurrent(0)->trackTime, 0.25f);
    }
}

TEST(SkeletonSetupPose, ResetsBonesAndSlots) {
    Rig rig(kRig);
    ASSERT_TRUE(rig.data);
    rig.state->SetAnimation(0, "move", false);
    rig.Step(1.0f);
    Skeleton& s = *rig.skeleton;
    // An empty name empties the slot and counts as success, unlike an unknown name.
    ASSERT_TRUE(s.SetAttachment("hat", ""));
    // These two checks make sure that the pose has really moved away from the setup; otherwise the
    // resets below could pass without doing anything.
    ASSERT_NE(rig.Bone("arm").rotation, 5.0f);
    ASSERT_NE(rig.Slot("hand").attachmentName, "open");

    s.SetBonesToSetupPose();
    EXPECT_FLOAT_EQ(rig.Bone("arm").rotation, 5.0f);
    EXPECT_FLOAT_EQ(rig.Bone("arm").scaleX, 1.0f);
    EXPECT_EQ(rig.Slot("hand").attachmentName, "fist") << "bones only";

    s.SetSlotsToSetupPose();
    EXPECT_EQ(rig.Slot("hand").attachmentName, "open");
    EXPECT_EQ(rig.Slot("hat").attachmentName, "hat");
    // The setup colour #ff8000ff as fractions: 0x80 is 128, so green is 128 / 255 and not exactly
    // one half.
    const Platform::Color orange{1.0f, 128.0f / 255.0f, 0.0f, 1.0f};
    EXPECT_EQ(rig.Slot("hand").color, orange);
    EXPECT_EQ(s.drawOrder(), (std::vector<int>{0, 1, 2}));

    // Resetting the pose leaves the track time alone. The step goes from 1 s to 1.25 s, inside the
    // stepped key, so the arm returns to 5 + 90 = 95 degrees.
    rig.Step(0.25f);  // and the animation takes over again where it is
    EXPECT_NEAR(rig.Bone("arm").rotation, 95.0f, 1e-3f);
}

// The left edge comes from the body's upper left corner, which the 5 degree turn pushes out to 10
// - 2 * sin 5°, about 9.83. The right edge comes from the hand's lower right corner at about
// 34.26, so the width is about 24.4, inside the range checked here.
TEST(SkeletonSetupPose, BoundsComeFromTheSetupPoseWhenNotGiven) {
    Rig rig(kRig);
    ASSERT_TRUE(rig.data);
    // The body (20 x 4, centred 10 along the arm at x 10, turned 5) and the 8 x 8 hand 20 along the arm.
    const SkeletonData& d = *rig.data;
    EXPECT_GT(d.boundsWidth, 20.0f);
    EXPECT_LT(d.boundsWidth, 35.0f);
    EXPECT_NEAR(d.boundsX, 10.0f - 2.0f * std::sin(5.0f * 3.14159265f / 180.0f), 1e-3f);
    EXPECT_NEAR(d.setupScale[d.FindBone("hand")].x, 1.0f, 1e-5f);
    // boneOrder holds bone indices. The rig lists "hand" ahead of its parent "arm", so plain file
    // order would compute the hand from an arm that has not been placed yet.
    EXPECT_EQ(d.boneOrder.front(), d.FindBone("root"));
    EXPECT_EQ(d.boneOrder.back(), d.FindBone("hand")) << "parents before children, whatever the file order";
}

// "blink" has no keys and no duration, so it ends the moment it starts. Counting passes by
// duration has no meaning at length zero; even when asked to loop, it must complete once over the
// five updates and not once per update.
TEST(SkeletonPose, ZeroLengthAnimationCompletesOnce) {
    Rig rig(kRig);
    ASSERT_TRUE(rig.data);
    int completes = 0;
    auto e = rig.state->SetAnimation(0, "blink", true);
    e->onComplete = [&](TrackEntry&) { ++completes; };
    for (int i = 0; i < 5; ++i) rig.Step(0.1f);
    EXPECT_EQ(completes, 1);
}

// Resting is judged by what the skeleton shows, not by whether something plays: "b" is playing but
// keys an offset of 0, so it still counts. The halloween skin leaves the slot names as they were,
// yet gives "hand" different art, so it does not.
TEST(SkeletonSetupPose, TellsWhenItRestsInTheSetupPose) {
    struct Case {
        const char* name;
        std::function<void(Rig&)> change;
        bool resting;
    };
    const Case cases[] = {
        {"as loaded", [](Rig&) {}, true},
        {"an animation at a key equal to the setup", [](Rig& r) { r.state->SetAnimation(0, "b", true); },
         true},
        {"a turned bone", [](Rig& r) { r.state->SetAnimation(0, "a", true); }, false},
        {"another attachment", [](Rig& r) { r.skeleton->SetAttachment("hand", "fist"); }, false},
        {"a cleared slot", [](Rig& r) { r.skeleton->ClearAttachment("body"); }, false},
        {"a skin with its own art for a shown slot", [](Rig& r) { r.skeleton->SetSkin("halloween"); }, false},
        {"a slot colour", [](Rig& r) { r.skeleton->slots()[0].color.a = 0.5f; }, false},
        {"back to the setup pose",
         [](Rig& r) {
             r.skeleton->SetAttachment("hand", "fist");
             r.skeleton->SetToSetupPose();
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(kRig);
        ASSERT_TRUE(rig.data);
        c.change(rig);
        // Cases that change the skeleton directly have no current entry and skip this step. The
        // others need Update to advance the track and then Apply to write the pose, since setting
        // an animation alone has not posed the bones yet.
        if (rig.state->GetCurrent(0)) {
            rig.state->Update(0.25f);
            rig.state->Apply(*rig.skeleton);
        }
        EXPECT_EQ(rig.skeleton->InSetupPose(), c.resting);
    }
}

}  // namespace
