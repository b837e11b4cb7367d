// Where sprites land for a camera, their order, tiling, rotation, culling and the missing-art fallback.
#include <cmath>

#include "RenderFixture.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/backend/DrawList.h"

using namespace Platform;
using namespace RenderTest;

namespace {

struct PlacementCase {
    const char* name;
    Vector2 cameraCentre;
    float orthographicSize;
    Vector2 position;
    Vector2 size;
    // Expected screen rectangle [x0, x1) x [y0, y1) in pixels.
    int x0, y0, x1, y1;
};

void PrintTo(const PlacementCase& c, std::ostream* os) {
    *os << c.name;
}

class SpritePlacement : public RenderFixture, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(SpritePlacement, LandsOnTheExpectedPixels) {
    const PlacementCase& c = GetParam();
    Renderer2D::Instance().SetFallbackView({c.cameraCentre, c.orthographicSize});
    AddSprite(WhiteSquare(), c.position, c.size, {1, 0, 0, 1});
    DrawFrame();
    // Inside, one pixel in from each edge, and just outside each edge.
    EXPECT_TRUE(Near(c.x0 + 1, c.y0 + 1, kRed));
    EXPECT_TRUE(Near(c.x1 - 2, c.y1 - 2, kRed));
    EXPECT_TRUE(Near((c.x0 + c.x1) / 2, (c.y0 + c.y1) / 2, kRed));
    EXPECT_TRUE(Near(c.x0 - 2, (c.y0 + c.y1) / 2, kBlack));
    EXPECT_TRUE(Near(c.x1 + 1, (c.y0 + c.y1) / 2, kBlack));
    EXPECT_TRUE(Near((c.x0 + c.x1) / 2, c.y0 - 2, kBlack));
    EXPECT_TRUE(Near((c.x0 + c.x1) / 2, c.y1 + 1, kBlack));
    EXPECT_EQ(Renderer2D::Instance().lastFrame().spritesDrawn, 1);
}

// 200x400 pixels: orthographic size 5 gives 40 pixels per unit, 10 gives 20.
INSTANTIATE_TEST_SUITE_P(
    Cameras, SpritePlacement,
    ::testing::Values(PlacementCase{"origin", {0, 0}, 5, {0, 0}, {1, 1}, 80, 180, 120, 220},
                      PlacementCase{"offset", {0, 0}, 5, {1, 2}, {1, 1}, 120, 100, 160, 140},
                      PlacementCase{"cameraMoved", {1, 2}, 5, {1, 2}, {1, 1}, 80, 180, 120, 220},
                      PlacementCase{"zoomedOut", {0, 0}, 10, {-2, -3}, {2, 1}, 40, 250, 80, 270},
                      PlacementCase{"wide", {0, 0}, 5, {0, -1}, {3, 0.5f}, 40, 230, 160, 250}),
    [](const auto& info) { return info.param.name; });

TEST_F(RenderFixture, TheMainCameraGivesTheViewAndClearsToItsBackground) {
    auto* camObject = GameObject::Create("Main Camera");
    camObject->transform().SetPosition({1, 2, -10});
    auto* camera = camObject->AddComponent<Camera>();
    camera->orthographicSize = 10;  // 20 pixels per unit
    camera->backgroundColor = {0, 0, 1, 1};
    AddSprite(WhiteSquare(), {1, 2}, {1, 1}, {1, 0, 0, 1});
    DrawFrame();
    EXPECT_TRUE(Near(100, 200, kRed));
    EXPECT_TRUE(Near(108, 208, kRed));
    EXPECT_TRUE(Near(112, 200, kBlue));  // 10 pixels from the centre is outside the 20-pixel square
    EXPECT_TRUE(Near(5, 5, kBlue));
}

TEST_F(RenderFixture, ScaleAndPivotPlaceTheRectangle) {
    SpriteRenderer* s = AddSprite(WhiteSquare(), {0, 0}, {1, 1}, {0, 1, 0, 1});
    s->transform().SetLocalScale({2, 1, 1});
    s->pivot = {0, 0};  // the object's position is the bottom-left corner
    DrawFrame();
    // 2 x 1 units from (0,0) up and right: x 100..180, y 160..200.
    EXPECT_TRUE(Near(101, 198, kGreen));
    EXPECT_TRUE(Near(178, 162, kGreen));
    EXPECT_TRUE(Near(98, 190, kBlack));
    EXPECT_TRUE(Near(182, 190, kBlack));
    EXPECT_TRUE(Near(140, 202, kBlack));
}

TEST_F(RenderFixture, HigherSortingOrderDrawsOnTopAndTiesFollowCreation) {
    std::string white = WhiteSquare();
    AddSprite(white, {-1, 0}, {1, 1}, {1, 0, 0, 1}, 5);  // red above the blue made after it
    AddSprite(white, {-1, 0}, {1, 1}, {0, 0, 1, 1}, 2);
    AddSprite(white, {1, 0}, {1, 1}, {1, 0, 0, 1}, 3);  // equal orders: the later one (green) on top
    AddSprite(white, {1, 0}, {1, 1}, {0, 1, 0, 1}, 3);
    DrawFrame();
    EXPECT_TRUE(Near(60, 200, kRed));
    EXPECT_TRUE(Near(140, 200, kGreen));
}

TEST_F(RenderFixture, ColourAndAlphaTintTheArt) {
    SpriteRenderer* s = AddSprite(WhiteSquare(), {0, 0}, {1, 1}, {0, 0, 1, 0.5f});
    (void)s;
    DrawFrame();
    EXPECT_TRUE(Near(100, 200, {0, 0, 128, 255}, 3));
}

TEST_F(RenderFixture, InactiveDisabledAndEmptySpritesDrawNothing) {
    std::string white = WhiteSquare();
    SpriteRenderer* a = AddSprite(white, {-1, 0}, {1, 1}, {1, 1, 1, 1});
    SpriteRenderer* b = AddSprite(white, {1, 0}, {1, 1}, {1, 1, 1, 1});
    SpriteRenderer* c = AddSprite("", {0, 2}, {1, 1}, {1, 1, 1, 1});
    a->gameObject().SetActive(false);
    b->SetEnabled(false);
    (void)c;
    DrawFrame();
    EXPECT_TRUE(Near(60, 200, kBlack));
    EXPECT_TRUE(Near(140, 200, kBlack));
    EXPECT_TRUE(Near(100, 120, kBlack));
    EXPECT_EQ(Renderer2D::Instance().lastFrame().spritesDrawn, 0);

    a->gameObject().SetActive(true);
    GameObject::Destroy(&b->gameObject());
    Engine::Instance().Frame(0.016);
    DrawFrame();
    EXPECT_TRUE(Near(60, 200, kWhite));
    EXPECT_EQ(Renderer2D::Instance().lastFrame().spritesDrawn, 1);
}

TEST_F(RenderFixture, OffScreenSpritesAreCulled) {
    std::string white = WhiteSquare();
    AddSprite(white, {0, 0}, {1, 1}, {1, 1, 1, 1});
    AddSprite(white, {10, 0}, {1, 1}, {1, 1, 1, 1});    // right of the screen (x 2.5 is the edge)
    AddSprite(white, {0, -8}, {1, 1}, {1, 1, 1, 1});    // below it
    AddSprite(white, {2.9f, 0}, {1, 1}, {1, 1, 1, 1});  // overlaps the right edge: drawn
    DrawFrame();
    EXPECT_EQ(Renderer2D::Instance().lastFrame().spritesDrawn, 2);
    EXPECT_EQ(Renderer2D::Instance().lastFrame().spritesCulled, 2);
    EXPECT_TRUE(Near(199, 200, kWhite));
}

// HalfTile at 10 pixels per unit is one unit wide: 40 screen pixels, the left 20 white.
using Tiling = RenderFixture;

TEST_F(Tiling, RepeatsAtNaturalSizeFromTheLeftAndClipsTheLastTile) {
    std::string tile = HalfTile();
    SpriteRenderer* s = AddSprite(tile, {0, 0}, {2.5f, 1}, {1, 1, 1, 1});
    s->drawMode = SpriteRenderer::DrawMode::Tiled;
    s->pixelsPerUnit = 10;
    DrawFrame();
    // 2.5 units = 100 pixels from x 50; tiles are 40 pixels: white 50-70, 90-110, 130-150 (the clipped last).
    struct Probe {
        int x;
        Rgba want;
    } probes[] = {{52, kWhite},  {68, kWhite},  {72, kBlack},  {88, kBlack},  {92, kWhite}, {108, kWhite},
                  {112, kBlack}, {128, kBlack}, {132, kWhite}, {148, kWhite}, {152, kBlack}};
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.x);
        EXPECT_TRUE(Near(p.x, 200, p.want, 40));
    }
}

TEST_F(Tiling, SimpleModeStretchesTheSameArt) {
    std::string tile = HalfTile();
    AddSprite(tile, {0, 0}, {2.5f, 1}, {1, 1, 1, 1});
    DrawFrame();
    EXPECT_TRUE(Near(95, 200, kWhite, 40));  // the white half covers 50..100
    EXPECT_TRUE(Near(105, 200, kBlack, 40));
    EXPECT_TRUE(Near(132, 200, kBlack, 40));
}

TEST_F(Tiling, RotatedTiledStripFollowsItsAngle) {
    std::string tile = HalfTile();
    SpriteRenderer* s = AddSprite(tile, {0, 0}, {2.5f, 0.5f}, {1, 1, 1, 1});
    s->drawMode = SpriteRenderer::DrawMode::Tiled;
    s->pixelsPerUnit = 10;
    s->transform().SetRotation(90);  // the strip now runs upwards; its left end is at the bottom
    DrawFrame();
    // Along y from the bottom end at 250: white 250-230, gap 230-210, white 210-190, ...
    EXPECT_TRUE(Near(100, 245, kWhite, 40));
    EXPECT_TRUE(Near(100, 220, kBlack, 40));
    EXPECT_TRUE(Near(100, 200, kWhite, 40));
    EXPECT_TRUE(Near(100, 145, kBlack, 40));  // beyond the top end (150)
}

TEST_F(RenderFixture, RotatedSpriteCornersTurnAboutTheCentre) {
    // A 2 x 0.5 unit bar turned 30 degrees counter-clockwise: its right end rises.
    SpriteRenderer* s = AddSprite(WhiteSquare(), {0, 0}, {2, 0.5f}, {1, 1, 1, 1});
    s->transform().SetRotation(30);
    DrawFrame();
    const float c = std::cos(30.0f * 3.14159265f / 180.0f), sn = std::sin(30.0f * 3.14159265f / 180.0f);
    // Points 0.9 units along the bar from the centre, on both sides; y up in the world is y down on screen.
    auto at = [&](float along, float across) {
        float wx = along * c - across * sn, wy = along * sn + across * c;
        return std::pair<int, int>{static_cast<int>(std::lround(100 + wx * 40)),
                                   static_cast<int>(std::lround(200 - wy * 40))};
    };
    for (auto [along, across, inside] :
         {std::tuple{0.9f, 0.15f, true}, std::tuple{-0.9f, -0.15f, true}, std::tuple{0.9f, -0.15f, true},
          std::tuple{0.9f, 0.45f, false}, std::tuple{1.15f, 0.0f, false}, std::tuple{-0.9f, 0.45f, false}}) {
        auto [x, y] = at(along, across);
        SCOPED_TRACE(::testing::Message() << "along " << along << " across " << across);
        EXPECT_TRUE(Near(x, y, inside ? kWhite : kBlack, 40));
    }
}

TEST_F(RenderFixture, FlipMirrorsTheArt) {
    std::string tile = HalfTile();
    SpriteRenderer* s = AddSprite(tile, {0, 0}, {1, 1}, {1, 1, 1, 1});
    DrawFrame();
    EXPECT_TRUE(Near(85, 200, kWhite, 40));
    EXPECT_TRUE(Near(115, 200, kBlack, 40));
    s->flipX = true;
    DrawFrame();
    EXPECT_TRUE(Near(85, 200, kBlack, 40));
    EXPECT_TRUE(Near(115, 200, kWhite, 40));
    s->flipX = false;
    s->transform().SetLocalScale({-1, 1, 1});  // a negative scale mirrors too
    DrawFrame();
    EXPECT_TRUE(Near(115, 200, kWhite, 40));
}

struct LogCounter {
    int warnings = 0;
    std::string last;
    static void Sink(Log::Level level, std::string_view line, void* user) {
        auto* self = static_cast<LogCounter*>(user);
        if (level >= Log::Level::Warn) {
            ++self->warnings;
            self->last = std::string(line);
        }
    }
};

TEST_F(RenderFixture, MissingOrBrokenArtDrawsTheCheckerAndLogsOnce) {
    LogCounter log;
    Log::SetSink(&LogCounter::Sink, &log);
    WriteAsset("sprites/broken.svg", "this is not an svg");
    AddSprite("sprites/nothere.svg", {-1, 0}, {1, 1}, {1, 1, 1, 1});
    AddSprite("sprites/broken.svg", {1, 0}, {1, 1}, {1, 1, 1, 1});
    AddSprite("../outside.png", {0, 2}, {1, 1}, {1, 1, 1, 1});
    for (int i = 0; i < 3; ++i) DrawFrame();
    EXPECT_EQ(log.warnings, 3);  // one line per file, not per frame
    // The checker alternates magenta and dark squares inside each sprite's rectangle.
    for (auto [x0, y0] : {std::pair{40, 180}, std::pair{120, 180}, std::pair{80, 100}}) {
        int magenta = 0, dark = 0;
        for (int y = y0 + 1; y < y0 + 39; y += 2)
            for (int x = x0 + 1; x < x0 + 39; x += 2) {
                Rgba p = Pixel(x, y);
                if (p.r > 200 && p.g < 40 && p.b > 200) ++magenta;
                if (p.r < 60 && p.g < 20 && p.b < 60) ++dark;
            }
        EXPECT_GT(magenta, 80) << x0 << "," << y0;
        EXPECT_GT(dark, 80) << x0 << "," << y0;
    }
}

TEST_F(RenderFixture, PassesAreDrawnByOrderAndBuiltFromTheTopDown) {
    // Passes append to the frame's list from the highest order down and are drawn in order; with no camera
    // clearing the world's view nothing hides the pass below the world.
    std::vector<int> built;
    AddSprite(WhiteSquare(), {0, 0}, {1, 1}, {1, 1, 1, 1});
    auto fill = [](Backend::DrawList& list, SDL_Color c) { list.Fill(SDL_FRect{90, 190, 20, 20}, c); };
    int ui = Renderer2D::Instance().AddPass(
        [&](Backend::DrawList& list) {
            built.push_back(Renderer2D::kUiPass);
            fill(list, SDL_Color{0, 0, 255, 255});
        },
        Renderer2D::kUiPass);
    int early = Renderer2D::Instance().AddPass(
        [&](Backend::DrawList& list) {
            built.push_back(-10);
            fill(list, SDL_Color{255, 0, 0, 255});
        },
        -10);
    DrawFrame();
    EXPECT_EQ(built, (std::vector<int>{Renderer2D::kUiPass, -10}));
    EXPECT_TRUE(Near(100, 200, kBlue));  // the UI over the sprite over the early pass
    EXPECT_TRUE(Near(92, 192, kBlue));
    Renderer2D::Instance().RemovePass(ui);
    DrawFrame();
    EXPECT_TRUE(Near(100, 200, kWhite));  // the sprite over the early pass
    Renderer2D::Instance().RemovePass(early);
    DrawFrame();
    EXPECT_TRUE(Near(100, 200, kWhite));
    EXPECT_EQ(built.size(), 3u);
}

}  // namespace

namespace {

// 30x10 art: a red left cap, a green middle and a blue right cap, 10 pixels each; 10 pixels per unit.
class Slicing : public RenderFixture {
  protected:
    SpriteRenderer* AddCapped(Vector2 size, float rotation = 0) {
        WriteAsset("sprites/capped.svg", Svg(30, 10,
                                             "<rect width=\"10\" height=\"10\" fill=\"#ff0000\"/>"
                                             "<rect x=\"10\" width=\"10\" height=\"10\" fill=\"#00ff00\"/>"
                                             "<rect x=\"20\" width=\"10\" height=\"10\" fill=\"#0000ff\"/>"));
        SpriteRenderer* s = AddSprite("sprites/capped.svg", {0, 0}, size, {1, 1, 1, 1});
        s->drawMode = SpriteRenderer::DrawMode::Sliced;
        s->pixelsPerUnit = 10;
        s->sliceLeftBottom = {10, 0};
        s->sliceRightTop = {10, 0};
        s->transform().SetRotation(rotation);
        return s;
    }
};

TEST_F(Slicing, BordersKeepTheirSizeAndTheMiddleStretches) {
    AddCapped({4, 1});  // 160 pixels from x 20: caps of 40 pixels, a middle of 80
    DrawFrame();
    struct Probe {
        int x;
        Rgba want;
    } probes[] = {{22, kRed},   {58, kRed},   {62, kGreen}, {138, kGreen},
                  {142, kBlue}, {178, kBlue}, {182, kBlack}};
    for (const Probe& p : probes) EXPECT_TRUE(Near(p.x, 200, p.want, 40)) << p.x;
}

TEST_F(Slicing, BordersShrinkWhenTheSpriteIsSmaller) {
    AddCapped({1, 1});  // 40 pixels from x 80: the caps share them, no middle
    DrawFrame();
    EXPECT_TRUE(Near(85, 200, kRed, 40));
    EXPECT_TRUE(Near(115, 200, kBlue, 40));
}

TEST_F(Slicing, PiecesTurnWithTheSprite) {
    AddCapped({4, 1}, 90);  // now upright: the left cap at the bottom
    DrawFrame();
    EXPECT_TRUE(Near(100, 275, kRed, 40));
    EXPECT_TRUE(Near(100, 200, kGreen, 40));
    EXPECT_TRUE(Near(100, 125, kBlue, 40));
    EXPECT_TRUE(Near(100, 285, kBlack, 40));
}

}  // namespace

TEST_F(RenderFixture, AWorldAtRestGoesUndrawnUntilASpriteMoves) {
    SpriteRenderer* s = AddSprite(WhiteSquare(), {0, 0}, {1, 1}, {1, 1, 1, 1});
    Renderer2D& frames = Renderer2D::Instance();
    auto unchanged = [&] {
        Engine::Instance().Frame(0.016);
        const bool same = frames.FrameUnchanged();
        if (!same) DrawFrame();
        return same;
    };
    EXPECT_FALSE(unchanged());
    EXPECT_TRUE(unchanged());
    EXPECT_GT(frames.lastFrame().textureBytes, 0u) << "an undrawn frame still tells the textures held";
    s->transform().SetLocalPosition({0.5f, 0, 0});
    EXPECT_FALSE(unchanged());
    EXPECT_TRUE(unchanged());
    EXPECT_TRUE(Near(120, 200, kWhite));  // moved half a unit (20 pixels) right
    s->color = {1, 0, 0, 1};
    EXPECT_FALSE(unchanged());
    EXPECT_TRUE(unchanged());
}

TEST_F(RenderFixture, ArtPastTheLayoutsEdgeStaysOutOfTheLetterboxBars) {
    // A 200x400 output showing a 200x200 layout: bars of 100 pixels above and below. A sprite much larger
    // than the layout is cut to it.
    Open(200, 400, 200, 200);
    AddSprite(WhiteSquare(), {0, 0}, {20, 20}, {1, 1, 1, 1});
    DrawFrame();
    EXPECT_TRUE(Near(100, 200, kWhite));
    EXPECT_TRUE(Near(100, 101, kWhite));
    EXPECT_TRUE(Near(100, 298, kWhite));
    EXPECT_TRUE(Near(100, 50, {0, 0, 0, 255})) << "the upper bar";
    EXPECT_TRUE(Near(100, 98, {0, 0, 0, 255}));
    EXPECT_TRUE(Near(100, 350, {0, 0, 0, 255})) << "the lower bar";
}
