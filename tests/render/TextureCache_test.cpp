// SVG art is rasterised at the size it is drawn at (crisp at any window size) and reused across small
// changes.
#include <algorithm>

#include <SDL_image.h>

#include "RenderFixture.h"

using namespace Platform;
using namespace RenderTest;

namespace {

using TextureCacheTest = RenderFixture;

TEST_F(TextureCacheTest, RasterSizeFollowsTheDrawnSize) {
    WriteAsset("sprites/disc.svg", Svg(10, 10, "<circle cx=\"5\" cy=\"5\" r=\"5\" fill=\"#ffffff\"/>"));
    Backend::TextureCache& cache = Backend::Textures();
    struct Case {
        float drawn;
    } cases[] = {{10}, {40}, {41}, {160}, {333}, {500}};  // within the cap below (1.5 x 400 output pixels)
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drawn);
        Backend::CachedTexture t = cache.ForSize("sprites/disc.svg", c.drawn, c.drawn);
        ASSERT_NE(t.texture, nullptr);
        EXPECT_FALSE(t.fallback);
        // At least the drawn size, less than one ladder step (2^(1/4)) above it.
        EXPECT_GE(t.width, static_cast<int>(c.drawn) - 1);
        EXPECT_LE(t.width, static_cast<int>(c.drawn * 1.19f) + 1);
        EXPECT_EQ(t.width, t.height);
    }
}

TEST_F(TextureCacheTest, ArtFarLargerThanTheScreenIsRasterisedAtOneAndAHalfScreens) {
    // The output is 200 x 400: no side is rasterised past 600 pixels, however large the art is drawn, and
    // a stretched sprite keeps its shape within the bound.
    WriteAsset("sprites/disc.svg", Svg(10, 10, "<circle cx=\"5\" cy=\"5\" r=\"5\" fill=\"#ffffff\"/>"));
    WriteAsset("sprites/frame.svg", Svg(56, 76, "<rect width=\"56\" height=\"76\" fill=\"#ffffff\"/>"));
    Backend::TextureCache& cache = Backend::Textures();
    for (float drawn : {1000.0f, 2557.0f, 9000.0f}) {
        SCOPED_TRACE(drawn);
        Backend::CachedTexture t = cache.ForSize("sprites/disc.svg", drawn, drawn);
        EXPECT_LE(t.width, 600);
        EXPECT_GT(t.width, 600 / 1.19f - 1);  // the largest ladder step within the bound
        Backend::CachedTexture f = cache.ForSize("sprites/frame.svg", drawn * 56 / 76, drawn);
        EXPECT_LE(f.height, 600);
        EXPECT_NEAR(static_cast<float>(f.width) / static_cast<float>(f.height), 56.0f / 76.0f, 0.02f);
    }
}

TEST_F(TextureCacheTest, AnSvgsNaturalSizeIsReadWithoutRasterisingIt) {
    // The natural size comes from the document; nothing is rasterised until the art is drawn.
    WriteAsset("sprites/wide.svg", Svg(300, 120, "<rect width=\"300\" height=\"120\" fill=\"#ffffff\"/>"));
    Backend::TextureCache& cache = Backend::Textures();
    const long long before = cache.rasterisations();
    Backend::SpriteInfo info = cache.Info("sprites/wide.svg");
    EXPECT_FALSE(info.missing);
    EXPECT_EQ(info.naturalWidth, 300.0f);
    EXPECT_EQ(info.naturalHeight, 120.0f);
    EXPECT_EQ(cache.rasterisations(), before);
    EXPECT_EQ(cache.bytes(), 0u);
}

TEST_F(TextureCacheTest, SmallSizeChangesReuseTheRaster) {
    WriteAsset("sprites/disc.svg", Svg(10, 10, "<circle cx=\"5\" cy=\"5\" r=\"5\" fill=\"#ffffff\"/>"));
    Backend::TextureCache& cache = Backend::Textures();
    Backend::CachedTexture first = cache.ForSize("sprites/disc.svg", 100, 100);
    long long before = cache.rasterisations();
    for (float s = 100; s <= 105; s += 0.5f)
        EXPECT_EQ(cache.ForSize("sprites/disc.svg", s, s).texture, first.texture);
    EXPECT_EQ(cache.rasterisations(), before);
    cache.ForSize("sprites/disc.svg", 200, 200);
    EXPECT_EQ(cache.rasterisations(), before + 1);
}

TEST_F(TextureCacheTest, StretchedArtKeepsTheNarrowSideSharp) {
    // A 100x10 strip stretched to 800x10: rasterised no more than twice the narrow side's need.
    WriteAsset("sprites/strip.svg", Svg(100, 10, "<rect width=\"100\" height=\"10\" fill=\"#ffffff\"/>"));
    Backend::CachedTexture t = Backend::Textures().ForSize("sprites/strip.svg", 800, 10);
    EXPECT_GE(t.height, 10);
    EXPECT_LE(t.height, 24);
}

TEST_F(TextureCacheTest, OldTexturesAreDroppedOverBudget) {
    WriteAsset("sprites/disc.svg", Svg(10, 10, "<circle cx=\"5\" cy=\"5\" r=\"5\" fill=\"#ffffff\"/>"));
    Backend::TextureCache& cache = Backend::Textures();
    cache.SetBudget(600 * 600 * 4);
    for (float s : {100.0f, 200.0f, 400.0f, 500.0f}) {
        cache.ForSize("sprites/disc.svg", s, s);
        cache.EndFrame();
    }
    EXPECT_LE(cache.bytes(), 600u * 600u * 4u);
    EXPECT_GT(cache.bytes(), 500u * 500u * 4u);  // the newest stays
    cache.SetBudget(96u << 20);
}

class Crispness : public RenderFixture {
  protected:
    int Ramp(int y, int x0, int x1) {
        int ramp = 0;
        for (int x = x0; x < x1; ++x) {
            int v = Pixel(x, y).r;
            if (v > 20 && v < 235) ++ramp;
        }
        return ramp;
    }
};

TEST_F(Crispness, ArtDrawnLargeHasHardEdgesAtEveryWindowSize) {
    // An 8 pixel disc drawn 3 units (120 logical pixels) wide: an upscaled small raster would blur its edge
    // over tens of pixels; a raster at the drawn size keeps it within a pixel or two.
    const std::string disc = Svg(8, 8, "<circle cx=\"4\" cy=\"4\" r=\"4\" fill=\"#ffffff\"/>");
    for (auto [w, h, lw, lh] :
         {std::tuple{200, 400, 0, 0}, std::tuple{400, 800, 200, 400}, std::tuple{100, 200, 200, 400}}) {
        SCOPED_TRACE(::testing::Message() << w << "x" << h);
        Open(w, h, lw, lh);
        WriteAsset("sprites/disc.svg", disc);
        AddSprite("sprites/disc.svg", {0, 0}, {3, 3}, {1, 0, 0, 1});
        DrawFrame();
        // Whatever the output size, the disc spans 3/5 of the width, centred.
        EXPECT_TRUE(Near(w / 2, h / 2, kRed));
        EXPECT_TRUE(Near(w / 5 + w / 40, h / 2, kRed, 30));
        EXPECT_TRUE(Near(w / 5 - w / 40, h / 2, kBlack, 30));
        EXPECT_LE(Ramp(h / 2, 0, w), 4);
    }
}

TEST_F(Crispness, LogicalScalingDrawsInOutputPixels) {
    // 400x800 output showing a 200x400 logical screen: positions are logical, the raster is output-sized.
    Open(400, 800, 200, 400);
    WriteAsset("sprites/white.svg", Svg(100, 100, "<rect width=\"100\" height=\"100\" fill=\"#ffffff\"/>"));
    AddSprite("sprites/white.svg", {1, 2}, {1, 1}, {0, 1, 0, 1});
    DrawFrame();
    EXPECT_TRUE(Near(242, 202, kGreen));  // logical (121, 101)
    EXPECT_TRUE(Near(318, 278, kGreen));
    EXPECT_TRUE(Near(236, 240, kBlack));
    EXPECT_TRUE(Near(324, 240, kBlack));
    Backend::CachedTexture t = Backend::Textures().ForSize("sprites/white.svg", 80, 80);
    EXPECT_GE(t.width, 80);
    EXPECT_LE(t.width, 96);
}

TEST_F(TextureCacheTest, EveryShippedSpriteDecodes) {
    // The game's own SVGs must stay within what the runtime rasteriser reads (no clip, filter, text or mask).
    Assets::SetRoot(LONGARM_ASSETS_DIR);
    Backend::Textures().Clear();
    int count = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(LONGARM_ASSETS_DIR) + "/sprites")) {
        if (entry.path().extension() != ".svg") continue;
        std::string path = "sprites/" + entry.path().filename().string();
        SCOPED_TRACE(path);
        Backend::SpriteInfo info = Backend::Textures().Info(path);
        EXPECT_FALSE(info.missing);
        EXPECT_GE(info.naturalWidth, 8);
        // The size read from the document is the one the rasteriser gives it at its natural size.
        SDL_RWops* rw = SDL_RWFromFile(entry.path().c_str(), "rb");
        SDL_Surface* natural = rw ? IMG_LoadSizedSVG_RW(rw, 0, 0) : nullptr;
        if (rw) SDL_RWclose(rw);
        ASSERT_NE(natural, nullptr);
        EXPECT_EQ(info.naturalWidth, static_cast<float>(natural->w));
        EXPECT_EQ(info.naturalHeight, static_cast<float>(natural->h));
        SDL_FreeSurface(natural);
        AddSprite(path, {0, 0}, {4, 4}, {1, 1, 1, 1});
        ++count;
    }
    EXPECT_GE(count, 3);
    DrawFrame();
    EXPECT_FALSE(Near(100, 200, kBlack, 10));  // something opaque lands in the middle
}

}  // namespace

namespace {

// A 4x2 PNG made in memory: left half red, right half blue.
std::string PngBytes() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Rect left{0, 0, 2, 2}, right{2, 0, 2, 2};
    SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    std::vector<char> buffer(4096);
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    IMG_SavePNG_RW(s, rw, 0);
    size_t size = static_cast<size_t>(SDL_RWtell(rw));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return std::string(buffer.data(), size);
}

TEST_F(TextureCacheTest, ImagesAddedAtRunTimeDrawAsSprites) {
    std::string error;
    ASSERT_TRUE(Renderer2D::Instance().AddImage("net/icon0", PngBytes(), error)) << error;
    AddSprite("net/icon0", {0, 0}, {2, 1}, {1, 1, 1, 1});
    DrawFrame();
    EXPECT_TRUE(Near(70, 200, kRed, 40));
    EXPECT_TRUE(Near(130, 200, kBlue, 40));
    EXPECT_EQ(Backend::Textures().Info("net/icon0").naturalWidth, 4);
    // They survive a renderer reset; removed, the name falls back to the (missing) file.
    Renderer2D::Instance().ReleaseTextures();
    DrawFrame();
    EXPECT_TRUE(Near(70, 200, kRed, 40));
    Renderer2D::Instance().RemoveImage("net/icon0");
    EXPECT_TRUE(Backend::Textures().Info("net/icon0").missing);
}

TEST_F(TextureCacheTest, UndecodableDownloadsAreRefused) {
    std::string error;
    EXPECT_FALSE(Renderer2D::Instance().AddImage("net/bad", "<html>not found</html>", error));
    EXPECT_NE(error.find("net/bad"), std::string::npos);
    EXPECT_FALSE(Renderer2D::Instance().AddImage("net/empty", "", error));
    std::string png = PngBytes();
    EXPECT_FALSE(Renderer2D::Instance().AddImage("net/cut", png.substr(0, png.size() / 2), error));
    EXPECT_TRUE(Backend::Textures().Info("net/bad").missing);
}

}  // namespace

namespace {

TEST_F(TextureCacheTest, APreparedBatchIsWhatForSizeWouldHaveMade) {
    // Prepare rasterises a frame's new art at once (the large one in bands); ForSize then finds every
    // raster, at the size it would have made, with the pixels it would have made.
    WriteAsset("sprites/disc.svg", Svg(10, 10, "<circle cx=\"5\" cy=\"5\" r=\"5\" fill=\"#ff0000\"/>"));
    WriteAsset("sprites/bar.svg", Svg(40, 10, "<rect width=\"40\" height=\"10\" fill=\"#00ff00\"/>"));
    WriteAsset("sprites/big.svg", Svg(100, 100,
                                      "<rect width=\"100\" height=\"100\" fill=\"#102040\"/>"
                                      "<circle cx=\"50\" cy=\"50\" r=\"40\" fill=\"#ffd166\"/>"));
    const std::string disc = "sprites/disc.svg", bar = "sprites/bar.svg", big = "sprites/big.svg",
                      missing = "sprites/none.svg";
    Backend::TextureCache& cache = Backend::Textures();
    const long long before = cache.rasterisations();
    cache.Prepare({{&disc, 37, 37}, {&bar, 160, 40}, {&big, 300, 300}, {&disc, 38, 38}, {&missing, 5, 5}});
    EXPECT_EQ(cache.rasterisations(), before + 3);  // the same raster asked twice is made once
    Backend::CachedTexture prepared = cache.ForSize(big, 300, 300);
    Backend::CachedTexture d = cache.ForSize(disc, 37, 37);
    Backend::CachedTexture b = cache.ForSize(bar, 160, 40);
    EXPECT_EQ(cache.rasterisations(), before + 3);
    EXPECT_NE(d.texture, nullptr);
    EXPECT_NE(b.texture, nullptr);
    EXPECT_TRUE(cache.ForSize(missing, 5, 5).fallback);

    // The same art made by ForSize alone, pixel for pixel.
    auto pixels = [&](const Backend::CachedTexture& t) {
        std::vector<Uint32> out(static_cast<size_t>(t.width) * t.height);
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, t.width, t.height, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
        SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(r, t.texture, nullptr, nullptr);
        SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), t.width * 4);
        SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
        SDL_DestroyRenderer(r);
        SDL_FreeSurface(s);
        return out;
    };
    const std::vector<Uint32> fromBatch = pixels(prepared);
    cache.Clear();
    Backend::CachedTexture alone = cache.ForSize(big, 300, 300);
    ASSERT_EQ(alone.width, prepared.width);
    ASSERT_EQ(alone.height, prepared.height);
    const std::vector<Uint32> fromForSize = pixels(alone);
    int differing = 0;
    for (size_t i = 0; i < fromBatch.size(); ++i) differing += fromBatch[i] != fromForSize[i];
    EXPECT_EQ(differing, 0);
}

}  // namespace
