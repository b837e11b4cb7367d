// Tweens stepped by the real engine frame: values at key times, delay, loops, callbacks, kill, time scale.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/gui/Image.h"
#include "platform/gui/RectTransform.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tween.h"

using namespace Platform;

namespace {

// The running tweens are shared by the whole process, so they are cleared before and after each
// test; one left over would spoil the active counts. The default frame of 0.25 s is exact in
// binary, so frame times add up without rounding.
class TweenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::Instance().Reset();
        Tween::KillAll();
        object = GameObject::Create("t");
    }
    void TearDown() override {
        Tween::KillAll();
        Engine::Instance().Reset();
    }
    static void Frame(double seconds = 0.25) { Engine::Instance().Frame(seconds); }
    float X() const { return object->transform().position().x; }

    GameObject* object = nullptr;
};

}  // namespace

TEST_F(TweenTest, LinearMoveHitsKeyTimesAndEndsExactly) {
    Tween::Move(object->transform(), {8.0f, 4.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
    const float expected[] = {2.0f, 4.0f, 6.0f, 8.0f};
    for (float x : expected) {
        Frame();
        EXPECT_FLOAT_EQ(X(), x);
    }
    EXPECT_FLOAT_EQ(object->transform().position().y, 4.0f);
    // The tween leaves the active list in the very frame that reaches the end value, without
    // needing another one.
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    Tween::MoveLocal(object->transform(), {4.0f, 0.0f, 0.0f}, 1.0f);
    Frame(0.5);
    EXPECT_FLOAT_EQ(object->transform().localPosition().x, 3.0f);  // 4 * (1 - 0.5^2)
}

// The first frame uses up half the delay. The next one spends 0.25 s on the rest and hands the
// remaining 0.25 s to the move: 2 + (5 - 2) * 0.25 = 2.75. A start value taken at creation would
// give 1 + 4 * 0.25 = 2 instead.
TEST_F(TweenTest, DelayHoldsTheStartAndCarriesLeftoverTime) {
    object->transform().SetPosition({1.0f, 0.0f, 0.0f});
    Tween tw = Tween::MoveX(object->transform(), 5.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Frame();
    EXPECT_FLOAT_EQ(X(), 1.0f);
    EXPECT_FALSE(tw.IsPlaying());
    object->transform().SetPosition({2.0f, 0.0f, 0.0f});  // moved during the delay: the start is taken later
    Frame(0.5);                                           // 0.25 s into the tween
    EXPECT_TRUE(tw.IsPlaying());
    EXPECT_FLOAT_EQ(X(), 2.75f);
}

// At an inner loop boundary a Restart tween already shows the start of the next loop, so it reads
// 0 after one second and not 2. Only the last loop rests on its end. Yoyo ends where it began
// after an even number of loops and on the target after an odd number.
TEST_F(TweenTest, RestartAndYoyoLoops) {
    struct Case {
        LoopType type;
        int loops;
        std::vector<float> xs;  // after each 0.5 s frame of a 1 s linear tween from 0 to 2
        bool activeAfter;
    };
    const Case cases[] = {
        {LoopType::Restart, 2, {1.0f, 0.0f, 1.0f, 2.0f, 2.0f}, false},
        {LoopType::Yoyo, 2, {1.0f, 2.0f, 1.0f, 0.0f, 0.0f}, false},
        {LoopType::Yoyo, 3, {1.0f, 2.0f, 1.0f, 0.0f, 1.0f, 2.0f}, false},
        {LoopType::Yoyo, -1, {1.0f, 2.0f, 1.0f, 0.0f, 1.0f, 2.0f, 1.0f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(c.type) << " loops " << c.loops);
        // Kill first, then reset the position, so that no tween from an earlier case can write
        // over the new start.
        Tween::KillAll();
        object->transform().SetPosition({0.0f, 0.0f, 0.0f});
        Tween tw =
            Tween::MoveX(object->transform(), 2.0f, 1.0f).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
        for (float x : c.xs) {
            Frame(0.5);
            EXPECT_FLOAT_EQ(X(), x);
        }
        EXPECT_EQ(tw.IsActive(), c.activeAfter);
    }
}

TEST_F(TweenTest, CallbacksRunInOrderOnce) {
    std::vector<std::string> log;
    Tween::ScaleX(object->transform(), 2.0f, 0.5f)
        .SetDelay(0.25f)
        .OnPlay([&] { log.push_back("play"); })
        .OnUpdate([&] { log.push_back("update"); })
        .OnComplete([&] { log.push_back("complete"); });
    // Frame 1 ends the delay exactly (the tween begins at its start value), frames 2 and 3 run 0.5 s.
    for (int i = 0; i < 5; ++i) Frame();
    // The frame that ends the delay counts as an update even though the value has not moved yet,
    // hence three updates for two frames of movement. Frames 4 and 5 must add nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"play", "update", "update", "update", "complete"}));
}

// The scale runs from 1 to 3, so the halfway frame gives 2. A callback that ran before the value
// was written would see 1 and 2.
TEST_F(TweenTest, OnUpdateSeesTheNewValue) {
    std::vector<float> seen;
    Tween::Scale(object->transform(), 3.0f, 1.0f).SetEase(Ease::Linear).OnUpdate([&] {
        seen.push_back(object->transform().localScale().y);
    });
    Frame(0.5);
    Frame(0.5);
    EXPECT_EQ(seen, (std::vector<float>{2.0f, 3.0f}));
}

// One tween targets a component and the other the transform, and destroying the object must end
// both.
TEST_F(TweenTest, DiesWithItsTargetWithoutCompleting) {
    auto* sprite = object->AddComponent<SpriteRenderer>();
    bool completed = false;
    Tween fade = Tween::Fade(*sprite, 0.0f, 1.0f).OnComplete([&] { completed = true; });
    Tween move =
        Tween::Move(object->transform(), {5.0f, 0.0f, 0.0f}, 1.0f).OnComplete([&] { completed = true; });
    Frame();
    GameObject::Destroy(object);
    Frame();  // swept at the end of this frame
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(move.IsActive());
    // With these six frames two seconds have passed, twice the length of either tween. One that
    // had survived its target would have completed by now.
    for (int i = 0; i < 6; ++i) Frame();
    EXPECT_FALSE(completed);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, KillByTargetStopsOnlyThatTargetsTweens) {
    GameObject* other = GameObject::Create("other");
    auto* sprite = object->AddComponent<SpriteRenderer>();
    Tween mine = Tween::Scale(object->transform(), 2.0f, 1.0f);
    Tween spriteFade = Tween::Fade(*sprite, 0.0f, 1.0f);
    Tween theirs = Tween::Scale(other->transform(), 2.0f, 1.0f);
    Frame();
    Vector3 held = object->transform().localScale();
    // Kill returns how many tweens it stopped. The sprite's fade is not counted although both
    // belong to the same object.
    EXPECT_EQ(Tween::Kill(object->transform()), 1);
    EXPECT_FALSE(mine.IsActive());
    EXPECT_TRUE(spriteFade.IsActive());  // the sprite is a target of its own
    EXPECT_TRUE(theirs.IsActive());
    Frame();
    EXPECT_EQ(object->transform().localScale(), held);  // stopped without jumping to the end
}

// Only 0.25 s of the one-second delay has passed. Kill(true) skips the rest of the delay and the
// whole move, sets the end value and reports completion at once.
TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndReports) {
    int completed = 0;
    Tween tw = Tween::MoveX(object->transform(), 6.0f, 2.0f).SetDelay(1.0f).OnComplete([&] { ++completed; });
    Frame();
    tw.Kill(true);
    EXPECT_FLOAT_EQ(X(), 6.0f);
    EXPECT_EQ(completed, 1);
    // The handle now refers to a finished tween. Killing it again must do nothing, or completion
    // would be reported twice.
    tw.Kill(true);
    Frame();
    EXPECT_EQ(completed, 1);
}

// Two frozen frames still give the unscaled tween 0.5 s, so it reaches 2. At half speed the next
// frame is worth 0.125 s to the scaled one, which moves to 4 * 0.125 = 0.5.
TEST_F(TweenTest, TimeScaleZeroFreezesScaledTweensOnly) {
    GameObject* ui = GameObject::Create("ui");
    Tween::MoveX(object->transform(), 4.0f, 1.0f).SetEase(Ease::Linear);
    Tween::MoveX(ui->transform(), 4.0f, 1.0f).SetEase(Ease::Linear).SetUnscaledTime();
    Time::timeScale = 0.0f;
    Frame();
    Frame();
    EXPECT_FLOAT_EQ(X(), 0.0f);
    EXPECT_FLOAT_EQ(ui->transform().position().x, 2.0f);
    Time::timeScale = 0.5f;
    Frame();
    EXPECT_FLOAT_EQ(X(), 0.5f);
}

TEST_F(TweenTest, FromStartsAtTheGivenValue) {
    object->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    // Start and target would both be 1 without From, and nothing would move. Half of the 0.5 s
    // brings the scale from 0 to 0.5.
    Tween::Scale(object->transform(), 1.0f, 0.5f).From(Vector3{0.0f, 0.0f, 0.0f}).SetEase(Ease::Linear);
    Frame();
    EXPECT_FLOAT_EQ(object->transform().localScale().x, 0.5f);
}

// From 170 to -170 the short way is 20 degrees forward, not 340 back. The angle is not wrapped on
// the way, so it passes 180 and ends at 190.
TEST_F(TweenTest, FastRotationTakesTheShortWayRound) {
    object->transform().SetLocalRotation(170.0f);
    Tween::Rotate(object->transform(), -170.0f, 1.0f).SetEase(Ease::Linear);
    Frame(0.5);
    EXPECT_FLOAT_EQ(object->transform().localRotation(), 180.0f);
    Frame(0.5);
    EXPECT_FLOAT_EQ(object->transform().localRotation(), 190.0f);  // same angle as -170
    object->transform().SetLocalRotation(0.0f);
    // This mode takes the target as given: 720 means two full turns, where the short way would be
    // no turn at all.
    Tween::Rotate(object->transform(), 720.0f, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Frame(0.5);
    EXPECT_FLOAT_EQ(object->transform().localRotation(), 360.0f);
}

// Completion adds a tween while the frame is still stepping the others. The new one must wait its
// turn: it starts from 1 and covers half of the way to 3 in each of the next two frames.
TEST_F(TweenTest, TweenStartedOnCompletionRunsFromTheNextFrame) {
    Tween::MoveX(object->transform(), 1.0f, 0.25f).SetEase(Ease::Linear).OnComplete([&] {
        Tween::MoveX(object->transform(), 3.0f, 0.5f).SetEase(Ease::Linear);
    });
    Frame();
    EXPECT_FLOAT_EQ(X(), 1.0f);
    Frame();
    EXPECT_FLOAT_EQ(X(), 2.0f);
    Frame();
    EXPECT_FLOAT_EQ(X(), 3.0f);
}

// The paused frame adds no time, so the value holds at 2.5 and goes on to 5 without a jump. OnPlay
// runs at the first start and again on resuming.
TEST_F(TweenTest, GenericTweenPausesAndResumesWithOnPlay) {
    float value = 0.0f;
    int plays = 0;
    Tween tw = Tween::To([&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0f)
                   .SetEase(Ease::Linear)
                   .OnPlay([&] { ++plays; });
    Frame();
    tw.Pause();
    Frame();
    EXPECT_FLOAT_EQ(value, 2.5f);
    tw.Play();
    Frame();
    EXPECT_FLOAT_EQ(value, 5.0f);
    EXPECT_EQ(plays, 2);
}

// With no duration there is no fraction of elapsed time to work out. The first step has to land on
// the end value and report completion once.
TEST_F(TweenTest, ZeroDurationCompletesOnItsFirstStep) {
    int completed = 0;
    Tween::MoveX(object->transform(), 9.0f, 0.0f).OnComplete([&] { ++completed; });
    Frame();
    EXPECT_FLOAT_EQ(X(), 9.0f);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, UserInterfaceAndCameraTargets) {
    auto* camera = object->AddComponent<Camera>();
    camera->orthographicSize = 5.0f;
    GameObject* ui = GameObject::Create("ui");
    auto* image = ui->AddComponent<Image>();
    auto* group = ui->AddComponent<CanvasGroup>();
    // Fetched and not added: the object already has its RectTransform once the interface
    // components are on it.
    auto* rect = ui->GetComponent<RectTransform>();
    image->fillAmount = 0.0f;
    Tween::OrthoSize(*camera, 8.0f, 1.0f).SetEase(Ease::Linear);
    Tween::Fill(*image, 1.0f, 1.0f).SetEase(Ease::Linear);
    Tween::Fade(*image, 0.0f, 1.0f).SetEase(Ease::Linear);
    Tween::Fade(*group, 0.5f, 1.0f).SetEase(Ease::Linear);
    Tween::AnchorPos(*rect, {0.0f, 228.0f}, 1.0f).SetEase(Ease::Linear);
    Frame(0.5);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 6.5f);
    EXPECT_FLOAT_EQ(image->fillAmount, 0.5f);
    EXPECT_FLOAT_EQ(image->color.a, 0.5f);
    EXPECT_FLOAT_EQ(group->alpha, 0.75f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().y, 114.0f);
    GameObject::Destroy(image);  // the image's two tweens go with it; the others run on
    // This brings the total to 0.75 s, short of the one-second length, so no tween ends by itself.
    // Five were started and the image's fill and fade are gone, which leaves three.
    Frame(0.25);
    EXPECT_EQ(Tween::ActiveCount(), 3);
}
