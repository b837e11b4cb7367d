// The video overlay drawn on a software renderer: it covers the whole screen over the game's canvases, shows
// the placeholder art and the countdown, and leaves nothing behind when it closes.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "ServicesFixture.h"
#include "platform/core/Assets.h"
#include "platform/gui/Image.h"
#include "platform/gui/backend/UIPass.h"
#include "platform/render/Renderer2D.h"
#include "platform/render/backend/AssetFile.h"
#include "platform/render/backend/RenderContext.h"

using namespace ServicesTest;

namespace {

struct Rgb {
    int r, g, b;
};

class OverlayDraw : public ServicesFixture {
  protected:
    static constexpr int kW = 540, kH = 960;  // half the layout's 1080 x 1920
    void SetUp() override {
        ServicesFixture::SetUp();
        surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr);
        SDL_RenderSetLogicalSize(renderer, 1080, 1920);
        Platform::Backend::SetCurrentRenderer(renderer);
        Platform::Screen::width = kW;
        Platform::Screen::height = kH;
        Platform::Assets::SetRoot(std::string(LONGARM_ASSETS_DIR) + "/");
        Platform::Backend::SetAssetRoot(LONGARM_ASSETS_DIR);
    }
    void TearDown() override {
        Platform::Engine::Instance().Reset();
        Platform::Backend::SetCurrentRenderer(nullptr);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        Platform::Assets::SetRoot("");
        Platform::Backend::SetAssetRoot("");
        ServicesFixture::TearDown();
    }
    void Draw() {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        Platform::Renderer2D::Instance().DrawFrame();
        SDL_RenderFlush(renderer);
        // LONGARM_OVERLAY_SHOT=/tmp/overlay saves every drawn frame for a look (/tmp/overlay_1.bmp, ...).
        if (const char* shot = std::getenv("LONGARM_OVERLAY_SHOT"))
            SDL_SaveBMP(surface, (std::string(shot) + "_" + std::to_string(++draws) + ".bmp").c_str());
    }
    // The pixel at a fraction of the output (0,0 top-left).
    Rgb At(float fx, float fy) const {
        const int px = static_cast<int>(fx * (kW - 1)), py = static_cast<int>(fy * (kH - 1));
        const Uint32 v = static_cast<const Uint32*>(surface->pixels)[py * (surface->pitch / 4) + px];
        return {int((v >> 16) & 255), int((v >> 8) & 255), int(v & 255)};
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    int draws = 0;
};

bool Near(Rgb a, Rgb b, int tolerance = 8) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

}  // namespace

TEST_F(OverlayDraw, TheVideoCoversTheGameAndGoesAwayWhenClosed) {
    // A bright red game screen on a canvas of its own.
    Platform::GameObject* game = Platform::GameObject::Create("Game");
    game->AddComponent<Platform::Canvas>()->sortingOrder = 500;
    Platform::GameObject* fill = Platform::GameObject::Create("Fill");
    fill->transform().SetParent(&game->transform(), false);
    auto* rt = fill->AddComponent<Platform::RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    fill->AddComponent<Platform::Image>()->color = {1, 0, 0, 1};
    Draw();
    const Rgb red{255, 0, 0};
    ASSERT_TRUE(Near(At(0.02f, 0.98f), red));

    StartServicesReady();
    Answers a;
    CC_Interface::current->ShowRewardAds("Reward_PanelGameplay_Skip", 1, a.Callback());
    Seconds(0.5f);
    Draw();
    // The night backdrop over the red everywhere outside the video (the corner: almost opaque).
    const Rgb corner = At(0.02f, 0.98f);
    EXPECT_LT(corner.r, 40);
    EXPECT_LT(corner.g, 40);
    EXPECT_LT(corner.b, 70);
    // The video's panel and art in the middle, neither backdrop nor game.
    const Rgb middle = At(0.5f, 0.47f);
    EXPECT_FALSE(Near(middle, corner, 20));
    EXPECT_FALSE(Near(middle, red, 20));
    EXPECT_GE(Platform::Backend::LastUiPass().graphicsDrawn, 10);  // backdrop, panel, art, texts, close

    Seconds(5.0f);
    TapClose();
    Frames(2);
    Draw();
    EXPECT_TRUE(Near(At(0.02f, 0.98f), red));
    EXPECT_TRUE(Near(At(0.5f, 0.47f), red));
    EXPECT_EQ(a.got, (std::vector<bool>{true}));
}
