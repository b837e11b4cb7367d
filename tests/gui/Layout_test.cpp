// Anchors, pivots and the canvas scaler: where UI rectangles land on the screen.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/gui/AspectRatioFitter.h"

using namespace UiTest;

namespace {

// Screen rectangle (lower-left and upper-right corners) of an unrotated object.
struct ScreenRect {
    Vector2 min, max;
};
ScreenRect RectOf(GameObject* o) {
    Vector2 c[4];
    o->GetComponent<RectTransform>()->GetWorldCorners(c);
    return {c[0], c[2]};
}

void ExpectRect(GameObject* o, ScreenRect want) {
    ScreenRect got = RectOf(o);
    EXPECT_NEAR(got.min.x, want.min.x, 1e-3f);
    EXPECT_NEAR(got.min.y, want.min.y, 1e-3f);
    EXPECT_NEAR(got.max.x, want.max.x, 1e-3f);
    EXPECT_NEAR(got.max.y, want.max.y, 1e-3f);
}

// Writes one Vector2 field named "anchoredPosition", as scene loading would.
class AnchoredWriter : public FieldVisitor {
  public:
    explicit AnchoredWriter(Vector2 v) : v_(v) {}
    void Field(const char*, bool&) override {}
    void Field(const char*, int&) override {}
    void Field(const char*, std::uint32_t&) override {}
    void Field(const char*, float&) override {}
    void Field(const char*, double&) override {}
    void Field(const char*, std::string&) override {}
    void Field(const char* name, Vector2& v) override {
        if (std::string(name) == "anchoredPosition") v = v_;
    }
    void Field(const char*, Vector3&) override {}
    void Field(const char*, Color&) override {}

  private:
    Vector2 v_;
};

}  // namespace

using LayoutTest = UiFixture;

TEST_F(LayoutTest, AnchorsAndPivotsAtTwoScalerSettings) {
    // A tall phone against the 1080 x 1920 reference: matching the width keeps scale 1 (the canvas grows to
    // 1080 x 2400 units), matching the height scales by 1.25 (the canvas is 864 x 1920 units).
    Screen::width = 1080;
    Screen::height = 2400;
    GameObject* topLeft = Add("topLeft", {{0, 1}, {0, 1}, {0, 1}, {20, -30}, {100, 50}});
    GameObject* stretch = Add("stretch", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}});
    GameObject* bottomRight = Add("bottomRight", {{1, 0}, {1, 0}, {1, 0}, {-10, 10}, {200, 100}});
    GameObject* centred = Add("centred", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 100}, {300, 200}});

    scaler->matchWidthOrHeight = 0.0f;
    canvas->Layout();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
    ExpectRect(topLeft, {{20, 2320}, {120, 2370}});
    ExpectRect(stretch, {{20, 20}, {1060, 2380}});
    ExpectRect(bottomRight, {{870, 10}, {1070, 110}});
    ExpectRect(centred, {{390, 1200}, {690, 1400}});

    scaler->matchWidthOrHeight = 1.0f;
    canvas->Layout();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.25f);
    ExpectRect(topLeft, {{25, 2400 - 37.5f - 62.5f}, {150, 2400 - 37.5f}});
    ExpectRect(stretch, {{25, 25}, {1055, 2375}});
    ExpectRect(bottomRight, {{1080 - 12.5f - 250, 12.5f}, {1080 - 12.5f, 12.5f + 125}});
    ExpectRect(centred, {{540 - 187.5f, 1200 + 125 - 125}, {540 + 187.5f, 1200 + 125 + 125}});
}

TEST_F(LayoutTest, ChildrenFollowTheirParentsRectangle) {
    // A 400 x 300 parent with its pivot in the lower-left corner, at the canvas centre.
    GameObject* parent = Add("panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {400, 300}});
    GameObject* child = Add("child", {{1, 1}, {1, 1}, {1, 1}, {-5, -5}, {50, 50}}, parent);
    GameObject* fill = Add("fill", {{0, 0}, {1, 0.5f}, {0, 0}, {0, 0}, {0, 0}}, parent);
    canvas->Layout();
    ExpectRect(child, {{540 + 400 - 55, 960 + 300 - 55}, {540 + 400 - 5, 960 + 300 - 5}});
    ExpectRect(fill, {{540, 960}, {940, 1110}});
    EXPECT_EQ(fill->GetComponent<RectTransform>()->size(), (Vector2{400, 150}));

    // Growing the parent moves the corner child with it and stretches the fill.
    parent->GetComponent<RectTransform>()->sizeDelta = {600, 300};
    canvas->Layout();
    ExpectRect(child, {{540 + 600 - 55, 960 + 245}, {540 + 595, 960 + 295}});
    ExpectRect(fill, {{540, 960}, {1140, 1110}});
}

TEST_F(LayoutTest, MovedTransformBecomesTheNewAnchoredPosition) {
    GameObject* o = Add("o", {{0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 200}, {10, 10}});
    auto* rt = o->GetComponent<RectTransform>();
    canvas->Layout();
    EXPECT_EQ(o->transform().position().XY(), (Vector2{100, 200}));
    o->transform().SetPosition({300, 250, 0});  // as a tween moving it on screen would
    EXPECT_EQ(rt->anchoredPosition(), (Vector2{300, 250}));
    canvas->Layout();
    EXPECT_EQ(o->transform().position().XY(), (Vector2{300, 250}));
    rt->SetAnchoredPosition({50, 60});
    EXPECT_EQ(o->transform().position().XY(), (Vector2{50, 60}));
    // A field written directly (scene load, template clone) wins over the transform.
    o->transform().SetPosition({1, 2, 0});
    AnchoredWriter writer({70, 80});
    rt->Fields(writer);
    canvas->Layout();
    EXPECT_EQ(o->transform().position().XY(), (Vector2{70, 80}));
}

TEST_F(LayoutTest, AspectFitterCoversOrFitsEveryScreenShape) {
    // A 9:16 backdrop under a width-matching scaler: the canvas is 1080 wide and as tall as the screen's
    // shape makes it. Covering, it reaches every edge and spills over one pair; fitting, it touches one pair.
    using Mode = AspectRatioFitter::AspectMode;
    scaler->matchWidthOrHeight = 0.0f;
    GameObject* art = Add("art", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10}});
    auto* fit = art->AddComponent<AspectRatioFitter>();
    fit->aspectRatio = 9.0f / 16.0f;
    struct Case {
        int screenW, screenH;
        Mode mode;
        Vector2 size;
    } cases[] = {
        {1080, 1920, Mode::EnvelopeParent, {1080, 1920}},     // the art's own shape: exactly the screen
        {1080, 2520, Mode::EnvelopeParent, {1417.5f, 2520}},  // taller: the height decides, sides spill
        {1080, 1440, Mode::EnvelopeParent, {1080, 1920}},     // wider: the width decides
        {1080, 2520, Mode::FitInParent, {1080, 1920}},
        {1080, 1440, Mode::FitInParent, {810, 1440}},
        {1080, 1440, Mode::None, {10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screenW) + "x" + std::to_string(c.screenH));
        Screen::width = c.screenW;
        Screen::height = c.screenH;
        art->GetComponent<RectTransform>()->sizeDelta = {10, 10};
        fit->aspectMode = c.mode;
        canvas->Layout();
        EXPECT_NEAR(art->GetComponent<RectTransform>()->size().x, c.size.x, 0.01f);
        EXPECT_NEAR(art->GetComponent<RectTransform>()->size().y, c.size.y, 0.01f);
    }
    // From its own width or height; a ratio that is not a positive number changes nothing.
    fit->aspectMode = Mode::WidthControlsHeight;
    art->GetComponent<RectTransform>()->sizeDelta = {900, 10};
    canvas->Layout();
    EXPECT_NEAR(art->GetComponent<RectTransform>()->size().y, 1600, 0.01f);
    fit->aspectRatio = -1.0f;
    art->GetComponent<RectTransform>()->sizeDelta = {900, 10};
    canvas->Layout();
    EXPECT_EQ(art->GetComponent<RectTransform>()->size(), (Vector2{900, 10}));
}
