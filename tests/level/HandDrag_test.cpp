// The hand under the finger: the 3-pixel step, the nut's turn, the top band, barriers, release, the reward's
// colour, the stretch sound and the speech bubble. The pointer goes through the real routing.
#include <cmath>

#include "LevelWorld.h"
#include "audio/SoundMusicController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

using namespace LevelTest;

namespace {

// Each test starts from a level in play with the finger already down on the hand.
class HandDrag : public LevelWorld {
  protected:
    // Writes the file of level 1, starts it as index 0 and presses exactly on the hand. An ASSERT
    // here leaves just this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
    void Play(const LevelSpec& desc = {}) {
        WriteLevel(1, desc);
        ASSERT_NO_FATAL_FAILURE(StartLevel(0));
        press = ScreenOf(hand().Position());
        Down(press);
        ASSERT_TRUE(hand().mouseDown);
    }
    // Drags the pointer to `offset` pixels from the press point.
    void DragTo(Vector2 offset) { Move(press + offset); }
    // Reads the first segment, which stands for the colour of the rope.
    Platform::Color SegmentColor() const { return rope().Item(0)->renderBonder->color; }

    // Screen point that DragTo measures from. Tests that continue from a new place move it
    // themselves.
    Vector2 press;
};

constexpr Platform::Color kCyan{0.0f, 1.0f, 1.0f, 1.0f};

}  // namespace

// The camera shows 10 units over 1920 pixels, so 192 pixels make one unit. A 2 pixel move starts
// the drag but leaves the target alone. The skipped move does not shift the reference point, so
// the pointer at 3 pixels counts as a full step of 3 / 192 = 0.0156 units.
TEST_F(HandDrag, SmallMovesAddUpToThreePixels) {
    ASSERT_NO_FATAL_FAILURE(Play());
    const Vector2 start = hand().Position();
    DragTo({2.0f, 0.0f});
    Frames(3);
    EXPECT_TRUE(hand().isDrag);
    EXPECT_EQ(hand().taget, start);
    EXPECT_EQ(hand().Position(), start);
    DragTo({3.0f, 0.0f});  // 3 pixels from the last step
    Frames(3);
    EXPECT_NEAR(hand().taget.x, start.x + 3.0f / 192.0f, 1e-4f);
    EXPECT_NEAR(hand().Position().x, start.x + 3.0f / 192.0f, 1e-4f);
}

// 384 pixels are 2 units. At 20 units a second one frame covers 0.333, so the hand needs 6 frames
// and the 10 further ones show that it stops at the target without overshooting.
TEST_F(HandDrag, TheHandFollowsAtItsTopSpeed) {
    ASSERT_NO_FATAL_FAILURE(Play());
    const Vector2 start = hand().Position();
    DragTo({-384.0f, 0.0f});  // two units left
    Frames(1);
    EXPECT_NEAR(hand().Position().x, start.x - 20.0f / 60.0f, 1e-3f);  // 20 units a second
    Frames(10);
    EXPECT_NEAR(hand().Position().x, start.x - 2.0f, 1e-3f);
    // The rope's free end follows the hand.
    EXPECT_NEAR(nut().position().x, hand().Position().x, 1e-3f);
}

// The turn is decided on the angle without its sign, compared with that of the last turn, but the
// nut takes the signed angle. After the turn to 35, a step of -35 differs by 0 and is ignored,
// while -60 differs by 25 and turns the nut to -60.
TEST_F(HandDrag, NutTurnsOnlyWhenTheUnsignedAngleChangesByMoreThanTwenty) {
    ASSERT_NO_FATAL_FAILURE(Play());
    const float startRotation = nut().localRotation();
    // Moves the pointer 20 pixels in the given direction from where it last was, well over the 3
    // pixel step. The wait lets the hand arrive, about 0.1 units away, before the next direction
    // is measured.
    auto step = [&](float degrees) {
        float r = degrees * 3.14159265f / 180.0f;
        press = press + Vector2{20.0f * std::cos(r), 20.0f * std::sin(r)};
        Move(press);
        Seconds(0.2f);
    };
    step(10.0f);  // 10 from the last turn's 0: no turn
    EXPECT_EQ(nut().localRotation(), startRotation);
    step(-10.0f);  // the mirror image below the axis: still 10
    EXPECT_EQ(nut().localRotation(), startRotation);
    step(35.0f);
    EXPECT_NEAR(nut().localRotation(), 35.0f, 1e-3f);
    EXPECT_NEAR(hand().lastAngle, 35.0f, 1e-3f);
    step(-35.0f);  // same unsigned angle: no turn
    EXPECT_NEAR(nut().localRotation(), 35.0f, 1e-3f);
    step(-60.0f);
    EXPECT_NEAR(nut().localRotation(), -60.0f, 1e-3f);
}

// The band is a share of the height, not a fixed pixel count: 200 of 1920 gives 1.042 units, so
// the top limit is 3.958 on each screen. At 2400 pixels high that is 250 pixels. The second
// argument is a margin that pulls the limits inwards.
TEST_F(HandDrag, TopBandIsNeverEnteredWhateverTheScreenHeight) {
    ASSERT_NO_FATAL_FAILURE(Play());
    Platform::Camera* cam = Platform::Camera::main();
    for (int height : {1920, 2400, 1280}) {
        SCOPED_TRACE(height);
        Platform::Screen::height = height;
        cam->pixelHeight = height;
        cam->pixelWidth = Platform::Screen::width;
        // Visible height 10 units; 200 of 1920 reference pixels of it are the band.
        const float top = 5.0f - 10.0f * 200.0f / 1920.0f;
        EXPECT_NEAR(hand().ScreenToWorldPoint({540.0f, height * 2.0f}, 0.0f).y, top, 1e-4f);
        EXPECT_NEAR(hand().ScreenToWorldPoint({540.0f, height * 2.0f}, 0.5f).y, top - 0.5f, 1e-4f);
        EXPECT_NEAR(hand().ScreenToWorldPoint({540.0f, -100.0f}, 0.5f).y, -5.0f + 0.5f, 1e-4f);
        // The height stays 10 units, so the width in units varies: half of it is 2.8125 at 1920
        // high, 2.25 at 2400 and 4.219 at 1280.
        const float halfWidth = 1080.0f / (height / 10.0f) / 2.0f;
        EXPECT_NEAR(hand().ScreenToWorldPoint({5000.0f, 960.0f}, 0.25f).x, halfWidth - 0.25f, 1e-4f);
        EXPECT_NEAR(hand().ScreenToWorldPoint({-5000.0f, 960.0f}, 0.0f).x, -halfWidth, 1e-4f);
    }
    // The press point was measured at 1920, so that height must be back before the drag below uses
    // it.
    Platform::Screen::height = 1920;
    cam->pixelHeight = 1920;
    DragTo({300.0f, 3000.0f});  // far above the screen
    Seconds(1.0f);
    EXPECT_NEAR(hand().Position().y, 5.0f - 10.0f * 200.0f / 1920.0f, 1e-3f);
}

TEST_F(HandDrag, WithoutACameraTheScreenPointIsUsedAsItIs) {
    ASSERT_NO_FATAL_FAILURE(Play());
    Platform::GameObject::Destroy(&Platform::Camera::main()->gameObject());
    // The camera must be out of the way before main() is asked again, hence one frame after
    // Destroy.
    Frames(1);
    ASSERT_EQ(Platform::Camera::main(), nullptr);
    EXPECT_EQ(hand().ScreenToWorldPoint({12.0f, 34.0f}, 0.0f), (Vector2{12.0f, 34.0f}));
}

// The hand's centre stops its radius of 0.3 below the wall's lower face at -0.5, so at -0.8,
// although the pointer asks for a point far above the wall.
TEST_F(HandDrag, AHandPressedAgainstABarrierStaysOutsideByItsRadius) {
    LevelSpec desc;
    desc.extra = R"({"name": "Wall", "layer": "Wall", "position": [0, 0],
                     "components": [{"type": "BoxCollider2D", "fields": {"size": [6, 0.5]}}]},)";
    ASSERT_NO_FATAL_FAILURE(Play(desc));
    // The wall's lower face sits at -0.25 - 0.25 = -0.5 (the level root moved down 0.25).
    DragTo({0.0f, 1500.0f});
    Seconds(1.0f);
    EXPECT_NEAR(hand().Position().y, -0.5f - 0.3f, 2e-3f);
    EXPECT_NEAR(hand().Position().x, 0.0f, 1e-3f);
    // Pushing on changes nothing.
    DragTo({0.0f, 1800.0f});
    Seconds(0.5f);
    EXPECT_LE(hand().Position().y, -0.5f - 0.3f + 2e-3f);
}

// With the root 0.25 lower, the wall covers y -0.25 to 1.75, so the hand starts at its centre. A
// barrier must block entering without trapping a hand that is already inside.
TEST_F(HandDrag, AHandInsideABarrierCanLeaveIt) {
    LevelSpec desc;
    desc.extra = R"({"name": "Wall", "layer": "Wall", "position": [0, 1],
                     "components": [{"type": "BoxCollider2D", "fields": {"size": [6, 2]}}]},)";
    ASSERT_NO_FATAL_FAILURE(Play(desc));
    // The finger is lifted first, so no drag can overwrite the target set by hand below.
    Up(press);
    hand().transform().SetPosition({0.0f, 0.75f, 0.0f});  // in the middle of the wall
    hand().taget = {2.0f, -2.0f};
    Seconds(1.0f);
    EXPECT_NEAR(hand().Position().x, 2.0f, 1e-3f);
    EXPECT_NEAR(hand().Position().y, -2.0f, 1e-3f);
}

// Three frames at 20 units a second cover at most 1 of the 3.6 units asked for, so the hand is
// still under way at the release. The target is then set to where the hand is, otherwise it would
// glide on after the finger is gone.
TEST_F(HandDrag, ReleasingOffTheRewardStopsTheHandAndKeepsPlaying) {
    ASSERT_NO_FATAL_FAILURE(Play());
    DragTo({0.0f, 700.0f});
    Frames(3);
    Up(press + Vector2{0.0f, 700.0f});
    const Vector2 stopped = hand().Position();
    EXPECT_FALSE(hand().isDrag);
    EXPECT_TRUE(hand().mouseUp);
    EXPECT_EQ(hand().taget, stopped);
    Seconds(1.0f);
    EXPECT_EQ(hand().Position(), stopped);
    EXPECT_EQ(gc().gameState, GameState::play);
}

// The hand starts at -2.25 and the reward lies at 2.75, which makes 5 units or 960 pixels. The
// press point is then moved onto the reward, so the second drag leaves it sideways by about 2
// units.
TEST_F(HandDrag, TouchingTheRewardColoursTheRopeCyanAndLeavingItRestoresTheColour) {
    ASSERT_NO_FATAL_FAILURE(Play());
    const Platform::Color normal = hand().handColor;
    EXPECT_EQ(SegmentColor(), normal);
    DragTo({0.0f, 5.0f * 192.0f});  // onto the reward at y 2.75
    Seconds(0.5f);
    ASSERT_TRUE(hand().hitReward);
    EXPECT_EQ(SegmentColor(), kCyan);
    press = press + Vector2{0.0f, 5.0f * 192.0f};
    DragTo({400.0f, 0.0f});
    Seconds(0.5f);
    EXPECT_FALSE(hand().hitReward);
    EXPECT_EQ(SegmentColor(), normal);
}

// Each of the five moves is 10 pixels further and counts as a step, yet one sound is requested.
// The request count runs on through the test, so 2 at the end means one more for the new drag.
TEST_F(HandDrag, TheStretchSoundPlaysOnTheFirstStepOfEachDrag) {
    ASSERT_NO_FATAL_FAILURE(Play());
    for (int i = 1; i <= 5; ++i) {
        DragTo({0.0f, 10.0f * i});
        Frames(1);
    }
    EXPECT_EQ(Requests("PlaySoundStretch"), 1);
    Up(press);
    Frames(1);
    Down(ScreenOf(hand().Position()));
    press = ScreenOf(hand().Position());
    DragTo({0.0f, -20.0f});
    Frames(1);
    EXPECT_EQ(Requests("PlaySoundStretch"), 2);  // a new drag; the clip has no length yet
}

// The first check falls inside the 2 second wait, the second at 3.1 seconds, just after the shrink
// has ended.
TEST_F(HandDrag, HoldingTheHandShrinksTheBubbleAndLettingGoRestoresIt) {
    ASSERT_NO_FATAL_FAILURE(Play());
    Platform::Transform& bubble = map().chatBox->transform();
    const Platform::Vector3 origin = bubble.localScale();
    Seconds(1.9f);
    EXPECT_EQ(bubble.localScale(), origin);
    Seconds(1.2f);  // 2 s wait, then 1 s to zero
    EXPECT_NEAR(bubble.localScale().x, 0.0f, 1e-4f);
    Up(press);
    Seconds(3.1f);
    EXPECT_NEAR(bubble.localScale().x, origin.x, 1e-4f);
    EXPECT_NEAR(bubble.localScale().y, origin.y, 1e-4f);
    // A release before the shrink begins cancels it.
    Down(ScreenOf(hand().Position()));
    // One second of holding is below the wait. The check comes 2.5 seconds after the press, past
    // the moment the shrink would have begun, so an uncancelled one would show.
    Seconds(1.0f);
    Up(ScreenOf(hand().Position()));
    Seconds(1.5f);
    EXPECT_EQ(bubble.localScale(), origin);
}

// The two guards are tried one at a time: first a locked rope while the game is in play, then an
// unlocked rope while it is paused. The finger stays down from Play, so these drags would
// otherwise move the hand.
TEST_F(HandDrag, LockedOrPausedHandsIgnoreDrags) {
    ASSERT_NO_FATAL_FAILURE(Play());
    const Vector2 start = hand().Position();
    map().ropeControl->SetRopeLockInput(true);
    DragTo({0.0f, 300.0f});
    Frames(5);
    EXPECT_EQ(hand().Position(), start);
    map().ropeControl->SetRopeLockInput(false);
    gc().gameState = GameState::pause;
    DragTo({0.0f, 600.0f});
    Frames(5);
    EXPECT_EQ(hand().Position(), start);
    EXPECT_FALSE(hand().isDrag);
}
