// The orthographic camera's conversions and the choice of the main camera.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"

using namespace Platform;

namespace {

class CameraTest : public ::testing::Test {
  protected:
    // The engine is a singleton that outlives the test, so cameras left by one test would change
    // what main() finds in the next.
    void SetUp() override { Engine::Instance().Reset(); }
    void TearDown() override { Engine::Instance().Reset(); }

    static Camera* Make(const char* name, bool isMain = true) {
        GameObject* o = GameObject::Create(name);
        // The object stays inactive until isMain is set, so the camera first becomes active with
        // its final tag.
        o->SetActive(false);
        Camera* c = o->AddComponent<Camera>();
        c->isMain = isMain;
        o->SetActive(true);
        return c;
    }
};

// Compares each axis with a small tolerance, as the conversions round in float.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

}  // namespace

TEST_F(CameraTest, ConvertsBetweenScreenViewportAndWorld) {
    Camera* cam = Make("cam");
    cam->transform().SetPosition({1, 2, -10});
    cam->orthographicSize = 5;  // 10 world units tall
    cam->pixelWidth = 1080;
    cam->pixelHeight = 1920;  // so 5.625 units wide
    struct Case {
        Vector3 screen, world;
    };
    // Scale: 1920 pixels / 10 units = 192 pixels per unit. Screen z is the distance in front of
    // the camera, so z 10 from a camera at -10 gives world z 0.
    const Case cases[] = {
        {{540, 960, 10}, {1, 2, 0}},           // centre of the screen, 10 in front of the camera
        {{0, 0, 0}, {1 - 2.8125f, -3, -10}},   // bottom-left corner (screen y grows upwards)
        {{1080, 1920, 0}, {3.8125f, 7, -10}},  // top-right corner
        {{540, 1152, 0}, {1, 3, -10}},         // 192 pixels = 1 world unit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "," << c.screen.y);
        ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world);
        ExpectNear(cam->WorldToScreenPoint(c.world), c.screen);
        // Viewport coordinates are screen coordinates divided by the pixel size, with z unchanged:
        // (540, 1152) becomes (0.5, 0.6).
        Vector3 viewport{c.screen.x / 1080, c.screen.y / 1920, c.screen.z};
        ExpectNear(cam->ViewportToWorldPoint(viewport), c.world);
        ExpectNear(cam->WorldToViewportPoint(c.world), viewport);
    }
    EXPECT_FLOAT_EQ(cam->aspect(), 0.5625f);
    EXPECT_FLOAT_EQ(cam->PixelsPerUnit(), 192.0f);
}

TEST_F(CameraTest, ViewFollowsSizeChanges) {
    Camera* cam = Make("cam");
    cam->pixelWidth = 1080;
    cam->pixelHeight = 2400;
    cam->orthographicSize = 6;
    // The aspect is 1080 / 2400 = 0.45 and half the height is 6, so the top-right corner lies at
    // (2.7, 6) from a camera at the origin.
    ExpectNear(cam->ViewportToWorldPoint({1, 1, 0}), {6 * 0.45f, 6, 0});
    cam->pixelHeight = 0;  // a minimised window must not divide by zero
    EXPECT_EQ(cam->aspect(), 1.0f);
    Vector3 p = cam->ScreenToWorldPoint({10, 10, 0});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST_F(CameraTest, NewCamerasTakeTheScreenSize) {
    Screen::width = 720;
    Screen::height = 1280;
    Camera* cam = Make("cam");
    // The size is taken when the camera is made; a later screen change must not reach it.
    Screen::width = 1080;
    Screen::height = 1920;
    EXPECT_EQ(cam->pixelWidth, 720);
    EXPECT_EQ(cam->pixelHeight, 1280);
}

TEST_F(CameraTest, MainIsTheFirstEnabledMainCameraElseTheFirstCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* side = Make("side", /*isMain=*/false);
    EXPECT_EQ(Camera::main(), side);  // no camera is tagged main
    Camera* mainCam = Make("main");
    Camera* second = Make("second main");
    EXPECT_EQ(Camera::main(), mainCam);
    mainCam->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    // A camera on an inactive object is passed over just like a disabled one, which leaves the
    // untagged camera.
    second->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), side);
    mainCam->SetEnabled(true);
    EXPECT_EQ(Camera::main(), mainCam);

    GameObject::Destroy(&mainCam->gameObject());
    // A frame runs first, so the checks do not depend on Destroy taking effect at once.
    Engine::Instance().Frame(1.0 / 60);
    EXPECT_EQ(Camera::main(), side);
    // The list keeps creation order and still holds second, although its object is inactive; only
    // main() skips it.
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{side, second}));
    Engine::Instance().Reset();
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_TRUE(Camera::allCameras().empty());
}
