// The arm is drawn behind the thief's head and his speech bubble, and bends round without a notch: an arm
// dragged across the face and through the bubble leaves the face's skin and the bubble's white showing.
#include <gtest/gtest.h>

#include <string>

#include "GameWorld.h"
#include "level/MapController.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "progress/VariableController.h"
#include "rope/Rope.h"
#include "rope/RopeControl.h"
#include "rope/RopeItem.h"

using namespace GameTest;
using namespace Assets::Larkspan::Script;

namespace {

class ArmLayers : public GameWorld {
  protected:
    bool ShippedLevels() const override { return true; }

    // Pixels of the picture (output pixels, 540 x 960) in a box of `half` pixels round a world point.
    int Around(const std::string& png, Platform::Vector2 world, int half, bool (*test)(Rgb)) const {
        const Platform::Vector3 s = Platform::Camera::main()->WorldToScreenPoint({world.x, world.y, 0.0f});
        const float scale = 540.0f / static_cast<float>(Platform::Screen::width);
        const int x = static_cast<int>(s.x * scale),
                  y = static_cast<int>((Platform::Screen::height - s.y) * scale);
        return Count(png, x - half, y - half, x + half, y + half, test);
    }
};

bool Skin(Rgb c) {
    return c.r > 215 && c.g > 150 && c.b > 100 && c.b < 215;
}
bool White(Rgb c) {
    return c.r > 235 && c.g > 235 && c.b > 225;
}

}  // namespace

TEST_F(ArmLayers, TheArmPassesBehindTheFaceAndTheBubble) {
    Open(true, 540, 960);
    VariableController::SetCurrentMapId(0);
    PlayFromHome();
    MapController* map = gc().mapController.Get();
    ASSERT_NE(map, nullptr);
    // World points of the cheek, of the shoulder where the arm starts (thief_body.svg (118,136) and
    // (172,174) in its 256 x 320 frame drawn 1.6 x 2.0) and of the bubble's white, at play.
    const Platform::Vector3 thief = map->objPlayer->transform().position();
    auto onThief = [&](float sx, float sy) {
        return Platform::Vector2{thief.x + (sx - 128.0f) / 256.0f * 1.6f,
                                 thief.y + (160.0f - sy) / 320.0f * 2.0f};
    };
    const Platform::Vector2 cheek = onThief(118.0f, 136.0f), shoulder = onThief(172.0f, 174.0f);
    const Platform::Vector3 bubble = map->chatBox->transform().position();
    const Platform::Vector2 bubbleWhite{bubble.x - 0.3f, bubble.y + 0.05f};
    const std::string before = SaveFrame("arm_before");
    const int skin = Around(before, cheek, 5, Skin), white = Around(before, bubbleWhite, 5, White);
    ASSERT_GT(skin, 40);
    ASSERT_GT(white, 40);
    // The hand goes out along the line from the shoulder through the cheek, so the arm lies across it; then
    // along the line through the bubble. Drag takes points in the level root's frame (0.25 above the world).
    const Platform::Vector2 root{0.0f, 0.25f};
    for (Platform::Vector2 through : {cheek, bubbleWhite}) {
        SCOPED_TRACE(through == cheek ? "across the face" : "through the bubble");
        const Platform::Vector2 hand = shoulder + (through - shoulder) * 2.5f;
        Drag({hand + root}, false);
        const std::string during = SaveFrame(through == cheek ? "arm_face" : "arm_bubble");
        EXPECT_GE(Around(during, cheek, 5, Skin), skin * 9 / 10);
        EXPECT_GE(Around(during, bubbleWhite, 5, White), white * 9 / 10);
    }
    EXPECT_GE(map->ropeControl->rope->Count(), 1);
}

TEST_F(ArmLayers, EveryBendHasARoundElbowAndTheShoulderNone) {
    Open(true, 540, 960);
    VariableController::SetCurrentMapId(10);  // level 11: the arm bends round two walls
    PlayFromHome();
    MapController* map = gc().mapController.Get();
    ASSERT_NE(map, nullptr);
    Drag({{-1.95f, -1.6f}, {-1.95f, 0.7f}, {-1.3f, 2.8f}, {0.9f, 3.0f}}, false);
    DrawRope::Rope& rope = *map->ropeControl->rope;
    ASSERT_GE(rope.Count(), 3);
    for (int i = 0; i < rope.Count(); ++i) {
        SCOPED_TRACE("segment " + std::to_string(i));
        DrawRope::RopeItem* item = rope.Item(i);
        ASSERT_NE(item, nullptr);
        Platform::SpriteRenderer* joint = item->renderJoint.Get();
        ASSERT_NE(joint, nullptr);
        EXPECT_EQ(joint->gameObject().activeInHierarchy(), i > 0);
        if (i == 0) continue;
        // On the bend, as wide as the arm.
        const Platform::Vector3 at = joint->transform().position();
        EXPECT_NEAR(at.x, item->StartPoint().x, 1e-4f);
        EXPECT_NEAR(at.y, item->StartPoint().y, 1e-4f);
        EXPECT_NEAR(at.x, rope.Item(i - 1)->EndPoint().x, 1e-4f);
        EXPECT_FLOAT_EQ(joint->size.x, item->Size());
    }
    SaveFrame("arm_bends");
}
