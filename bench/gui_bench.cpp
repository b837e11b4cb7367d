// Per-frame cost of the tween runner and of the user interface: layout, hit tests and the draw pass.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/gui/Button.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/CanvasScaler.h"
#include "platform/gui/EventSystem.h"
#include "platform/gui/Image.h"
#include "platform/gui/RectTransform.h"
#include "platform/render/Renderer2D.h"
#include "platform/render/backend/RenderContext.h"
#include "platform/tween/Tween.h"

using namespace Platform;

namespace {

// Times whole engine frames while `n` objects are each moved by one tween.
void StepTweens(benchmark::State& state) {
    Engine& engine = Engine::Instance();
    engine.Reset();
    Tween::KillAll();
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        GameObject* o = GameObject::Create("t");
        // Endless loops keep the load constant: a single one-second tween would be over after
        // about 60 frames of 1/60 s, leaving little to measure.
        Tween::Move(o->transform(), {10.0f, 5.0f, 0.0f}, 1.0f).SetLoops(-1, LoopType::Yoyo);
    }
    for (auto _ : state) engine.Frame(1.0 / 60);
    // One item is one tween stepped once: 100 tweens over 5,000 frames count as 500,000.
    state.SetItemsProcessed(state.iterations() * n);
    // The tweens are ended before the reset removes the objects whose transforms they move.
    Tween::KillAll();
    engine.Reset();
}
BENCHMARK(StepTweens)->Arg(100)->Arg(1000);

// A screen of `n` buttons in a grid of panels, as a level select would have.
void BuildScreen(int n) {
    // Starts from an empty engine, so callers need not clear an earlier screen; they reset it
    // themselves when done.
    Engine::Instance().Reset();
    GameObject* root = GameObject::Create("Canvas");
    root->AddComponent<Canvas>();
    root->AddComponent<CanvasScaler>();
    for (int i = 0; i < n; ++i) {
        GameObject* o = GameObject::Create("b");
        o->transform().SetParent(&root->transform(), false);
        auto* rt = o->AddComponent<RectTransform>();
        // Both anchors sit at the parent's top left corner with y pointing up, hence the negative
        // offsets below.
        rt->anchorMin = rt->anchorMax = {0, 1};
        rt->sizeDelta = {160, 160};
        // Five columns, 180 units apart, which leaves 20 between buttons. Button 7 is in column 2,
        // row 1, at (460, -380). The last of 50 lies at y = -1820, the last of 200 at -7220, far
        // beyond a 1920-unit height.
        rt->SetAnchoredPosition({100.0f + 180.0f * (i % 5), -200.0f - 180.0f * (i / 5)});
        o->AddComponent<Image>()->color = {0.3f, 0.6f, 1, 1};
        o->AddComponent<Button>();
    }
}

void LayoutAndHitTest(benchmark::State& state) {
    BuildScreen(static_cast<int>(state.range(0)));
    // Tests one fixed point, the middle of a 1080x1920 layout. DoNotOptimize keeps the compiler
    // from dropping the unused result.
    for (auto _ : state) benchmark::DoNotOptimize(EventSystem::RaycastUI({540, 960}));
    Engine::Instance().Reset();
}
BENCHMARK(LayoutAndHitTest)->Arg(50)->Arg(200);

void DrawUiSoftware(benchmark::State& state) {
    Log::SetLevel(Log::Level::Warn);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
    // Draws into the surface in memory, so no window is needed.
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    SDL_RenderSetLogicalSize(renderer, 1080, 1920);
    // DrawFrame takes no renderer argument, so the current one must be set before the loop.
    Backend::SetCurrentRenderer(renderer);
    // Kept equal to the surface's size, which is half the logical size on each axis.
    Screen::width = 540;
    Screen::height = 960;
    BuildScreen(static_cast<int>(state.range(0)));
    for (auto _ : state) Renderer2D::Instance().DrawFrame();
    Engine::Instance().Reset();
    // Cleared first so that no pointer to a destroyed renderer remains. The surface is freed last
    // because the software renderer draws into it.
    Backend::SetCurrentRenderer(nullptr);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}
BENCHMARK(DrawUiSoftware)->Arg(50)->Arg(200);

}  // namespace

BENCHMARK_MAIN();
