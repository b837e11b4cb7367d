// The headless display: software canvas, logical letterboxing, exact fills and screenshots.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/anim/SkeletalUiAnimation.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/CanvasScaler.h"
#include "platform/gui/Image.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/Text.h"
#include "platform/gui/backend/UITexture.h"
#include "platform/render/Display.h"
#include "platform/render/Renderer2D.h"
#include "platform/render/backend/AssetFile.h"
#include "platform/render/backend/RenderContext.h"
#include "platform/render/backend/SdlAccess.h"
#include "platform/render/backend/TextureCache.h"

namespace fs = std::filesystem;
using Platform::Color;
using Platform::Display;
using Platform::DisplaySettings;

namespace {

DisplaySettings Headless(int w = 540, int h = 960, bool fitShape = true) {
    DisplaySettings s;
    s.headless = true;
    s.windowWidth = w;
    s.windowHeight = h;
    s.fitWindowShape = fitShape;
    return s;
}

// The frame drawn so far, as RGBA bytes of the whole output.
std::vector<Uint8> ReadBack(Display& d) {
    SDL_Renderer* r = Platform::Backend::DisplayAccess::Renderer(d);
    Platform::PixelSize out = d.OutputSize();
    std::vector<Uint8> px(static_cast<size_t>(out.width) * out.height * 4);
    SDL_RenderSetLogicalSize(r, 0, 0);
    EXPECT_EQ(SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), out.width * 4), 0);
    SDL_RenderSetLogicalSize(r, d.LogicalSize().width, d.LogicalSize().height);
    return px;
}

// A rectangle of the layout (logical units) in one colour, straight through the display's renderer.
void Fill(Display& d, SDL_FRect r, SDL_Color c) {
    SDL_Renderer* renderer = Platform::Backend::DisplayAccess::Renderer(d);
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(renderer, &r);
}

// A raster cache folder of the test's own (with an "art" folder for the test's files), and the asset roots at
// `assets` (that folder when empty), while it lives; the cache and roots are put back, the folder removed.
class RasterCacheFolder {
  public:
    explicit RasterCacheFolder(const std::string& name, const std::string& assets = {})
        : dir(fs::temp_directory_path() / (name + "_" + std::to_string(::getpid()))) {
        fs::create_directories(dir / "art");
        const std::string root = assets.empty() ? dir.string() : assets;
        Platform::Assets::SetRoot(root);
        Platform::Backend::SetAssetRoot(root);
        Platform::Renderer2D::Instance().SetRasterCache((dir / "rasters").string());
    }
    RasterCacheFolder(const RasterCacheFolder&) = delete;
    RasterCacheFolder& operator=(const RasterCacheFolder&) = delete;
    ~RasterCacheFolder() {
        Platform::Renderer2D::Instance().SetRasterCache("");
        Platform::Assets::SetRoot("");
        Platform::Backend::SetAssetRoot("");
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    const fs::path dir;
};

// Draws the scene twice with every texture dropped before: first its art is rasterised (and kept in the
// raster cache), then read back from the cache. The two pictures must agree, and the second frame must have
// rasterised nothing. Returns the second picture.
std::vector<Uint8> CachedAsRasterisedDrew(Display& d, const std::string& what) {
    Platform::Renderer2D& frames = Platform::Renderer2D::Instance();
    auto draw = [&] {
        Platform::Engine::Instance().Frame(1.0 / 60);
        d.Clear({0, 0, 0, 1}, frames.ScreenCovered());
        frames.DrawFrame();
        return ReadBack(d);
    };
    frames.ReleaseTextures();
    const std::vector<Uint8> rasterised = draw();
    frames.ReleaseTextures();
    const long long before = Platform::Backend::Textures().rasterisations();
    const std::vector<Uint8> cached = draw();
    EXPECT_EQ(Platform::Backend::Textures().rasterisations(), before) << what << " was rasterised again";
    EXPECT_GT(Platform::Backend::Textures().bytes(), 0u);
    EXPECT_TRUE(cached == rasterised) << what << " from the raster cache differs from its fresh raster";
    return cached;
}

TEST(Display, HeadlessIsASoftwareCanvasWithThePortraitLayout) {
    Display d;
    std::string error;
    ASSERT_TRUE(d.Open(Headless(), error)) << error;
    EXPECT_TRUE(d.IsOpen());
    EXPECT_TRUE(d.Headless());
    EXPECT_EQ(d.RendererName(), "software");
    EXPECT_EQ(d.OutputSize(), (Platform::PixelSize{540, 960}));
    EXPECT_EQ(d.LogicalSize(), (Platform::PixelSize{1080, 1920}));
    EXPECT_FLOAT_EQ(d.Scale(), 0.5f);
    EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "dummy");
    d.ToggleFullscreen();  // no effect headless
    EXPECT_FALSE(d.Fullscreen());
    d.Close();
    d.Close();
    EXPECT_FALSE(d.IsOpen());
    EXPECT_EQ(d.OutputSize(), (Platform::PixelSize{0, 0}));
}

TEST(Display, HeadlessIgnoresTheVideoDriverInTheEnvironment) {
    const char* old = std::getenv("SDL_VIDEODRIVER");
    std::string saved = old ? old : "";
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    Display d;
    std::string error;
    bool opened = d.Open(Headless(), error);
    if (old)
        ::setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        ::unsetenv("SDL_VIDEODRIVER");
    ASSERT_TRUE(opened) << error;
    EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "dummy");
}

TEST(Display, WiderWindowLetterboxesWithBlackBars) {
    Display d;
    std::string error;
    ASSERT_TRUE(d.Open(Headless(600, 960, false), error)) << error;
    d.Clear({1, 0, 0, 1});
    std::vector<Uint8> px = ReadBack(d);
    auto red = [&](int x, int y) { return px[(static_cast<size_t>(y) * 600 + x) * 4]; };
    EXPECT_EQ(red(10, 480), 0);
    EXPECT_EQ(red(300, 480), 255);
    EXPECT_EQ(red(589, 480), 0);
    EXPECT_EQ(red(31, 0), 255);
}

TEST(Display, ScreenshotIsAPngOfTheWholeOutput) {
    fs::path dir = fs::temp_directory_path() / ("longarm-display-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    Display d;
    std::string error;
    ASSERT_TRUE(d.Open(Headless(600, 960, false), error)) << error;
    d.Clear({0, 0, 1, 1});
    Fill(d, {0, 0, 540, 960}, {0, 255, 0, 255});  // top-left quarter of the layout
    ASSERT_TRUE(d.SaveScreenshot((dir / "s.png").string(), error)) << error;
    SDL_Surface* loaded = IMG_Load((dir / "s.png").c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 600);
    EXPECT_EQ(s->h, 960);
    auto at = [&](int x, int y) {
        const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
        return SDL_Color{p[0], p[1], p[2], 255};
    };
    EXPECT_EQ(at(5, 5).b + at(5, 5).g + at(5, 5).r, 0);  // bar
    EXPECT_EQ(at(100, 100).g, 255);                      // the green quarter
    EXPECT_EQ(at(400, 700).b, 255);                      // the blue rest
    SDL_FreeSurface(s);

    // Drawing still works at the logical size after a screenshot.
    d.Clear({0, 0, 0, 1});
    Fill(d, {540, 960, 540, 960}, {255, 255, 255, 255});
    std::vector<Uint8> px = ReadBack(d);
    EXPECT_EQ(px[(static_cast<size_t>(700) * 600 + 400) * 4], 255);
    EXPECT_EQ(px[(static_cast<size_t>(100) * 600 + 100) * 4], 0);

    EXPECT_FALSE(d.SaveScreenshot((dir / "missing/s.png").string(), error));
    EXPECT_NE(error.find("missing/s.png"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(dir / "missing"));
    d.Close();
    EXPECT_FALSE(d.SaveScreenshot((dir / "t.png").string(), error));
    fs::remove_all(dir);
}

TEST(Display, RejectsSizesBelowOne) {
    Display d;
    std::string error;
    DisplaySettings s = Headless(0, 960);
    EXPECT_FALSE(d.Open(s, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(d.IsOpen());
}

}  // namespace

// The layout follows the window's shape like a phone of that shape, within 3:4 .. 9:21; cameras and
// Platform::Screen measure in the same logical units as the pointer.
TEST(DisplayShape, LogicalHeightFollowsTheWindowWithinTheLayoutShapes) {
    struct Case {
        int w, h;
        int logicalHeight;
    } cases[] = {
        {540, 960, 1920},    // 9:16
        {540, 1200, 2400},   // 9:20 phone
        {720, 1800, 2520},   // narrower than 9:21: clamped, bars above and below
        {768, 1024, 1440},   // 3:4 tablet
        {1920, 1080, 1440},  // landscape desktop: clamped to 3:4, bars at the sides
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Display d;
        std::string error;
        ASSERT_TRUE(d.Open(Headless(c.w, c.h), error)) << error;
        EXPECT_EQ(d.LogicalSize().width, 1080);
        EXPECT_EQ(d.LogicalSize().height, c.logicalHeight);
        EXPECT_EQ(Platform::Screen::width, 1080);
        EXPECT_EQ(Platform::Screen::height, c.logicalHeight);
        d.Close();
    }
}

// Art the raster cache holds at its drawn size (a full-screen opaque backdrop, a see-through badge over it)
// shows exactly what its fresh raster showed, also with letterbox bars.
TEST(Display, CachedArtShowsWhatItsFreshRasterShowed) {
    namespace P = Platform;
    const RasterCacheFolder folder("longarm_backdrop");
    const fs::path& dir = folder.dir;
    // Four blocks of colour, made for the 1080 x 1920 layout (a 540 x 960 output takes it at half size, pixel
    // for pixel): a copy a row or a column off shows.
    std::ofstream(dir / "art" / "bands.svg")
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1080\" height=\"1920\" viewBox=\"0 0 108 192\">"
           "<rect width=\"54\" height=\"96\" fill=\"#ff0000\"/><rect x=\"54\" width=\"54\" height=\"96\" "
           "fill=\"#00ff00\"/><rect y=\"96\" width=\"54\" height=\"96\" fill=\"#0000ff\"/>"
           "<rect x=\"54\" y=\"96\" width=\"54\" height=\"96\" fill=\"#ffffff\"/></svg>";
    // Half-transparent, at 200 x 200 layout units: 100 x 100 pixels on a 540 x 960 output.
    std::ofstream(dir / "art" / "badge.svg")
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"200\" viewBox=\"0 0 20 20\">"
           "<circle cx=\"10\" cy=\"10\" r=\"9\" fill=\"#ffcc00\" fill-opacity=\"0.5\"/>"
           "<rect x=\"2\" y=\"2\" width=\"4\" height=\"4\" fill=\"#00ffff\"/></svg>";
    P::Renderer2D& frames = P::Renderer2D::Instance();
    for (const auto& [w, h] : {std::pair{540, 960}, std::pair{600, 960}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Display d;
        std::string error;
        ASSERT_TRUE(d.Open(Headless(w, h, false), error)) << error;
        P::GameObject* canvas = P::GameObject::Create("Canvas");
        canvas->AddComponent<P::Canvas>();
        P::GameObject* backdrop = P::GameObject::Create("Backdrop");
        backdrop->transform().SetParent(&canvas->transform(), false);
        auto* rect = backdrop->AddComponent<P::RectTransform>();
        rect->anchorMin = {0, 0};
        rect->anchorMax = {1, 1};
        rect->sizeDelta = {0, 0};
        backdrop->AddComponent<P::Image>()->sprite = "art/bands.svg";
        P::GameObject* badge = P::GameObject::Create("Badge");
        badge->transform().SetParent(&canvas->transform(), false);
        auto* place = badge->AddComponent<P::RectTransform>();
        place->sizeDelta = {200, 200};
        place->SetAnchoredPosition({-300, 500});
        badge->AddComponent<P::Image>()->sprite = "art/badge.svg";
        const std::vector<Uint8> copied = CachedAsRasterisedDrew(d, "the backdrop and the badge");
        const size_t lowerLeft = (720 * static_cast<size_t>(w) + static_cast<size_t>(w / 2 - 100)) * 4;
        EXPECT_EQ(copied[lowerLeft + 2], 255) << "blue, lower left";
        EXPECT_EQ(copied[lowerLeft], 0);
        if (w > 540) {
            EXPECT_EQ(copied[(480 * static_cast<size_t>(w) + 10) * 4 + 2], 0) << "a black bar";
        }
        P::Engine::Instance().Reset();
        frames.ReleaseTextures();
    }
}

// A skeleton showing one part (the logo in its setup pose) drawn from the raster cache shows what its fresh
// raster showed.
TEST(Display, ASkeletonFromTheRasterCacheShowsWhatItsFreshRasterShowed) {
    namespace P = Platform;
    const RasterCacheFolder folder("longarm_skeleton", LONGARM_ASSETS_DIR);
    Display d;
    std::string error;
    ASSERT_TRUE(d.Open(Headless(), error)) << error;
    P::GameObject* canvas = P::GameObject::Create("Canvas");
    canvas->AddComponent<P::Canvas>();
    auto* scaler = canvas->AddComponent<P::CanvasScaler>();
    scaler->referenceResolution = {1080.0f, 1920.0f};
    P::GameObject* holder = P::GameObject::Create("Logo");
    holder->transform().SetParent(&canvas->transform(), false);
    auto* place = holder->AddComponent<P::RectTransform>();
    place->sizeDelta = {860.0f, 537.0f};
    place->SetAnchoredPosition({0.0f, 430.0f});
    auto* logo = holder->AddComponent<P::SkeletalUiAnimation>();
    logo->dataFile = "anim/logo.json";
    ASSERT_NE(logo->skeleton(), nullptr);
    CachedAsRasterisedDrew(d, "the logo");
    P::Engine::Instance().Reset();
    P::Renderer2D::Instance().ReleaseTextures();
}

// A see-through text of one colour over a backdrop shows what a frame drawn into a texture of the output's
// size shows, and the same between letterbox bars.
TEST(Display, ATintedTextShowsTheSameInTheWindowInATargetAndBetweenBars) {
    namespace P = Platform;
    P::Assets::SetRoot(LONGARM_ASSETS_DIR);
    P::Backend::SetAssetRoot(LONGARM_ASSETS_DIR);
    P::Renderer2D& frames = P::Renderer2D::Instance();
    std::vector<Uint8> exact;  // the 540 x 960 window's picture
    for (const auto& [w, h] : {std::pair{540, 960}, std::pair{600, 960}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Display d;
        std::string error;
        ASSERT_TRUE(d.Open(Headless(w, h, false), error)) << error;
        SDL_Renderer* r = P::Backend::DisplayAccess::Renderer(d);
        P::GameObject* canvas = P::GameObject::Create("Canvas");
        canvas->AddComponent<P::Canvas>();
        P::GameObject* backdrop = P::GameObject::Create("Backdrop");
        backdrop->transform().SetParent(&canvas->transform(), false);
        auto* whole = backdrop->AddComponent<P::RectTransform>();
        whole->anchorMin = {0, 0};
        whole->anchorMax = {1, 1};
        whole->sizeDelta = {0, 0};
        backdrop->AddComponent<P::Image>()->color = {0.2f, 0.4f, 0.8f, 1};
        P::GameObject* label = P::GameObject::Create("Label");
        label->transform().SetParent(&canvas->transform(), false);
        label->AddComponent<P::RectTransform>()->sizeDelta = {900, 300};
        auto* text = label->AddComponent<P::Text>();
        text->text = "Tinted 123";
        text->fontSize = 120;
        text->color = {1, 0.5f, 0.2f, 0.6f};
        auto draw = [&](SDL_Texture* target) {
            P::Engine::Instance().Frame(1.0 / 60);
            SDL_SetRenderTarget(r, target);
            d.Clear({0, 0, 0, 1}, frames.ScreenCovered());
            frames.DrawFrame();
            std::vector<Uint8> px = ReadBack(d);
            SDL_SetRenderTarget(r, nullptr);
            return px;
        };
        const std::vector<Uint8> blended = draw(nullptr);
        ASSERT_NE(text->texture(), nullptr);
        if (w == 540) {
            exact = blended;
            // A texture target takes the texture path (it has no letterbox of its own: only the exact size).
            SDL_Texture* target =
                SDL_CreateTexture(r, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, w, h);
            ASSERT_NE(target, nullptr);
            const std::vector<Uint8> tinted = draw(target);
            SDL_DestroyTexture(target);
            ASSERT_EQ(blended.size(), tinted.size());
            int worst = 0, inked = 0;
            for (size_t i = 0; i < blended.size(); ++i) {
                worst = std::max(worst, std::abs(int(blended[i]) - int(tinted[i])));
                if (i % 4 == 0 && blended[i] > 120) ++inked;  // red: the text's, not the backdrop's
            }
            EXPECT_LE(worst, 3) << "the window differs from the target";
            EXPECT_GT(inked, 1000) << "the text is drawn";
        } else {
            // The 540 x 960 picture between bars of 30 pixels.
            ASSERT_EQ(exact.size(), size_t{540} * 960 * 4);
            int differ = 0;
            for (int y = 0; y < 960; ++y)
                for (int x = 0; x < 540 * 4; ++x)
                    differ += blended[(static_cast<size_t>(y) * 600 + 30) * 4 + x] !=
                              exact[static_cast<size_t>(y) * 540 * 4 + x];
            EXPECT_EQ(differ, 0);
        }
        P::Engine::Instance().Reset();
        frames.ReleaseTextures();
    }
    P::Assets::SetRoot("");
    P::Backend::SetAssetRoot("");
}
