// The UI pass on a software renderer: rectangles, order, alpha, fills, sprites and text in real pixels.
#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "UiFixture.h"
#include "platform/core/Assets.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/gui/Image.h"
#include "platform/gui/Text.h"
#include "platform/gui/backend/UIPass.h"
#include "platform/gui/backend/UITexture.h"
#include "platform/render/Renderer2D.h"
#include "platform/render/backend/AssetFile.h"
#include "platform/render/backend/DrawList.h"
#include "platform/render/backend/RenderContext.h"
#include "platform/render/backend/TextureCache.h"

using namespace UiTest;

namespace {

struct Rgb {
    int r, g, b;
};

// A 216 x 384 output showing the 1080 x 1920 logical layout (as a small window would): 0.2 pixels a unit.
class DrawTest : public UiFixture {
  protected:
    static constexpr int kW = 216, kH = 384;

    void SetUp() override {
        UiFixture::SetUp();
        surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr);
        SDL_RenderSetLogicalSize(renderer, 1080, 1920);
        Backend::SetCurrentRenderer(renderer);
        Screen::width = kW;  // the display reports its output pixels
        Screen::height = kH;
        dir = std::filesystem::temp_directory_path() / ("longarm_ui_draw_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "ui");
        Assets::SetRoot(dir.string());
        Backend::SetAssetRoot(LONGARM_ASSETS_DIR);
    }
    void TearDown() override {
        Engine::Instance().Reset();
        Backend::SetCurrentRenderer(nullptr);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        Assets::SetRoot("");
        Backend::SetAssetRoot("");
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        UiFixture::TearDown();
    }

    void Draw() {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        Renderer2D::Instance().DrawFrame();
        SDL_RenderFlush(renderer);
    }
    // The output pixel showing canvas point (x, y) (canvas units, y up).
    Rgb At(float x, float y) const {
        int px = static_cast<int>(x * 0.2f), py = static_cast<int>((1920 - y) * 0.2f);
        Uint32 v = static_cast<const Uint32*>(surface->pixels)[py * (surface->pitch / 4) + px];
        return {int((v >> 16) & 255), int((v >> 8) & 255), int(v & 255)};
    }
    // A white w x h SVG under the test's art folder, as "ui/<name>".
    void WhiteSvg(const char* name, int w, int h) const {
        const std::string size = "width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\"";
        std::ofstream(dir / "ui" / name)
            << "<svg xmlns=\"http://www.w3.org/2000/svg\" " << size << " viewBox=\"0 0 " << w << " " << h
            << "\"><rect " << size << " fill=\"#ffffff\"/></svg>";
    }
    Image* Rect(const char* name, Vector2 centre, Vector2 size, Color c, GameObject* parent = nullptr) {
        auto* img = AddWith<Image>(name, {{0, 0}, {0, 0}, {0.5f, 0.5f}, centre, size}, parent);
        img->color = c;
        return img;
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::filesystem::path dir;
};

::testing::AssertionResult Is(Rgb got, Rgb want, int tolerance = 6) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << got.r << "," << got.g << "," << got.b << ") want ("
                                         << want.r << "," << want.g << "," << want.b << ")";
}

constexpr Rgb kBlack{0, 0, 0}, kRed{255, 0, 0}, kBlue{0, 0, 255}, kGreen{0, 255, 0};

}  // namespace

TEST_F(DrawTest, RectanglesDrawWhereTheLayoutPutsThemLaterOnTop) {
    Rect("red", {540, 960}, {500, 500}, {1, 0, 0, 1});
    Rect("blue", {700, 960}, {200, 200}, {0, 0, 1, 1});
    Draw();
    EXPECT_TRUE(Is(At(400, 960), kRed));
    EXPECT_TRUE(Is(At(700, 960), kBlue));  // drawn after red
    EXPECT_TRUE(Is(At(540, 1300), kBlack));
    EXPECT_TRUE(Is(At(100, 100), kBlack));
    EXPECT_EQ(Backend::LastUiPass().graphicsDrawn, 2);
}

TEST_F(DrawTest, CanvasesDrawBySortingOrder) {
    GameObject* top = GameObject::Create("Overlay");
    top->AddComponent<Canvas>()->sortingOrder = 10;
    top->AddComponent<CanvasScaler>();
    auto* cover = AddWith<Image>("cover", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, top);
    cover->color = {0, 1, 0, 1};
    Rect("red", {540, 960}, {500, 500}, {1, 0, 0, 1});  // on the default canvas, created later
    Draw();
    EXPECT_TRUE(Is(At(540, 960), kGreen));
    canvas->sortingOrder = 20;
    Draw();
    EXPECT_TRUE(Is(At(540, 960), kRed));
}

TEST_F(DrawTest, GroupAlphaBlendsAndZeroHides) {
    GameObject* panel = Add("panel", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    Rect("red", {540, 960}, {500, 500}, {1, 0, 0, 1}, panel);
    auto* group = panel->AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    Draw();
    EXPECT_TRUE(Is(At(540, 960), {128, 0, 0}, 3));
    group->alpha = 0.0f;
    Draw();
    EXPECT_TRUE(Is(At(540, 960), kBlack));
    EXPECT_EQ(Backend::LastUiPass().graphicsDrawn, 0);
}

TEST_F(DrawTest, RadialFillShowsItsShare) {
    Image* img = Rect("clock", {540, 960}, {600, 600}, {1, 0, 0, 1});
    img->type = Image::Type::Filled;
    img->fillMethod = Image::FillMethod::Radial360;
    img->fillOrigin = 0;  // from the bottom, clockwise: the left half first
    img->fillAmount = 0.5f;
    Draw();
    EXPECT_TRUE(Is(At(400, 800), kRed));
    EXPECT_TRUE(Is(At(400, 1100), kRed));
    EXPECT_TRUE(Is(At(700, 800), kBlack));
    EXPECT_TRUE(Is(At(700, 1100), kBlack));
}

TEST_F(DrawTest, SpritesAreTintedByTheImageColour) {
    WhiteSvg("white.svg", 64, 32);
    Image* img = Rect("icon", {540, 960}, {400, 400}, {0, 1, 0, 1});
    img->sprite = "ui/white.svg";
    Draw();
    EXPECT_TRUE(Is(At(540, 960), kGreen));
    // The sprite's own shape: native size, and a fit that keeps it.
    img->SetNativeSize();
    EXPECT_EQ(img->rectTransform().size(), (Vector2{64, 32}));
    img->rectTransform().sizeDelta = {400, 400};
    img->preserveAspect = true;
    Draw();
    EXPECT_TRUE(Is(At(540, 960 + 90), kGreen));
    EXPECT_TRUE(Is(At(540, 960 + 120), kBlack));  // 400 x 200 shown, centred
}

TEST_F(DrawTest, ArtAPixelUnderItsRasterIsCopiedPixelForPixel) {
    // 40 x 20 of one-pixel stripes, drawn 39 x 19 output pixels large: the scale ladder gives it a 40 x 20
    // raster, which a software renderer copies unscaled. Scaled, one stripe would be dropped.
    std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\" viewBox=\"0 0 40 20\">";
    for (int x = 0; x < 40; x += 2)
        svg += "<rect x=\"" + std::to_string(x) + "\" width=\"1\" height=\"20\" fill=\"#fff\"/>";
    std::ofstream(dir / "ui" / "stripes.svg") << svg << "</svg>";
    Image* img = Rect("stripes", {540, 960}, {195, 95}, {1, 1, 1, 1});  // 0.2 pixels a unit
    img->sprite = "ui/stripes.svg";
    Draw();
    const int y = 192;
    for (int x = 90; x < 126; ++x) {
        const Uint32* row = static_cast<const Uint32*>(surface->pixels) + y * (surface->pitch / 4);
        const int here = static_cast<int>(row[x] & 255), next = static_cast<int>(row[x + 1] & 255);
        EXPECT_GT(std::abs(here - next), 200) << "columns " << x << " and " << x + 1;
    }
}

TEST_F(DrawTest, TextLeavesInkInsideItsRectangle) {
    auto* text = AddWith<Text>("level", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 200}});
    text->text = "Cấp độ 12";
    text->fontSize = 120;
    text->color = {1, 1, 0, 1};
    Draw();
    int inked = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            Uint32 v = static_cast<const Uint32*>(surface->pixels)[y * (surface->pitch / 4) + x];
            if ((v & 0xFFFFFF) == 0) continue;
            ++inked;
            float cx = x / 0.2f, cy = 1920 - y / 0.2f;  // back to canvas units
            EXPECT_TRUE(cx >= 140 - 5 && cx <= 940 + 5 && cy >= 860 - 5 && cy <= 1060 + 5) << x << "," << y;
            EXPECT_EQ(v & 0xFF, 0u);  // yellow has no blue
        }
    EXPECT_GT(inked, 100);
    // Rendered at the output's pixel size (0.2 px a unit), not at the layout's.
    EXPECT_NEAR(text->texture()->surface->h, text->renderedSize().y * 0.2f, 1.0f);
}

TEST_F(DrawTest, RendererChangeFreesTextTexturesBeforeTheRendererGoes) {
    auto* text = AddWith<Text>("t", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 200}});
    text->text = "설정";
    Draw();
    Backend::SetCurrentRenderer(nullptr);
    SDL_DestroyRenderer(renderer);
    renderer = SDL_CreateSoftwareRenderer(surface);
    SDL_RenderSetLogicalSize(renderer, 1080, 1920);
    Backend::SetCurrentRenderer(renderer);
    Draw();  // the text makes a texture on the new renderer from its kept pixels
    EXPECT_EQ(Backend::LastUiPass().graphicsDrawn, 1);
    EXPECT_EQ(text->renderCount(), 1);
}

TEST_F(DrawTest, AnOpaqueFullScreenBackdropHidesWhatIsBelowIt) {
    // Under an opaque full-screen image neither the graphics below it nor the world pass are drawn; what is
    // above it still is. Seen through (tinted with alpha, or art with holes), nothing is skipped.
    WhiteSvg("solid.svg", 54, 96);
    std::ofstream(dir / "ui" / "holed.svg")
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"54\" height=\"96\" viewBox=\"0 0 54 96\">"
           "<path d=\"M0 0H54V96H0Z M20 40H34V56H20Z\" fill=\"#ffffff\" fill-rule=\"evenodd\"/></svg>";
    int worldDraws = 0;
    const int pass =
        Renderer2D::Instance().AddPass([&](Backend::DrawList&) { ++worldDraws; }, Renderer2D::kWorldPass + 1);
    Rect("below", {540, 960}, {300, 300}, {1, 0, 0, 1});
    Image* backdrop = Rect("backdrop", {540, 960}, {1080, 1920}, {1, 1, 1, 1});
    Rect("above", {540, 300}, {200, 200}, {0, 0, 1, 1});
    struct Case {
        const char* sprite;
        float alpha;
        bool hides;
        Rgb centre;
    } cases[] = {
        {"ui/solid.svg", 1.0f, true, {255, 255, 255}},
        {"ui/solid.svg", 0.5f, false, {255, 128, 128}},  // red seen through
        {"ui/holed.svg", 1.0f, false, {255, 0, 0}},      // red through the hole
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprite + std::string(" alpha ") + std::to_string(c.alpha));
        backdrop->sprite = c.sprite;
        backdrop->color = {1, 1, 1, c.alpha};
        const int before = worldDraws;
        Draw();
        EXPECT_EQ(Renderer2D::Instance().lastFrame().itemsHidden, c.hides ? 1 : 0);
        EXPECT_EQ(worldDraws - before, c.hides ? 0 : 1);
        EXPECT_TRUE(Is(At(540, 960), c.centre, 12));
        EXPECT_TRUE(Is(At(540, 300), kBlue));
    }
    Renderer2D::Instance().RemovePass(pass);
}

TEST_F(DrawTest, AFrameGoesUndrawnOnlyWhileItWouldDrawWhatTheScreenShows) {
    WhiteSvg("solid.svg", 54, 96);
    Image* backdrop = Rect("backdrop", {540, 960}, {1080, 1920}, {1, 1, 1, 1});
    backdrop->sprite = "ui/solid.svg";
    Image* box = Rect("box", {540, 300}, {200, 200}, {0, 0, 1, 1});
    auto* text = AddWith<Text>("label", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 400}, {800, 200}});
    text->text = "LEVEL 12";
    Renderer2D& frames = Renderer2D::Instance();
    // One engine frame, then whether it may go undrawn; drawn when it may not.
    auto unchanged = [&] {
        Engine::Instance().Frame(1.0 / 60);
        const bool same = frames.FrameUnchanged();
        if (!same) Draw();
        return same;
    };
    EXPECT_FALSE(unchanged()) << "nothing was drawn yet";
    EXPECT_TRUE(unchanged());
    EXPECT_TRUE(unchanged());
    std::string error;
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"/>";
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"a colour",
         [&] {
             box->color = {1, 0, 0, 1};
         }},
        {"a position",
         [&] {
             box->gameObject().GetComponent<RectTransform>()->SetAnchoredPosition({540, 320});
         }},
        {"a text of the same size", [&] { text->text = "LEVEL 21"; }},
        {"an image added at run time", [&] { ASSERT_TRUE(frames.AddImage("ui/extra.svg", svg, error)); }},
        {"the window exposed", [&] { frames.ForgetDrawnFrame(); }},
        {"a graphic hidden", [&] { box->gameObject().SetActive(false); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        change();
        EXPECT_FALSE(unchanged());
        EXPECT_TRUE(unchanged());
    }
    EXPECT_TRUE(Is(At(540, 320), {255, 255, 255})) << "the hidden box is gone from the screen";

    // The world below a backdrop seen through is part of the frame: it goes undrawn too while it stays.
    backdrop->color = {1, 1, 1, 0.5f};
    EXPECT_FALSE(unchanged());
    EXPECT_TRUE(unchanged());
    backdrop->color = {1, 1, 1, 1};
    EXPECT_FALSE(unchanged());
    EXPECT_TRUE(unchanged());
    // A pass above, once it draws something new.
    SDL_Color fill{255, 0, 0, 255};
    const int pass = frames.AddPass(
        [&](Backend::DrawList& list) {
            list.Fill(SDL_FRect{0, 0, 8, 8}, fill);
        },
        Renderer2D::kUiPass + 1);
    EXPECT_FALSE(unchanged());
    EXPECT_TRUE(unchanged());
    fill = SDL_Color{0, 255, 0, 255};
    EXPECT_FALSE(unchanged());
    EXPECT_TRUE(unchanged());
    frames.RemovePass(pass);
    EXPECT_FALSE(unchanged());
    EXPECT_TRUE(unchanged());
}

TEST_F(DrawTest, ATextShowsItsColourAndAlphaAndANewColourAtOnce) {
    // In software a text of one colour is copied from pixels tinted beforehand: the tint must follow the
    // colour, alpha included, from frame to frame.
    auto* text = AddWith<Text>("label", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 200}});
    text->text = "MMMM";
    text->fontSize = 160;
    auto strongest = [&] {
        Rgb best{0, 0, 0};
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const Uint32 v = static_cast<const Uint32*>(surface->pixels)[y * (surface->pitch / 4) + x];
                const Rgb c{int((v >> 16) & 255), int((v >> 8) & 255), int(v & 255)};
                if (c.r + c.g + c.b > best.r + best.g + best.b) best = c;
            }
        return best;
    };
    const struct {
        Color colour;
        Rgb seen;
    } cases[] = {
        {{1, 0.5f, 0, 0.6f}, {153, 77, 0}},  // over black
        {{0, 1, 1, 1}, {0, 255, 255}},
        {{0, 1, 1, 0.25f}, {0, 64, 64}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.colour.r) + " " + std::to_string(c.colour.g) + " " +
                     std::to_string(c.colour.b) + " " + std::to_string(c.colour.a));
        text->color = c.colour;
        Draw();
        EXPECT_TRUE(Is(strongest(), c.seen, 3));
    }
}
