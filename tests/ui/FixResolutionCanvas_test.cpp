// Choosing the screen template for phone, tablet and desktop screens, and following resizes.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/device/NumberFormat.h"
#include "platform/gui/CanvasScaler.h"
#include "platform/render/Camera.h"
#include "ui/FixResolutionCanvas.h"

using namespace Platform;
using Assets::Larkspan::Script::FixResolutionCanvas;
using Assets::Larkspan::Script::ScreenTemplate;

namespace {

// The main scene's shapes and matches (see FixResolutionCanvas.h), authored here out of aspect order on
// purpose only where a test says so.
std::vector<ScreenTemplate> SceneTemplates() {
    // Narrowest first, as width over height: 0.4286, 0.4615, 0.5, 0.5625, 0.75. A test that wants
    // another order writes its own list.
    return {{9, 21, 0.0f}, {9, 19.5f, 0.0f}, {9, 18, 0.0f}, {9, 16, 0.5f}, {3, 4, 1.0f}};
}

// Differs from every match used by the templates here, so a scaler that still holds it was left
// alone by the fitter.
constexpr float kAuthoredMatch = 0.25f;  // the scaler's match before the fitter runs

// The order of calls matters: Fresh, then the camera or the Screen size, then MakeFitter, because
// the fitter has already chosen when MakeFitter returns. `logged` gathers the names logged since
// the last Fresh, while `scaler` belongs to the latest MakeFitter.
class FitterTest : public ::testing::Test {
  protected:
    void SetUp() override { Fresh(); }
    // A clean engine and log; table cases call it between rows.
    void Fresh() {
        Engine::Instance().Reset();
        FixResolutionCanvas::instance = nullptr;
        // Cleared after the reset, so lines that an earlier row's sink picks up while the engine
        // resets are dropped too.
        logged.clear();
        NumberFormat::SetDecimalMark(".");
        Log::SetSink(
            [](Log::Level, std::string_view line, void* user) {
                constexpr std::string_view prefix = "ResolutionFactor selected: ";
                // substr clamps its length, so a line shorter than the prefix compares unequal and
                // is skipped. Only the name after the prefix is kept.
                if (line.substr(0, prefix.size()) == prefix)
                    static_cast<std::vector<std::string>*>(user)->emplace_back(line.substr(prefix.size()));
            },
            &logged);
    }
    void TearDown() override {
        // The sink goes first, because it holds a pointer to `logged`, which dies with the
        // fixture.
        Log::SetSink(nullptr, nullptr);
        Engine::Instance().Reset();
        NumberFormat::SetDecimalMark("");
        // Screen is static and outlives the test, so a test that resized it must not pass its size
        // on to the next one.
        Screen::width = 1080;
        Screen::height = 1920;
    }

    Camera* MakeCamera(int width, int height) {
        Camera* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
        cam->pixelWidth = width;
        cam->pixelHeight = height;
        return cam;
    }
    // Fields are set before the object wakes, as scene loading does.
    FixResolutionCanvas* MakeFitter(std::vector<ScreenTemplate> templates, bool isDebug = true) {
        GameObject* canvas = GameObject::Create("Canvas");
        // While the object is inactive, adding the fitter does not wake it, which leaves time to
        // fill in its templates and debug flag.
        canvas->SetActive(false);
        scaler = canvas->AddComponent<CanvasScaler>();
        scaler->matchWidthOrHeight = kAuthoredMatch;
        auto* fitter = canvas->AddComponent<FixResolutionCanvas>();
        fitter->screenTemplates = std::move(templates);
        fitter->isDebug = isDebug;
        // The first choice happens here, so tests can read resoSelected straight away without
        // running a frame.
        canvas->SetActive(true);
        return fitter;
    }

    CanvasScaler* scaler = nullptr;
    std::vector<std::string> logged;
};

}  // namespace

TEST_F(FitterTest, SelectsTheNearestTemplateForCommonScreens) {
    struct Case {
        int width, height;
        const char* name;
        float match;
    };
    // The tie row is a true tie: 0.5, 0.53125 and 0.5625 are all exact in binary, so both
    // distances are exactly 0.03125. The last two rows expect the authored match, because a screen
    // wider than 3:4 gets a name but no template.
    const Case cases[] = {
        {1080, 1920, "Screen 9/16", 0.5f},    // 0.5625, exactly 9:16
        {720, 1280, "Screen 9/16", 0.5f},     // same shape, fewer pixels
        {1080, 2160, "Screen 9/18", 0.0f},    // exactly 9:18
        {1080, 2400, "Screen 9/19.5", 0.0f},  // 0.45: nearer 9:19.5 (0.4615) than 9:21 (0.4286)
        {1440, 3200, "Screen 9/19.5", 0.0f},  // 0.45 again at a higher density
        {720, 1800, "Screen 9/21", 0.0f},     // 0.4: narrower than every template
        {1536, 2048, "Screen 3/4", 1.0f},     // 0.75, a tablet
        {1088, 2048, "Screen 9/16", 0.5f},    // 0.53125, exactly between 9:18 and 9:16: the wider
        {1600, 2000, "Screen 1600/2000", kAuthoredMatch},  // 0.8, wider than every template: pixel size
        {1920, 1080, "Screen 1920/1080", kAuthoredMatch},  // a landscape desktop window
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // Without this, `logged` would still hold the earlier rows' names and `instance` could
        // still point at the first row's fitter.
        Fresh();
        MakeCamera(c.width, c.height);
        FixResolutionCanvas* fitter = MakeFitter(SceneTemplates());
        EXPECT_EQ(fitter->resoSelected, c.name);
        EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, c.match);
        EXPECT_EQ(fitter->currentScreenSize, Vector2(float(c.width), float(c.height)));
        EXPECT_EQ(logged, std::vector<std::string>{c.name});
        EXPECT_EQ(FixResolutionCanvas::instance, fitter);
    }
}

TEST_F(FitterTest, SortsTemplatesAuthoredOutOfOrder) {
    MakeCamera(1080, 2400);
    FixResolutionCanvas* fitter =
        MakeFitter({{3, 4, 1.0f}, {9, 16, 0.5f}, {9, 21, 0.0f}, {9, 18, 0.0f}, {9, 19.5f, 0.3f}});
    EXPECT_EQ(fitter->resoSelected, "Screen 9/19.5");
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 0.3f);
    std::vector<std::string> order;
    // Read back from the component, because the fitter sorts its own list in place.
    for (const ScreenTemplate& t : fitter->screenTemplates) order.push_back(t.Name());
    EXPECT_EQ(order, (std::vector<std::string>{"Screen 9/21", "Screen 9/19.5", "Screen 9/18", "Screen 9/16",
                                               "Screen 3/4"}));
}

TEST_F(FitterTest, EqualAspectsKeepTheirAuthoredOrder) {
    MakeCamera(1080, 1920);
    // 18/32 and 9/16 are both 0.5625. The leading 3:4 entry forces the sort to move things, and an
    // unstable sort could then put 9/16 first and give 0.1.
    FixResolutionCanvas* fitter = MakeFitter({{3, 4, 1.0f}, {18, 32, 0.9f}, {9, 16, 0.1f}});
    EXPECT_EQ(fitter->resoSelected, "Screen 18/32");  // the first of the two 9:16 shapes
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 0.9f);
}

TEST_F(FitterTest, WritesTheDevicesDecimalComma) {
    // Must come before MakeFitter, which builds the name, and after Fresh, which sets the mark
    // back to a point.
    NumberFormat::SetDecimalMark(",");
    MakeCamera(1080, 2400);
    EXPECT_EQ(MakeFitter(SceneTemplates())->resoSelected, "Screen 9/19,5");
}

TEST_F(FitterTest, EmptyTemplatesNameThePixelSizeOnceAndStopWatching) {
    Camera* cam = MakeCamera(1080, 1920);
    FixResolutionCanvas* fitter = MakeFitter({});
    EXPECT_EQ(fitter->resoSelected, "Screen 1080/1920");
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, kAuthoredMatch);
    cam->pixelHeight = 2400;
    // With templates, this same resize would select 9/19.5; with an empty list the frame changes
    // neither the name nor the log.
    Engine::Instance().Frame(1.0 / 60);
    EXPECT_EQ(fitter->resoSelected, "Screen 1080/1920");
    EXPECT_EQ(logged.size(), 1u);
}

TEST_F(FitterTest, ChoosesAgainOnlyWhenThePixelSizeChanges) {
    Camera* cam = MakeCamera(1080, 1920);
    FixResolutionCanvas* fitter = MakeFitter(SceneTemplates());
    Engine::Instance().Frame(1.0 / 60);
    Engine::Instance().Frame(1.0 / 60);
    EXPECT_EQ(logged.size(), 1u);

    cam->pixelHeight = 2400;  // e.g. the window was resized
    Engine::Instance().Frame(1.0 / 60);
    EXPECT_EQ(fitter->resoSelected, "Screen 9/19.5");
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 0.0f);
    EXPECT_EQ(fitter->currentScreenSize, Vector2(1080, 2400));

    cam->pixelWidth = 1536;
    // Both sides change before one frame runs. A frame between them would see 1536x2400, which is
    // 0.64, and log an extra "Screen 9/16".
    cam->pixelHeight = 2048;
    Engine::Instance().Frame(1.0 / 60);
    EXPECT_EQ(fitter->resoSelected, "Screen 3/4");
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 1.0f);
    EXPECT_EQ(logged, (std::vector<std::string>{"Screen 9/16", "Screen 9/19.5", "Screen 3/4"}));
}

TEST_F(FitterTest, WithoutACameraUsesTheScreenAndLeavesAWideScreenUnnamed) {
    Screen::width = 1080;
    Screen::height = 2400;
    FixResolutionCanvas* fitter = MakeFitter(SceneTemplates());
    EXPECT_EQ(fitter->resoSelected, "Screen 9/19.5");

    // About 1.78, wider than 3:4. With a camera the same size is named "Screen 1920/1080", as the
    // table above expects; here only the remembered size moves on.
    Screen::width = 1920;
    Screen::height = 1080;
    Engine::Instance().Frame(1.0 / 60);
    EXPECT_EQ(fitter->resoSelected, "Screen 9/19.5");  // no camera: the fallback changes nothing
    EXPECT_EQ(fitter->currentScreenSize, Vector2(1920, 1080));
}

TEST_F(FitterTest, QuietWhenNotDebugging) {
    MakeCamera(1080, 1920);
    // The flag silences the log line only; the choice itself is still made.
    EXPECT_EQ(MakeFitter(SceneTemplates(), /*isDebug=*/false)->resoSelected, "Screen 9/16");
    EXPECT_TRUE(logged.empty());
}

TEST_F(FitterTest, FirstFitterIsTheInstanceUntilItIsDestroyed) {
    MakeCamera(1080, 1920);
    FixResolutionCanvas* first = MakeFitter(SceneTemplates());
    FixResolutionCanvas* second = MakeFitter(SceneTemplates());
    EXPECT_EQ(FixResolutionCanvas::instance, first);
    GameObject::Destroy(&second->gameObject());
    // The frame gives the destruction time to finish before the pointer is checked. Losing the
    // second fitter must not clear an instance that belongs to the first.
    Engine::Instance().Frame(1.0 / 60);
    EXPECT_EQ(FixResolutionCanvas::instance, first);
    GameObject::Destroy(&first->gameObject());
    Engine::Instance().Frame(1.0 / 60);
    EXPECT_EQ(FixResolutionCanvas::instance, nullptr);
}

TEST_F(FitterTest, WithoutAScalerStillNamesTheTemplate) {
    MakeCamera(1536, 2048);
    // Built by hand because MakeFitter always adds a scaler.
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->SetActive(false);
    auto* fitter = canvas->AddComponent<FixResolutionCanvas>();
    fitter->screenTemplates = SceneTemplates();
    canvas->SetActive(true);
    EXPECT_EQ(fitter->resoSelected, "Screen 3/4");
    EXPECT_FALSE(fitter->canvasScaler);
}
