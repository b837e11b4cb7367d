// Masks and partial fills in real pixels: a viewport clips what lies below it, the renderer's own clip comes
// back after the pass, and a horizontal fill of a sprite shows only its share.
#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "UiFixture.h"
#include "platform/core/Assets.h"
#include "platform/gui/Image.h"
#include "platform/gui/RectMask2D.h"
#include "platform/render/Renderer2D.h"
#include "platform/render/backend/RenderContext.h"

using namespace UiTest;

namespace {

// 216 x 384 output pixels for the 1080 x 1920 layout: one pixel is 5 canvas units.
class MaskDrawTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        surface = SDL_CreateRGBSurfaceWithFormat(0, 216, 384, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        SDL_RenderSetLogicalSize(renderer, 1080, 1920);
        Backend::SetCurrentRenderer(renderer);
        Screen::width = 216;
        Screen::height = 384;
        dir = std::filesystem::temp_directory_path() / ("longarm_mask_draw_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "ui");
        Assets::SetRoot(dir.string());
    }
    void TearDown() override {
        Engine::Instance().Reset();
        Backend::SetCurrentRenderer(nullptr);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        Assets::SetRoot("");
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
    // The red channel at canvas point (x, y), y up.
    int RedAt(float x, float y) const {
        int px = static_cast<int>(x * 0.2f), py = static_cast<int>((1920 - y) * 0.2f);
        Uint32 v = static_cast<const Uint32*>(surface->pixels)[py * (surface->pitch / 4) + px];
        return static_cast<int>((v >> 16) & 255);
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::filesystem::path dir;
};

}  // namespace

TEST_F(MaskDrawTest, ViewportClipsWhatIsBelowItAndNestedMasksIntersect) {
    // A 400 x 400 viewport at the centre (canvas 340..740, 760..1160) and a red sheet twice its size in it.
    GameObject* port = Add("viewport", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400}});
    port->AddComponent<RectMask2D>();
    AddWith<Image>("sheet", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 800}}, port)->color = {
        1, 0, 0, 1};
    SDL_Rect outer{1, 2, 50, 60};
    SDL_RenderSetClipRect(renderer, &outer);  // whatever the world pass left set
    SDL_RenderSetClipRect(renderer, nullptr);
    Draw();
    EXPECT_EQ(RedAt(540, 960), 255);
    EXPECT_EQ(RedAt(360, 780), 255);  // just inside
    EXPECT_EQ(RedAt(320, 960), 0);    // just outside, where the sheet is
    EXPECT_EQ(RedAt(540, 1180), 0);
    EXPECT_EQ(SDL_RenderIsClipEnabled(renderer), SDL_FALSE);  // the pass leaves no clip behind
    // A second mask inside, offset to the right: only the overlap shows.
    GameObject* inner = Add("inner", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 0}, {400, 400}}, port);
    inner->AddComponent<RectMask2D>();
    GameObject::DestroyImmediate(&port->transform().GetChild(0)->gameObject());
    AddWith<Image>("sheet2", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-200, 0}, {800, 800}}, inner)
        ->color = {1, 0, 0, 1};
    Draw();
    EXPECT_EQ(RedAt(400, 960), 0);    // in the viewport, left of the inner mask
    EXPECT_EQ(RedAt(600, 960), 255);  // in both
    EXPECT_EQ(RedAt(800, 960), 0);    // in the inner mask, right of the viewport
}

TEST_F(MaskDrawTest, HorizontalFillOfASpriteShowsItsShare) {
    std::ofstream(dir / "ui" / "white.svg")
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" viewBox=\"0 0 64 64\">"
           "<rect width=\"64\" height=\"64\" fill=\"#ffffff\"/></svg>";
    Image* bar = AddWith<Image>("bar", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 100}});
    bar->sprite = "ui/white.svg";
    bar->color = {1, 0, 0, 1};
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    struct Case {
        int origin;
        float amount;
        float redX, blackX;  // canvas x of a filled and an empty point (the bar spans 240..840)
    };
    const Case cases[] = {{0, 0.25f, 300, 420}, {0, 0.9f, 760, 830}, {1, 0.25f, 780, 660}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        bar->fillOrigin = c.origin;
        bar->fillAmount = c.amount;
        Draw();
        EXPECT_EQ(RedAt(c.redX, 960), 255);
        EXPECT_EQ(RedAt(c.blackX, 960), 0);
    }
}
