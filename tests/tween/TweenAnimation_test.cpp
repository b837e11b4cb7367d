// Authored tweens: play at start, restart with changed timing from the first start, kill, fade a sprite.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/TweenAnimation.h"

using namespace Platform;

namespace {

// The door moves from x 0 to 4 in one second at a constant rate, so each default frame of 0.25 s
// adds 1 to X.
class TweenAnimationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::Instance().Reset();
        Tween::KillAll();
        object = GameObject::Create("door");
        // The settings are filled in after the component is added but before the first frame,
        // which is when its Start builds the tween from them.
        anim = object->AddComponent<TweenAnimation>();
        anim->animationType = TweenAnimation::Kind::LocalMove;
        anim->endValue = {4.0f, 0.0f, 0.0f};
        anim->duration = 1.0f;
        anim->ease = Ease::Linear;
    }
    void TearDown() override {
        Tween::KillAll();
        Engine::Instance().Reset();
    }
    static void Frame(double s = 0.25) { Engine::Instance().Frame(s); }
    float X() const { return object->transform().localPosition().x; }

    GameObject* object = nullptr;
    TweenAnimation* anim = nullptr;
};

}  // namespace

TEST_F(TweenAnimationTest, PlaysFromStartWithItsSettings) {
    anim->delay = 0.25f;
    anim->loops = 2;
    anim->loopType = LoopType::Yoyo;
    Frame();  // Start creates it; the delay runs out in this frame
    EXPECT_FLOAT_EQ(X(), 0.0f);
    Frame();
    EXPECT_FLOAT_EQ(X(), 1.0f);
    // Delay and two loops take 2.25 s, which is nine frames. Twelve have run by the end, so the
    // tween is over and must have stayed at its start.
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_FLOAT_EQ(X(), 0.0f);  // there and back
    EXPECT_FALSE(anim->tween().IsActive());
}

TEST_F(TweenAnimationTest, RestartAfterATimingChangeRunsFromTheFirstStart) {
    Frame();  // started and stepped in the object's first frame
    EXPECT_FLOAT_EQ(X(), 1.0f);
    // As a level script stretching the tween would: pause, lengthen, restart.
    anim->Pause();
    anim->duration = 2.0f;
    anim->Restart();
    // Back to 0, where the first start was, and not to 1, where it was paused. The next frame
    // covers 0.25 of 2 s, so x is 4 * 0.125 = 0.5.
    EXPECT_FLOAT_EQ(X(), 0.0f);
    Frame();
    EXPECT_FLOAT_EQ(X(), 0.5f);
}

TEST_F(TweenAnimationTest, KillStopsItWhereItIsAndAutoPlayOffWaits) {
    Frame();
    anim->Kill();
    Frame();
    EXPECT_FLOAT_EQ(X(), 1.0f);

    GameObject* other = GameObject::Create("waits");
    auto* waiting = other->AddComponent<TweenAnimation>();
    // Must be off before the object's first frame, or Start would play the tween.
    waiting->autoPlay = false;
    waiting->animationType = TweenAnimation::Kind::Scale;
    waiting->endValue = {2.0f, 2.0f, 1.0f};
    Frame();
    Frame();
    EXPECT_EQ(other->transform().localScale(), (Vector3{1.0f, 1.0f, 1.0f}));
    waiting->Play();
    Frame(2.0);
    EXPECT_EQ(other->transform().localScale(), (Vector3{2.0f, 2.0f, 1.0f}));
}

TEST_F(TweenAnimationTest, FadesTheObjectsSpriteAndDiesWithIt) {
    auto* sprite = object->AddComponent<SpriteRenderer>();
    anim->animationType = TweenAnimation::Kind::Fade;
    anim->endFloat = 0.0f;
    // An endless tween never finishes by itself, so only the object's destruction can bring the
    // active count to zero.
    anim->loops = -1;
    Frame();
    EXPECT_FLOAT_EQ(sprite->color.a, 0.75f);
    GameObject::Destroy(object);
    Frame();
    EXPECT_EQ(Tween::ActiveCount(), 0);
}
