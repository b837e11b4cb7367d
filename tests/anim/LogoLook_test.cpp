// The shipped logo animation as the player sees it (540 x 960 output pixels for the 1080 x 1920 layout, at
// the home screen's logo rectangle): its setup pose matches the static logo art, "Idle_1" moves the parts
// and loops back, and the halloween skin recolours the badge and puts a hat on the diamond.
// With LONGARM_SHOTS=<folder> the pictures are kept there for a person to look at.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "AnimFixture.h"
#include "platform/anim/SkeletalUiAnimation.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/CanvasScaler.h"
#include "platform/gui/Image.h"
#include "platform/gui/RectTransform.h"
#include "platform/render/Renderer2D.h"
#include "platform/render/backend/RenderContext.h"
#include "platform/render/backend/TextureCache.h"

using namespace AnimTest;
using namespace Platform;

namespace {

struct Rgb {
    int r, g, b;
};

class LogoLook : public ::testing::Test {
  protected:
    static constexpr int kW = 540, kH = 960;
    // The logo's rectangle on the home screen, in output pixels.
    static constexpr int kX0 = 55, kY0 = 131, kX1 = 485, kY1 = 400;

    void SetUp() override {
        Engine::Instance().Reset();
        Assets::SetRoot(LONGARM_ASSETS_DIR);
        SkeletonLoader::ClearCache();
        surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr);
        SDL_RenderSetLogicalSize(renderer, 1080, 1920);
        Backend::SetCurrentRenderer(renderer);
        Backend::Textures().Clear();
        Screen::width = kW;
        Screen::height = kH;
        auto* canvasObject = GameObject::Create("Canvas");
        canvasObject->AddComponent<Canvas>();
        auto* scaler = canvasObject->AddComponent<CanvasScaler>();
        scaler->referenceResolution = {1080.0f, 1920.0f};
        scaler->matchWidthOrHeight = 0.5f;
        auto place = [&](const char* name) {
            auto* o = GameObject::Create(name);
            o->transform().SetParent(&canvasObject->transform(), false);
            auto* rt = o->AddComponent<RectTransform>();
            rt->sizeDelta = {860.0f, 537.0f};
            rt->SetAnchoredPosition({0.0f, 430.0f});
            return o;
        };
        staticLogo = place("StaticLogo")->AddComponent<Image>();
        staticLogo->sprite = "sprites/ui_logo.svg";
        logo = place("Logo")->AddComponent<SkeletalUiAnimation>();
        logo->dataFile = "anim/logo.json";
        ASSERT_NE(logo->skeleton(), nullptr);
    }
    void TearDown() override {
        Engine::Instance().Reset();
        Backend::SetCurrentRenderer(nullptr);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        SkeletonLoader::ClearCache();
        Assets::SetRoot("");
        Screen::width = 1080;
        Screen::height = 1920;
        SDL_Quit();
    }

    // Draws with only one of the two logos and keeps the pixels of the logo's rectangle.
    std::vector<Rgb> Draw(bool skeletal, const std::string& shot) {
        staticLogo->gameObject().SetActive(!skeletal);
        logo->gameObject().SetActive(skeletal);
        SDL_SetRenderDrawColor(renderer, 20, 23, 53, 255);
        SDL_RenderClear(renderer);
        Renderer2D::Instance().DrawFrame();
        SDL_RenderFlush(renderer);
        if (const char* dir = std::getenv("LONGARM_SHOTS"); dir && *dir) {
            std::filesystem::create_directories(dir);
            IMG_SavePNG(surface, (std::filesystem::path(dir) / ("logo_" + shot + ".png")).c_str());
        }
        std::vector<Rgb> px;
        for (int y = kY0; y < kY1; ++y)
            for (int x = kX0; x < kX1; ++x) {
                Uint32 v = static_cast<const Uint32*>(surface->pixels)[y * (surface->pitch / 4) + x];
                px.push_back({int((v >> 16) & 255), int((v >> 8) & 255), int(v & 255)});
            }
        return px;
    }
    // The pixel showing point (x, y) of the 512 x 320 logo art (y down, as in the SVG).
    static Rgb Art(const std::vector<Rgb>& px, float ax, float ay) {
        const float k = 537.0f / 320.0f * 0.5f;  // art units to output pixels
        int x = static_cast<int>(270.0f + (ax - 256.0f) * k) - kX0;
        int y = static_cast<int>(265.0f + (ay - 160.0f) * k) - kY0;
        return px[y * (kX1 - kX0) + x];
    }
    static double MeanDifference(const std::vector<Rgb>& a, const std::vector<Rgb>& b) {
        double sum = 0;
        for (size_t i = 0; i < a.size(); ++i)
            sum += std::abs(a[i].r - b[i].r) + std::abs(a[i].g - b[i].g) + std::abs(a[i].b - b[i].b);
        return sum / (3.0 * static_cast<double>(a.size()));
    }
    // Mean difference per channel over a box of the logo art (y down, as in the SVG).
    static double RegionDifference(const std::vector<Rgb>& a, const std::vector<Rgb>& b, float x0, float y0,
                                   float x1, float y1) {
        const float k = 537.0f / 320.0f * 0.5f;
        const int w = kX1 - kX0;
        int px0 = static_cast<int>(270.0f + (x0 - 256.0f) * k) - kX0,
            px1 = static_cast<int>(270.0f + (x1 - 256.0f) * k) - kX0;
        int py0 = static_cast<int>(265.0f + (y0 - 160.0f) * k) - kY0,
            py1 = static_cast<int>(265.0f + (y1 - 160.0f) * k) - kY0;
        double sum = 0;
        int n = 0;
        for (int y = py0; y < py1; ++y)
            for (int x = px0; x < px1; ++x, ++n) {
                const Rgb &p = a[y * w + x], &q = b[y * w + x];
                sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
            }
        return n ? sum / (3.0 * n) : 0.0;
    }
    static int Changed(const std::vector<Rgb>& a, const std::vector<Rgb>& b, int by = 60) {
        int n = 0;
        for (size_t i = 0; i < a.size(); ++i)
            n += std::abs(a[i].r - b[i].r) + std::abs(a[i].g - b[i].g) + std::abs(a[i].b - b[i].b) > by;
        return n;
    }
    void PlayTo(float seconds) {
        logo->SetAnimation(0, "Idle_1", true);
        logo->state()->Update(seconds);
        logo->Refresh();
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    Image* staticLogo = nullptr;
    SkeletalUiAnimation* logo = nullptr;
};

TEST_F(LogoLook, SetupPoseMatchesTheStaticLogo) {
    const auto art = Draw(false, "0_static");
    // At rest the logo draws its setup sprite, the static art itself: the start-up scene's picture hands
    // over without a visible change.
    const auto rest = Draw(true, "1_setup");
    UIMesh mesh;
    logo->PopulateMesh(mesh, 1.0f);
    ASSERT_EQ(mesh.spriteQuads.size(), 1u);
    EXPECT_EQ(*mesh.spriteQuads[0].sprite, "sprites/ui_logo.svg");
    EXPECT_LT(MeanDifference(art, rest), 0.5);
    EXPECT_LT(Changed(art, rest), 100);
    PlayTo(0.0f);
    EXPECT_EQ(Changed(rest, Draw(true, "1_idle_0")), 0) << "Idle_1 starts at rest in the setup pose";
    // A hair past the rest the parts draw, each rasterised on its own: edges differ a little (a turned
    // part most), a missing or misplaced part a lot.
    PlayTo(0.401f);
    const auto parts = Draw(true, "1_parts");
    EXPECT_LT(MeanDifference(art, parts), 4.0);
    struct Part {
        const char* name;
        float x0, y0, x1, y1;  // art units
    };
    const Part list[] = {
        {"badge", 150, 95, 230, 140},   {"arm", 30, 230, 110, 300},    {"glove", 250, 110, 340, 200},
        {"diamond", 330, 85, 470, 210}, {"sparkle", 450, 30, 490, 70}, {"small sparkle", 286, 28, 314, 56},
    };
    for (const Part& p : list)
        EXPECT_LT(RegionDifference(art, parts, p.x0, p.y0, p.x1, p.y1), 20.0) << p.name;
}

TEST_F(LogoLook, IdleMovesThePartsAndLoops) {
    const auto setup = Draw(true, "1_setup");
    const Rgb navy = Art(setup, 360, 228);
    EXPECT_LT(navy.r, 70);
    EXPECT_GT(navy.b, 80);
    const char* names[] = {"2_idle_06", "3_idle_12", "4_idle_18"};
    int i = 0;
    for (float t : {0.6f, 1.2f, 1.8f}) {
        SCOPED_TRACE(t);
        PlayTo(t);
        const auto frame = Draw(true, names[i++]);
        EXPECT_GT(Changed(setup, frame), 800) << "the hand, arm, diamond and sparkles move";
        const Rgb still = Art(frame, 360, 228);
        EXPECT_LT(std::abs(still.r - navy.r) + std::abs(still.g - navy.g) + std::abs(still.b - navy.b), 9)
            << "the badge stays put";
    }
    PlayTo(2.4f);
    EXPECT_LT(Changed(setup, Draw(true, "5_idle_24")), 60) << "the loop ends where it began";
}

TEST_F(LogoLook, HalloweenSkinRecoloursAndAddsAHat) {
    const auto normal = Draw(true, "1_setup");
    ASSERT_TRUE(logo->SetSkin("halloween"));
    PlayTo(0.0f);
    const auto hal = Draw(true, "6_halloween");
    PlayTo(1.2f);
    Draw(true, "7_halloween_12");
    const Rgb badge = Art(hal, 360, 228);
    EXPECT_GT(badge.r, 45) << "purple badge";
    EXPECT_GT(badge.b, 70);
    EXPECT_LT(badge.g, 45);
    const Rgb hat = Art(hal, 409, 72);
    const Rgb before = Art(normal, 409, 72);
    EXPECT_GT(std::abs(hat.r - before.r) + std::abs(hat.g - before.g) + std::abs(hat.b - before.b), 60)
        << "a hat over the diamond's top";
    ASSERT_TRUE(logo->SetSkin("normal"));
    PlayTo(0.0f);
    EXPECT_LT(Changed(normal, Draw(true, "8_normal_again")), 20) << "the normal skin is the default art";
}

}  // namespace
