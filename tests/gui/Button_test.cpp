// Buttons through the event system: clicks, releases outside, disabled buttons, modal blockers, drags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Time.h"
#include "platform/gui/ActionRegistry.h"
#include "platform/gui/Button.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/gui/DragHandler.h"
#include "platform/gui/Image.h"

using namespace UiTest;

namespace {

// A scene component whose method a button's authored call reaches by name.
class ClickCounter : public Component {
  public:
    int clicks = 0;
    void Count() { ++clicks; }
};
LONGARM_COMPONENT(ClickCounter)
LONGARM_ACTION(ClickCounter, Count)

class DragProbe : public Component, public DragHandler {
  public:
    std::vector<std::string> log;
    void OnBeginDrag(const PointerEvent&) override { log.push_back("begin"); }
    void OnDrag(const PointerEvent& e) override { log.push_back("drag " + std::to_string(int(e.delta.y))); }
    void OnEndDrag(const PointerEvent&) override { log.push_back("end"); }
};

class ButtonTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        // A 200 x 100 button in the middle of the screen: logical x 440..640, y 910..1010.
        image = AddWith<Image>("button", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}});
        button = image->gameObject().AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
        button->onClickLocked.AddListener([this] { ++lockedClicks; });
    }
    Image* image = nullptr;
    Button* button = nullptr;
    int clicks = 0;
    int lockedClicks = 0;
};

}  // namespace

TEST_F(ButtonTest, ClickFiresOnceOnPressAndReleaseInside) {
    Down(540, 960);
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(clicks, 0);  // not on the press
    Move(600, 1000);
    Up(600, 1000);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->IsPressed());
    Up(600, 1000);  // a second release without a press does nothing
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ReleasedOutsideDoesNotClick) {
    Down(540, 960);
    Move(540, 1200);
    EXPECT_FALSE(button->IsPressed());  // pressed look off while the pointer is away
    Up(540, 1200);
    EXPECT_EQ(clicks, 0);
    // Dragged out and back in still clicks.
    Down(540, 960);
    Move(540, 1200);
    Move(545, 965);
    EXPECT_TRUE(button->IsPressed());
    Up(545, 965);
    EXPECT_EQ(clicks, 1);
    // Pressed outside and released on it is no click either.
    Down(100, 100);
    Up(540, 960);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, DisabledButtonIgnoresPressesAndALockedOneAnswersThem) {
    struct Case {
        const char* name;
        void (*disable)(Button&, GameObject& canvas);
        int locked;  // onClickLocked runs: the button is there but not interactable
    };
    const Case cases[] = {
        {"interactable off", [](Button& b, GameObject&) { b.interactable = false; }, 1},
        {"component disabled", [](Button& b, GameObject&) { b.SetEnabled(false); }, 0},
        {"group not interactable",
         [](Button&, GameObject& c) { c.AddComponent<CanvasGroup>()->interactable = false; }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject::DestroyImmediate(&image->gameObject());  // the case before left its button there
        SetUp();
        lockedClicks = 0;
        c.disable(*button, *canvasObject);
        Engine::Instance().Frame(1.0 / 60);
        EXPECT_EQ(image->tint, button->disabledColor);
        Tap(540, 960);
        EXPECT_EQ(clicks, 0);
        EXPECT_EQ(lockedClicks, c.locked);
        // Released away from it is no click of either kind.
        Down(540, 960);
        Up(540, 1300);
        EXPECT_EQ(lockedClicks, c.locked);
    }
}

TEST_F(ButtonTest, DisabledWhileHeldDoesNotClick) {
    Down(540, 960);
    button->interactable = false;
    Up(540, 960);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(lockedClicks, 0);  // the press began on an open button
}

TEST_F(ButtonTest, ModalBlockerSwallowsPressesToWhatIsUnderIt) {
    // A full-screen transparent image drawn after the button, as under a pop-up.
    auto* blocker = AddWith<Image>("blocker", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    blocker->color = {0, 0, 0, 0};
    Tap(540, 960);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(EventSystem::RaycastUI({540, 960}), blocker);
    // The pop-up's own button above the blocker works.
    auto* popupImage =
        AddWith<Image>("ok", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -300}, {200, 100}});
    int ok = 0;
    popupImage->gameObject().AddComponent<Button>()->onClick.AddListener([&] { ++ok; });
    Tap(540, 1260);
    EXPECT_EQ(ok, 1);
    // Without raycasts the blocker lets the press through.
    blocker->raycastTarget = false;
    Tap(540, 960);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, GroupThatBlocksNoRaycastsLetsPressesThrough) {
    GameObject* panel = Add("panel", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    AddWith<Image>("cover", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, panel);
    Tap(540, 960);
    EXPECT_EQ(clicks, 0);
    panel->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Tap(540, 960);
    EXPECT_EQ(clicks, 1);
    panel->SetActive(false);  // a hidden panel blocks nothing either
    panel->GetComponent<CanvasGroup>()->blocksRaycasts = true;
    Tap(540, 960);
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTest, PressesOutsideTheAreaOrWhileBlockedAreIgnored) {
    EventSystem::Instance().SetInputArea(1080, 1920);
    Tap(-5, 960);  // a letterbox bar
    Tap(1085, 960);
    EXPECT_EQ(clicks, 0);
    EventSystem::Instance().SetBlocked(true);
    Tap(540, 960);
    EXPECT_EQ(clicks, 0);
    EventSystem::Instance().SetBlocked(false);
    Down(540, 960);
    EventSystem::Instance().SetBlocked(true);  // loading starts during a press: it ends without a click
    EXPECT_FALSE(button->IsPressed());
    EventSystem::Instance().SetBlocked(false);
    Up(540, 960);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, AuthoredCallReachesARegisteredMethod) {
    GameObject* host = GameObject::Create("host");
    auto* counter = host->AddComponent<ClickCounter>();
    button->onClick.calls.push_back({host, "ClickCounter", "Count"});
    button->onClick.calls.push_back({host, "ClickCounter", "NoSuchMethod"});  // warned and skipped
    Tap(540, 960);
    EXPECT_EQ(counter->clicks, 1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, DragPastThresholdGoesToTheDragHandlerAndCancelsTheClick) {
    // The button sits inside a scrolling list.
    auto* list = canvasObject->AddComponent<DragProbe>();
    Down(540, 960);
    Move(540, 965);  // below the threshold: still a tap
    Up(540, 965);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(list->log.empty());
    Down(540, 960);
    Move(540, 980);  // 20 px: the list takes it (screen y up, so dragging down is -20)
    Move(540, 990);
    Up(540, 990);
    EXPECT_EQ(list->log, (std::vector<std::string>{"begin", "drag -20", "drag -10", "end"}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, PressDipsTheDrawnScaleButNotTheHitArea) {
    Down(540, 960);
    for (int i = 0; i < 10; ++i) Engine::Instance().Frame(1.0 / 60);
    EXPECT_FLOAT_EQ(button->VisualScale(), button->pressScale);
    std::vector<Canvas::Element> elements;
    canvas->Collect(elements);
    ASSERT_EQ(elements.size(), 1u);
    // Drawn about the button's centre.
    Vector2 corner = Vector2{440, 910} * elements[0].scale + elements[0].offset;
    EXPECT_NEAR(corner.x, 540 - 100 * button->pressScale, 1e-3f);
    EXPECT_NEAR(corner.y, 960 - 50 * button->pressScale, 1e-3f);
    EXPECT_EQ(EventSystem::RaycastUI({441, 911}), image);
    Up(540, 960);
    for (int i = 0; i < 10; ++i) Engine::Instance().Frame(1.0 / 60);
    EXPECT_FLOAT_EQ(button->VisualScale(), 1.0f);
}
