// One frame of a level (engine update plus the world pass) against a bare SDL loop drawing the same textures,
// with the software renderer at 540x960 showing the 1080x1920 logical layout, in the same run.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "BareCopies.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/backend/RenderContext.h"

using namespace Platform;

namespace {

constexpr int kArmSegments = 30;  // two tiled strips each: 60 arm sprites
constexpr int kBarriers = 50;
constexpr int kProps = 20;

struct Bench {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::vector<BenchBare::Copy> calls;  // the frame's copies, replayed by the bare loop
    long differentPixels = 0;            // between one frame of each loop

    Bench() {
        SDL_Init(0);
        surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        SDL_RenderSetLogicalSize(renderer, 1080, 1920);
        Backend::SetCurrentRenderer(renderer);
        Assets::SetRoot(LONGARM_ASSETS_DIR);
        BuildLevel();
        // Warm the caches, then record what one frame hands to SDL.
        for (int i = 0; i < 3; ++i) OurFrame();
        OurFrame();
        calls = BenchBare::LastFrameCopies();
        // Both loops must put the same picture on the screen.
        const auto* px = static_cast<const Uint32*>(surface->pixels);
        std::vector<Uint32> ours(px, px + surface->h * surface->pitch / 4);
        BareFrame(false);
        for (size_t i = 0; i < ours.size(); ++i)
            if (ours[i] != px[i]) ++differentPixels;
    }

    static SpriteRenderer* Sprite(const char* art, Vector2 at, Vector2 size, float rotation, int order,
                                  Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(art);
        if (parent) go->transform().SetParent(parent, false);
        go->transform().SetLocalPosition({at.x, at.y, 0});
        go->transform().SetLocalRotation(rotation);
        auto* s = go->AddComponent<SpriteRenderer>();
        s->sprite = art;
        s->size = size;
        s->sortingOrder = order;
        return s;
    }

    // A level as the game draws one: walls on a grid, a few turned; props; the arm zig-zagging up the
    // screen as segments of an outline strip with an inner strip on its child, like the rope's segments.
    void BuildLevel() {
        GameObject* cam = GameObject::Create("Main Camera");
        cam->AddComponent<Camera>()->orthographicSize = 9.6f;
        for (int i = 0; i < kBarriers; ++i) {
            float x = -4.5f + static_cast<float>(i % 10);
            float y = -8.0f + 3.6f * static_cast<float>(i / 10);
            Sprite("sprites/wall_brick.svg", {x, y}, {0.9f + 0.1f * static_cast<float>(i % 3), 0.9f},
                   i % 5 == 0 ? 15.0f : 0.0f, 0);
        }
        const char* props[] = {"sprites/ui_coin.svg", "sprites/enemy_spikes.svg", "sprites/hand_default.svg"};
        for (int i = 0; i < kProps; ++i) {
            float x = -4.0f + 0.45f * static_cast<float>(i);
            float y = -6.5f + 0.7f * static_cast<float>(i);
            Sprite(props[i % 3], {x, y}, {0.8f, 0.8f}, i % 2 ? 25.0f : 0.0f, 5);
        }
        Vector2 p{-3.0f, -8.0f};
        for (int i = 0; i < kArmSegments; ++i) {
            float angle = (i % 2 ? 60.0f : 120.0f) + static_cast<float>(i % 7);
            float length = 0.6f + 0.05f * static_cast<float>(i % 5);
            Vector2 d{std::cos(angle * 3.14159265f / 180.0f) * length,
                      std::sin(angle * 3.14159265f / 180.0f) * length};
            Vector2 mid = p + d * 0.5f;
            SpriteRenderer* edge = Sprite("sprites/arm_outline.svg", mid, {length + 0.05f, 0.3f}, angle, 10);
            edge->drawMode = SpriteRenderer::DrawMode::Tiled;
            edge->pixelsPerUnit = 200;
            SpriteRenderer* inner =
                Sprite("sprites/arm_inner.svg", {0, 0}, {length, 0.2f}, 0, 11, &edge->transform());
            inner->drawMode = SpriteRenderer::DrawMode::Tiled;
            inner->pixelsPerUnit = 200;
            p = p + d;
        }
    }

    void Clear() {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }

    // The main camera clears the view itself, so a frame needs no other clear.
    void OurFrame() {
        Engine::Instance().Frame(1.0 / 60.0);
        Renderer2D::Instance().DrawFrame();
        SDL_RenderFlush(renderer);
    }

    // The same copies through plain SDL calls; `exEverywhere` uses SDL_RenderCopyExF even for upright ones.
    // The pass draws in output pixels, so the bare loop does too.
    void BareFrame(bool exEverywhere) {
        SDL_RenderSetLogicalSize(renderer, 0, 0);
        Clear();
        BenchBare::Replay(renderer, calls, exEverywhere);
        SDL_RenderFlush(renderer);
        SDL_RenderSetLogicalSize(renderer, 1080, 1920);
    }
};

Bench& Shared() {
    static Bench bench;
    return bench;
}

void BM_LevelFrame(benchmark::State& state) {
    Bench& b = Shared();
    for (auto _ : state) b.OurFrame();
    state.counters["sprites"] = Renderer2D::Instance().lastFrame().spritesDrawn;
}

void BM_BareSdl(benchmark::State& state) {
    Bench& b = Shared();
    for (auto _ : state) b.BareFrame(state.range(0) != 0);
    state.counters["copies"] = static_cast<double>(b.calls.size());
}

// Both in one loop, alternating, so the ratio compares the same conditions.
void BM_SideBySide(benchmark::State& state) {
    Bench& b = Shared();
    if (b.differentPixels > 0) state.SkipWithError("the bare loop draws a different picture");
    using Clock = std::chrono::steady_clock;
    double ours = 0, bare = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        b.OurFrame();
        auto t1 = Clock::now();
        b.BareFrame(false);
        auto t2 = Clock::now();
        ours += std::chrono::duration<double, std::micro>(t1 - t0).count();
        bare += std::chrono::duration<double, std::micro>(t2 - t1).count();
    }
    double n = static_cast<double>(state.iterations());
    state.counters["ours_us"] = ours / n;
    state.counters["bare_us"] = bare / n;
    state.counters["ratio"] = bare > 0 ? ours / bare : 0;
    state.counters["copies"] = static_cast<double>(b.calls.size());
    state.counters["rotated"] = static_cast<double>(
        std::count_if(b.calls.begin(), b.calls.end(), [](const BenchBare::Copy& c) { return c.rotated; }));
}

}  // namespace

BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareSdl)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SideBySide)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
