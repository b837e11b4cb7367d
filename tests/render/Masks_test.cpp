// Sprite masks: rectangles clip, shaped or turned masks are composed off screen; inside and outside.
#include "RenderFixture.h"
#include "platform/render/SpriteMask.h"

using namespace Platform;
using namespace RenderTest;

namespace {

class Masks : public RenderFixture {
  protected:
    SpriteMask* AddMask(Vector2 position, Vector2 size, const std::string& sprite = "", float rotation = 0) {
        auto* go = GameObject::Create("mask");
        go->transform().SetPosition({position.x, position.y, 0});
        go->transform().SetRotation(rotation);
        auto* m = go->AddComponent<SpriteMask>();
        m->size = size;
        m->sprite = sprite;
        return m;
    }
    // A big white sprite over the middle of the screen that meets the masks as asked.
    SpriteRenderer* AddMasked(SpriteRenderer::MaskInteraction how, Color color = {1, 1, 1, 1}) {
        SpriteRenderer* s = AddSprite(WhiteSquare(), {0, 0}, {4, 4}, color);
        s->maskInteraction = how;
        return s;
    }
    std::string DiscArt() {
        WriteAsset("sprites/disc.svg",
                   Svg(100, 100, "<circle cx=\"50\" cy=\"50\" r=\"50\" fill=\"#000000\"/>"));
        return "sprites/disc.svg";
    }
};

constexpr auto kInside = SpriteRenderer::MaskInteraction::VisibleInsideMask;
constexpr auto kOutside = SpriteRenderer::MaskInteraction::VisibleOutsideMask;

struct Probe {
    int x, y;
    bool lit;  // the masked sprite shows here
};

TEST_F(Masks, RectangleShowsInsideAndHidesOutside) {
    // Mask 1 x 1 units at (0.5, 0): screen 100..140 x 180..220.
    const Probe probes[] = {{120, 200, true},  {102, 182, true},  {138, 218, true}, {96, 200, false},
                            {144, 200, false}, {120, 176, false}, {120, 224, false}};
    for (bool inside : {true, false}) {
        SCOPED_TRACE(inside ? "inside" : "outside");
        Engine::Instance().Reset();
        AddMask({0.5f, 0}, {1, 1});
        AddMasked(inside ? kInside : kOutside);
        DrawFrame();
        for (const Probe& p : probes) EXPECT_TRUE(Near(p.x, p.y, p.lit == inside ? kWhite : kBlack));
        EXPECT_EQ(Renderer2D::Instance().lastFrame().maskRuns, 0);  // clipped, not composed
    }
}

TEST_F(Masks, WithoutAMaskInsideSpritesHideAndOutsideSpritesShow) {
    SpriteRenderer* s = AddMasked(kInside);
    DrawFrame();
    EXPECT_TRUE(Near(100, 200, kBlack));
    s->maskInteraction = kOutside;
    DrawFrame();
    EXPECT_TRUE(Near(100, 200, kWhite));
    s->maskInteraction = SpriteRenderer::MaskInteraction::None;
    AddMask({0, 0}, {1, 1});
    DrawFrame();
    EXPECT_TRUE(Near(100, 200, kWhite));  // a sprite that ignores masks ignores them
    EXPECT_TRUE(Near(150, 250, kWhite));
}

TEST_F(Masks, ShapedMaskUsesTheArtsAlpha) {
    // A disc of diameter 2 units (80 pixels) at the origin, drawn off screen and multiplied in.
    const Probe probes[] = {{100, 200, true},  {135, 200, true},  {100, 165, true}, {130, 230, false},
                            {131, 169, false}, {145, 200, false}, {100, 245, false}};
    for (bool inside : {true, false}) {
        SCOPED_TRACE(inside ? "inside" : "outside");
        Engine::Instance().Reset();
        AddMask({0, 0}, {2, 2}, DiscArt());
        AddMasked(inside ? kInside : kOutside);
        DrawFrame();
        for (const Probe& p : probes) EXPECT_TRUE(Near(p.x, p.y, p.lit == inside ? kWhite : kBlack));
        EXPECT_EQ(Renderer2D::Instance().lastFrame().maskRuns, 1);
    }
}

TEST_F(Masks, TurnedRectangleMasksItsOwnShape) {
    // A 2 x 2 square turned 45 degrees: a diamond reaching 1.41 units (57 pixels) from the centre.
    AddMask({0, 0}, {2, 2}, "", 45);
    AddMasked(kInside);
    DrawFrame();
    EXPECT_TRUE(Near(100, 200, kWhite));
    EXPECT_TRUE(Near(150, 200, kWhite));
    EXPECT_TRUE(Near(135, 165, kBlack));  // inside the square's box, outside the diamond
    EXPECT_TRUE(Near(100, 262, kBlack));
}

TEST_F(Masks, ComposedColourAndAlphaBlendOverTheBackground) {
    AddSprite(WhiteSquare(), {0, 0}, {5, 10}, {0, 0, 1, 1}, -1);  // blue behind
    AddMask({0, 0}, {2, 2}, DiscArt());
    AddMasked(kInside, {1, 0, 0, 0.5f});
    DrawFrame();
    EXPECT_TRUE(Near(100, 200, {128, 0, 127, 255}, 4));
    EXPECT_TRUE(Near(145, 245, kBlue, 4));
}

TEST_F(Masks, SeveralMasksAddUp) {
    AddMask({-1, 0}, {1, 1});
    AddMask({1, 0}, {1, 1}, DiscArt());
    AddMasked(kInside);
    DrawFrame();
    EXPECT_TRUE(Near(60, 200, kWhite));
    EXPECT_TRUE(Near(140, 200, kWhite));
    EXPECT_TRUE(Near(100, 200, kBlack));
}

TEST_F(Masks, CustomRangeLimitsTheSpritesAMaskActsOn) {
    SpriteMask* m = AddMask({0, 0}, {1, 1});
    m->isCustomRange = true;
    m->backSortingOrder = 0;
    m->frontSortingOrder = 5;
    SpriteRenderer* s = AddMasked(kInside);
    s->sortingOrder = 3;  // in (0, 5]: masked
    DrawFrame();
    EXPECT_TRUE(Near(100, 200, kWhite));
    EXPECT_TRUE(Near(150, 200, kBlack));
    s->sortingOrder = 0;  // outside the range: no mask acts, so an inside sprite is hidden
    DrawFrame();
    EXPECT_TRUE(Near(100, 200, kBlack));
}

TEST_F(Masks, ComposedMaskLandsRightUnderLogicalScaling) {
    Open(400, 800, 200, 400);
    AddMask({0, 0}, {2, 2}, DiscArt());
    AddMasked(kInside);
    DrawFrame();
    EXPECT_TRUE(Near(200, 400, kWhite));
    EXPECT_TRUE(Near(270, 400, kWhite));  // 35 logical pixels right
    EXPECT_TRUE(Near(290, 400, kBlack));  // 45
    EXPECT_TRUE(Near(260, 340, kBlack));  // 42 diagonally
}

}  // namespace
