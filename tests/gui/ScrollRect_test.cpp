// Scroll views: the content follows the finger, coasts and slows to a stop, and stays inside or springs
// back at its ends; taps on buttons inside still click.
#include <gtest/gtest.h>

#include <cmath>

#include "ScrollFixture.h"

using namespace UiTest;

namespace {

class ScrollTest : public ScrollFixture {
  protected:
    void SetUp() override {
        ScrollFixture::SetUp();
        AddButtons(30);  // 10 rows of 300: the content is 3000 tall in a 1500 view
    }
    // A steady upward fling from logical y `from`, `step` units a frame for `frames` frames, then release.
    void Fling(float from, float step, int frames) {
        Down(540, from);
        for (int i = 1; i <= frames; ++i) {
            Move(540, from - step * static_cast<float>(i));
            Frames(1);
        }
        Up(540, from - step * static_cast<float>(frames));
    }
};

}  // namespace

TEST_F(ScrollTest, ContentIsSizedToItsRowsAndStartsAtTheTop) {
    EXPECT_FLOAT_EQ(content->rect().height, 3000.0f);
    EXPECT_FLOAT_EQ(ContentY(), 0.0f);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
}

TEST_F(ScrollTest, DragMovesTheContentWithTheFingerOnTheEnabledAxisOnly) {
    Down(540, 1500);
    Move(500, 1400);  // past the threshold: the drag starts where the finger went down
    EXPECT_FLOAT_EQ(ContentY(), 100.0f);
    Move(300, 1100);  // sideways too: the view scrolls vertically only
    EXPECT_FLOAT_EQ(ContentY(), 400.0f);
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0.0f);
    Up(300, 1100);
    EXPECT_FALSE(scroll->dragging());
}

TEST_F(ScrollTest, ReleasedFlingCoastsSlowerAndSlowerThenStops) {
    Fling(1600, 20, 10);
    float released = ContentY();
    float speed = scroll->velocity().y;
    ASSERT_GT(speed, 100.0f);  // moving up, as the finger did
    float last = released, lastSpeed = speed;
    int frames = 0;
    while (scroll->velocity().y != 0.0f && frames < 1000) {
        Frames(1);
        ++frames;
        EXPECT_GE(ContentY(), last);  // never turns back
        EXPECT_LT(scroll->velocity().y, lastSpeed);
        last = ContentY();
        lastSpeed = scroll->velocity().y;
    }
    EXPECT_LT(frames, 1000);
    EXPECT_GT(ContentY(), released + 10.0f);
    Frames(30);
    EXPECT_FLOAT_EQ(ContentY(), last);  // at rest
    // Without inertia the content stops where the finger left it.
    scroll->inertia = false;
    Fling(1600, 20, 5);
    float left = ContentY();
    Frames(10);
    EXPECT_FLOAT_EQ(ContentY(), left);
}

TEST_F(ScrollTest, StopMovementEndsTheCoasting) {
    Fling(1600, 20, 10);
    Frames(2);
    ASSERT_NE(scroll->velocity().y, 0.0f);
    scroll->StopMovement();
    float at = ContentY();
    Frames(10);
    EXPECT_FLOAT_EQ(ContentY(), at);
}

TEST_F(ScrollTest, ElasticEndStretchesLessThanTheFingerAndSpringsBack) {
    Down(540, 300);
    Move(540, 700);  // pulls the top of the content 400 down: past its end
    float stretched = -ContentY();
    EXPECT_GT(stretched, 50.0f);
    EXPECT_LT(stretched, 400.0f);
    Move(540, 1100);
    EXPECT_GT(-ContentY(), stretched);  // pulls further, by less than the finger
    EXPECT_LT(-ContentY() - stretched, 400.0f);
    Up(540, 1100);
    Frames(60);
    EXPECT_NEAR(ContentY(), 0.0f, 0.001f);
    EXPECT_EQ(scroll->velocity().y, 0.0f);
    // The bottom end: the content's last row stops at the view's bottom edge.
    content->SetAnchoredPosition({0, 1800});  // 300 past the end (3000 - 1500 = 1500)
    Frames(60);
    EXPECT_NEAR(ContentY(), 1500.0f, 0.001f);
}

TEST_F(ScrollTest, ClampedEndsHoldTheContentInside) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    Down(540, 300);
    Move(540, 900);
    EXPECT_FLOAT_EQ(ContentY(), 0.0f);
    Up(540, 900);
    // A hard fling towards the bottom end coasts into it and stops there.
    Fling(1600, 60, 10);
    Frames(200);
    EXPECT_FLOAT_EQ(ContentY(), 1500.0f);
    EXPECT_EQ(scroll->velocity().y, 0.0f);
}

TEST_F(ScrollTest, UnrestrictedFollowsTheFingerPastTheEnds) {
    scroll->movementType = ScrollRect::MovementType::Unrestricted;
    scroll->inertia = false;
    Down(540, 300);
    Move(540, 700);
    Up(540, 700);
    Frames(30);
    EXPECT_FLOAT_EQ(ContentY(), -400.0f);
}

TEST_F(ScrollTest, NormalizedPositionReadsAndMovesTheContent) {
    scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_FLOAT_EQ(ContentY(), 1500.0f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-6f);
    scroll->SetNormalizedPosition({0.0f, 0.25f});
    EXPECT_FLOAT_EQ(ContentY(), 1125.0f);
    content->SetAnchoredPosition({0, 300});
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.8f);
}

TEST_F(ScrollTest, ValueChangedOncePerFrameTheContentMoves) {
    int changes = 0;
    scroll->onValueChanged.AddListener([&] { ++changes; });
    Frames(3);
    EXPECT_EQ(changes, 0);
    content->SetAnchoredPosition({0, 200});  // code moves it: reported too
    Frames(1);
    EXPECT_EQ(changes, 1);
    Frames(3);
    EXPECT_EQ(changes, 1);
}

TEST_F(ScrollTest, TapOnAButtonClicksButADragScrollsInstead) {
    // Button 4 (row 1, column 1) covers canvas x 390..690 and y 1110..1410: logical y 510..810.
    Tap(540, 660);
    EXPECT_EQ(clicks[4], 1);
    Down(540, 660);
    Move(540, 655);  // a jitter under the threshold still clicks
    Up(540, 655);
    EXPECT_EQ(clicks[4], 2);
    Down(540, 660);
    Move(540, 620);
    EXPECT_FALSE(buttons[4]->IsPressed());  // the drag took the press: the pressed look is gone
    EXPECT_FLOAT_EQ(ContentY(), 40.0f);
    Move(540, 660);  // back over the same button: still a drag
    EXPECT_FALSE(buttons[4]->IsPressed());
    Up(540, 660);
    EXPECT_EQ(clicks[4], 2);
}

TEST_F(ScrollTest, CellsOutsideTheViewportAreNeitherHitNorDrawn) {
    // Row 5 lies below the view's bottom edge (canvas y 210): outside the mask.
    EXPECT_EQ(EventSystem::RaycastUI({540, 110}), nullptr);
    std::vector<Canvas::Element> elements;
    canvas->Collect(elements);
    // The viewport's own catcher (not clipped: the mask clips what is below it) and the 5 rows that show;
    // row 5 only touches the view's bottom edge.
    ASSERT_EQ(elements.size(), 1u + 15u);
    EXPECT_FALSE(elements[0].clipped);
    for (size_t i = 1; i < elements.size(); ++i) {
        const Canvas::Element& e = elements[i];
        EXPECT_TRUE(e.clipped);
        EXPECT_FLOAT_EQ(e.clip.y, 210.0f);
        EXPECT_FLOAT_EQ(e.clip.height, 1500.0f);
    }
    // Scrolled by a row, row 5 shows and row 0 is gone.
    content->SetAnchoredPosition({0, 300});
    canvas->Collect(elements);
    EXPECT_EQ(elements.size(), 1u + 15u);
    EXPECT_EQ(EventSystem::RaycastUI({540, 1860}), nullptr);  // where row 0 is now: above the view
    Tap(540, 360);  // row 1, now right under the view's top edge (canvas y 1410..1710)
    EXPECT_EQ(clicks[4], 1);
}

namespace {
void Wheel(float logicalY, float notches) {
    EventSystem::Instance().Scroll({540.0f, logicalY}, {0.0f, notches});
}
}  // namespace

TEST_F(ScrollTest, TheWheelStepsTheContentAndStopsAtTheEndsUnlessUnrestricted) {
    // The content is 3000 tall in a 1500 view: 0 shows its top, 1500 its bottom.
    using M = ScrollRect::MovementType;
    struct Case {
        M type;
        std::vector<float> notches;  // towards the player is negative: it shows what lies below
        float expected;
    };
    const Case cases[] = {
        {M::Clamped, {-1.0f}, 140.0f},
        {M::Clamped, {-1.0f, -1.0f, 1.0f}, 140.0f},
        {M::Clamped, {1.0f}, 0.0f},  // at the top already
        {M::Clamped, {-20.0f}, 1500.0f},
        {M::Clamped, {-0.5f}, 70.0f},  // a smooth wheel's part of a notch
        {M::Elastic, {1.0f}, 0.0f},    // no stretch without a finger: nothing springs back
        {M::Elastic, {-30.0f, 2.0f}, 1220.0f},
        {M::Unrestricted, {1.0f}, -140.0f},
        {M::Unrestricted, {-20.0f}, 2800.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        SCOPED_TRACE(c.notches.size());
        scroll->movementType = c.type;
        content->SetAnchoredPosition({0.0f, 0.0f});
        Frames(1);
        for (float n : c.notches) Wheel(960.0f, n);
        EXPECT_FLOAT_EQ(ContentY(), c.expected);
        Frames(60);  // no coasting, no spring
        EXPECT_FLOAT_EQ(ContentY(), c.expected);
        EXPECT_EQ(scroll->velocity(), (Vector2{}));
    }
}

TEST_F(ScrollTest, TheWheelEndsCoastingAndReachesOnlyTheViewUnderThePointer) {
    int changes = 0;
    scroll->onValueChanged.AddListener([&] { ++changes; });
    Fling(1600, 20, 10);
    Frames(2);
    ASSERT_GT(scroll->velocity().y, 0.0f);
    float before = ContentY();
    Wheel(960.0f, -1.0f);
    EXPECT_FLOAT_EQ(ContentY(), before + 140.0f);
    EXPECT_EQ(scroll->velocity(), (Vector2{}));
    Frames(30);
    EXPECT_FLOAT_EQ(ContentY(), before + 140.0f);
    EXPECT_GT(changes, 0);

    before = ContentY();
    Wheel(100.0f, -1.0f);  // above the view: nothing there scrolls
    EXPECT_FLOAT_EQ(ContentY(), before);
    Down(540, 1500);  // a finger dragging the view keeps it under the finger
    Move(540, 1400);
    const float dragged = ContentY();
    Wheel(960.0f, -1.0f);
    EXPECT_FLOAT_EQ(ContentY(), dragged);
    Up(540, 1400);
    scroll->StopMovement();
    before = ContentY();
    // A pop-up's full-screen blocker over the view takes the wheel.
    AddWith<Image>("Blocker", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}})->color = {0, 0, 0, 0.5f};
    canvas->Layout();
    Wheel(960.0f, -1.0f);
    EXPECT_FLOAT_EQ(ContentY(), before);
}
