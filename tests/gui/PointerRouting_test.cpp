// The pointer goes to the user interface first and falls through to colliders under it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/core/PointerEvent.h"
#include "platform/gui/Button.h"
#include "platform/gui/Image.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/Camera.h"

using namespace UiTest;

namespace {

class HandProbe : public Component {
  public:
    std::vector<std::string> log;
    Vector2 lastWorld{};
    void OnPointerDown(const PointerEvent& e) override {
        log.push_back("down");
        lastWorld = e.worldPosition;
    }
    void OnPointerDrag(const PointerEvent& e) override {
        log.push_back("drag " + std::to_string(int(e.delta.x)));
        lastWorld = e.worldPosition;
    }
    void OnPointerUp(const PointerEvent& e) override {
        log.push_back("up");
        lastWorld = e.worldPosition;
    }
};

using Log = std::vector<std::string>;

class RoutingTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        // 5 world units of half height over 1920 px: 192 px a unit, the origin at the screen centre.
        GameObject* cam = GameObject::Create("Main Camera");
        cam->AddComponent<Camera>()->orthographicSize = 5.0f;
        GameObject* hand = GameObject::Create("hand");
        hand->AddComponent<CircleCollider2D>()->radius = 1.0f;
        probe = hand->AddComponent<HandProbe>();
    }
    HandProbe* probe = nullptr;
};

}  // namespace

TEST_F(RoutingTest, PointerFallsThroughToTheColliderWhenNoUiIsHit) {
    Down(540 + 96, 960);  // half a unit right of the centre
    EXPECT_EQ(EventSystem::Instance().pressedObject(), &probe->gameObject());
    EXPECT_NEAR(probe->lastWorld.x, 0.5f, 1e-5f);
    EXPECT_NEAR(probe->lastWorld.y, 0.0f, 1e-5f);
    Move(540 + 106, 960);
    Move(2000 - 1000, 100);  // far off the collider: still its drag
    Up(1000, 100);
    EXPECT_EQ(probe->log, (Log{"down", "drag 10", "drag 354", "up"}));
    EXPECT_NEAR(probe->lastWorld.y, (1920 - 100 - 960) / 192.0f, 1e-4f);
    // Nothing under the pointer: nobody hears of it.
    probe->log.clear();
    Tap(100, 100);
    EXPECT_TRUE(probe->log.empty());
}

TEST_F(RoutingTest, HeldStillPressGetsOneDragEveryFrame) {
    Down(540, 960);
    Engine::Instance().Frame(1.0 / 60);  // the press's own frame counts as moved
    Engine::Instance().Frame(1.0 / 60);
    Engine::Instance().Frame(1.0 / 60);
    Move(545, 960);
    Engine::Instance().Frame(1.0 / 60);  // moved in this frame: no extra still drag
    Up(545, 960);
    Engine::Instance().Frame(1.0 / 60);
    EXPECT_EQ(probe->log, (Log{"down", "drag 0", "drag 0", "drag 5", "up"}));
}

TEST_F(RoutingTest, UiOverTheColliderTakesThePress) {
    auto* image = AddWith<Image>("hud", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}});
    int clicks = 0;
    image->gameObject().AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    Tap(540, 960);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(probe->log.empty());
    Tap(540 + 100, 960);  // beside the button, still on the collider
    EXPECT_EQ(probe->log, (Log{"down", "up"}));
}

TEST_F(RoutingTest, ModalBlockerKeepsPressesFromColliders) {
    AddWith<Image>("blocker", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}})->color = {0, 0, 0, 0.5f};
    Tap(540, 960);
    EXPECT_TRUE(probe->log.empty());
    EXPECT_FALSE(EventSystem::Instance().pressOnWorld());
}

TEST_F(RoutingTest, DestroyedTargetIsForgotten) {
    Down(540, 960);
    GameObject::Destroy(&probe->gameObject());
    Engine::Instance().Frame(1.0 / 60);
    Engine::Instance().Frame(1.0 / 60);
    Up(540, 960);  // nothing left to tell; no crash
    EXPECT_EQ(EventSystem::Instance().pressedObject(), nullptr);
}

TEST_F(RoutingTest, InputAreaIsMappedToTheScreen) {
    // A display whose logical size differs from the screen's pixels (both portrait).
    EventSystem::Instance().SetInputArea(540, 960);
    EXPECT_EQ(EventSystem::Instance().ToScreen({0, 0}), (Vector2{0, 1920}));
    EXPECT_EQ(EventSystem::Instance().ToScreen({270, 960}), (Vector2{540, 0}));
    Tap(270, 480);
    EXPECT_EQ(probe->log, (Log{"down", "up"}));
}
