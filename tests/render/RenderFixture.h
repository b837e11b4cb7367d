/*
 * Lets tests draw without a window and check the result pixel by pixel. Open resets the engine,
 * creates the surface and its renderer, and publishes the renderer and the asset folder through
 * process-wide state. A test then writes its art, adds sprites, calls DrawFrame and probes the
 * surface with Near. Art must be written before the frame that uses it, and a second Open discards
 * the objects made so far.
 */
#pragma once
// A software renderer on a surface, a temporary asset folder and pixel read-back for the drawing tests.

#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Renderer2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/backend/RenderContext.h"
#include "platform/render/backend/TextureCache.h"

namespace RenderTest {

struct Rgba {
    // Plain ints, so that differences between channels can go negative without wrapping.
    int r, g, b, a;
};

// An SVG document of the given pixel size holding `body`.
inline std::string Svg(int w, int h, const std::string& body) {
    // The viewBox equals the pixel size, so coordinates in the body are pixels of the art.
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
           std::to_string(h) + "\" viewBox=\"0 0 " + std::to_string(w) + " " + std::to_string(h) + "\">" +
           body + "</svg>";
}

// 200x400 pixels, orthographic size 5: 40 pixels per world unit, the world origin at (100, 200).
class RenderFixture : public ::testing::Test {
  protected:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 400;

    void SetUp() override { Open(kWidth, kHeight); }

    void Open(int w, int h, int logicalW = 0, int logicalH = 0) {
        Close();
        Platform::Engine::Instance().Reset();
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface_, nullptr);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr);
        // With 400x800 real and 200x400 logical pixels, each logical pixel covers 2x2 real ones,
        // and the world origin lands at (200, 400).
        if (logicalW > 0) SDL_RenderSetLogicalSize(renderer_, logicalW, logicalH);
        Platform::Backend::SetCurrentRenderer(renderer_);
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Parameterised test names contain slashes, which would split the folder name into nested
        // folders.
        for (char& c : name)
            if (c == '/') c = '_';
        // The process id and test name keep tests that run in parallel out of each other's
        // folders.
        dir_ = std::filesystem::temp_directory_path() /
               ("longarm_render_" + std::to_string(::getpid()) + "_" + name);
        // WriteAsset does not create folders, so this one must exist before any art is written.
        std::filesystem::create_directories(dir_ / "sprites");
        Platform::Assets::SetRoot(dir_.string());
        // Tests reuse paths such as sprites/white.svg, and an SDL texture works only with the
        // renderer that made it, so nothing may carry over.
        Platform::Backend::Textures().Clear();
        // The half height of 5 gives 400 / (2 * 5) = 40 pixels per unit.
        Platform::Renderer2D::Instance().SetFallbackView({{0.0f, 0.0f}, 5.0f});
    }

    void TearDown() override {
        Platform::Log::SetSink(nullptr, nullptr);
        Close();
        std::error_code ec;
        // The path is empty if Open stopped before choosing it. The error_code overload reports a
        // failed removal without throwing.
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
        Platform::Assets::SetRoot("");
        SDL_Quit();  // frees SDL's per-thread error text, which a missing file allocates
    }

    // Runs before each Open and at teardown, so it must accept null handles and repeated calls.
    // The renderer goes before the surface it draws into.
    void Close() {
        Platform::Engine::Instance().Reset();
        Platform::Backend::SetCurrentRenderer(nullptr);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
        renderer_ = nullptr;
        surface_ = nullptr;
    }

    void WriteAsset(const std::string& relative, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the next draw reads it.
        std::ofstream(dir_ / relative, std::ios::binary) << text;
    }

    // A white square SVG (100x100) at sprites/white.svg.
    std::string WhiteSquare() {
        WriteAsset("sprites/white.svg",
                   Svg(100, 100, "<rect width=\"100\" height=\"100\" fill=\"#ffffff\"/>"));
        return "sprites/white.svg";
    }

    // A 10x10 tile, left half white and right half transparent, at sprites/half.svg.
    std::string HalfTile() {
        WriteAsset("sprites/half.svg", Svg(10, 10, "<rect width=\"5\" height=\"10\" fill=\"#ffffff\"/>"));
        return "sprites/half.svg";
    }

    Platform::SpriteRenderer* AddSprite(const std::string& path, Platform::Vector2 position,
                                        Platform::Vector2 size, Platform::Color color, int order = 0) {
        auto* go = Platform::GameObject::Create("sprite");
        go->transform().SetPosition({position.x, position.y, 0.0f});
        auto* s = go->AddComponent<Platform::SpriteRenderer>();
        s->sprite = path;
        s->size = size;
        s->color = color;
        s->sortingOrder = order;
        return s;
    }

    // Clears to opaque black and draws one frame.
    void DrawFrame() {
        // SDL clears with the current draw colour, which drawing may have changed, so it is set
        // for each frame.
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        Platform::Renderer2D::Instance().DrawFrame();
        // SDL may batch draw calls; flushing puts them on the surface before Pixel reads it.
        SDL_RenderFlush(renderer_);
    }

    Rgba Pixel(int x, int y) const {
        // The pitch is in bytes and a pixel takes 4, hence the division. ARGB8888 keeps alpha in
        // the top byte: opaque red is 0xFFFF0000. Coordinates are real surface pixels, even under
        // logical scaling, and must lie inside the surface.
        Uint32 v = static_cast<const Uint32*>(surface_->pixels)[y * (surface_->pitch / 4) + x];
        return {static_cast<int>((v >> 16) & 255), static_cast<int>((v >> 8) & 255),
                static_cast<int>(v & 255), static_cast<int>(v >> 24)};
    }

    // Within `tolerance` of the colour in each of r, g, b.
    ::testing::AssertionResult Near(int x, int y, Rgba want, int tolerance = 8) const {
        Rgba got = Pixel(x, y);
        // Alpha is not compared; the tolerance absorbs blending and edge smoothing.
        if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
            std::abs(got.b - want.b) <= tolerance)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "pixel (" << x << "," << y << ") is (" << got.r << "," << got.g << "," << got.b
               << "), want (" << want.r << "," << want.g << "," << want.b << ")";
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::filesystem::path dir_;
};

// Also the colour DrawFrame clears to, so a match with it can mean that nothing was drawn there.
inline constexpr Rgba kBlack{0, 0, 0, 255};
inline constexpr Rgba kRed{255, 0, 0, 255};
inline constexpr Rgba kGreen{0, 255, 0, 255};
inline constexpr Rgba kBlue{0, 0, 255, 255};
inline constexpr Rgba kWhite{255, 255, 255, 255};

}  // namespace RenderTest
