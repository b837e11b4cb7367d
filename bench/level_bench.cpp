// The shipped levels as a player meets them, each beside a bare SDL2 baseline in the same run:
//  - loading a level scene to its first playable frame (drawn) against the bare SDL2 program's whole
//  start-up;
//  - one frame during a drag (game update and drawing, software renderer, 540x960) against plain SDL copies
//  of
//    the same sprites;
//  - headless play with fixed steps and no drawing, in game seconds per wall second, on a typical level and
//    with a 60-segment rope.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "BareCopies.h"
#include "BareStartup.h"
#include "level/GameplayController.h"
#include "level/HintController.h"
#include "level/LevelBot.h"
#include "level/LevelSession.h"
#include "level/MapController.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/device/Reachability.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Renderer2D.h"
#include "platform/render/backend/RenderContext.h"
#include "rope/MouseInput.h"
#include "rope/Rope.h"
#include "ui/PanelGameplay.h"

using namespace Assets::Larkspan::Script;
using BenchTiming::BareStartupMicros;
using BenchTiming::Clock;
using BenchTiming::Micros;
using Platform::Vector2;

namespace {

struct Game {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    LevelSession session;

    Game() {
        SDL_Init(0);
        surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        SDL_RenderSetLogicalSize(renderer, 1080, 1920);
        Platform::Backend::SetCurrentRenderer(renderer);
        Platform::Log::SetLevel(Platform::Log::Level::Error);
        Platform::Assets::SetRoot(LONGARM_ASSETS_DIR "/");
        // The rasters the build made, next to the game as it ships.
        Platform::Renderer2D::Instance().SetRasterCache("", LONGARM_BAKED_RASTERS);
        Platform::Settings::Load();
        Platform::Prefs::Install(nullptr);
        Platform::Reachability::SetInterfaceProbe([] { return true; });
        const std::string real = LONGARM_ASSETS_DIR "/scenes/MainScene.json";
        std::string error;
        if (!session.Open(std::filesystem::exists(real) ? real : LONGARM_CHECK_MAIN, error))
            std::fprintf(stderr, "level_bench: %s\n", error.c_str());
    }
    void Start(int map) {
        std::string error;
        if (!session.StartLevel(map, error)) std::fprintf(stderr, "level_bench: %s\n", error.c_str());
    }
    void StartFile(const std::string& file) {
        std::string error;
        if (!session.StartScene(file, error)) std::fprintf(stderr, "level_bench: %s\n", error.c_str());
    }
    void Draw() {
        Platform::Renderer2D::Instance().DrawFrame();
        SDL_RenderFlush(renderer);
    }
    static std::vector<Vector2> HintPath() {
        MapController* map = GameplayController::instance->mapController.Get();
        return map->objHint->GetComponent<HintController>()->PathPoints();
    }
    static std::vector<float> HintWaits() {
        MapController* map = GameplayController::instance->mapController.Get();
        return map->objHint->GetComponent<HintController>()->PathWaits();
    }
    static int Segments() { return LevelBot::CurrentHand()->rope->Count(); }
};

Game& Shared() {
    static Game game;
    return game;
}

// A level from its file to its first playable frame, drawn. Argument 0: textures warm (a later level of a
// run); 1: every texture dropped first, so the sprites are rasterised again (the first level of the first
// run); 2: textures dropped but the raster cache on disk warm (the first level of any later run); 3: as 1
// without the rasters the build made (what every first level cost before the build made them).
void BM_LevelLoadBesideBareStartup(benchmark::State& state) {
    Game& g = Shared();
    const bool cold = state.range(0) != 0;
    const std::string cacheDir = std::filesystem::temp_directory_path() /
                                 ("longarm_level_bench_rasters_" + std::to_string(::getpid()));
    if (state.range(0) == 3) Platform::Renderer2D::Instance().SetRasterCache("");
    if (state.range(0) == 2) {
        Platform::Renderer2D::Instance().SetRasterCache(cacheDir, LONGARM_BAKED_RASTERS);
        for (int map : {5, 9, 12}) {  // a run before this one left its rasters behind
            Platform::Renderer2D::Instance().ReleaseTextures();
            g.Start(map);
            g.Draw();
        }
    }
    const int maps[] = {5, 9, 12};
    double ours = 0, bare = 0;
    size_t k = 0;
    for (auto _ : state) {
        if (cold) Platform::Renderer2D::Instance().ReleaseTextures();
        auto t0 = Clock::now();
        g.Start(maps[k++ % 3]);
        g.Draw();
        auto t1 = Clock::now();
        ours += Micros(t0, t1);
        bare += BareStartupMicros();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["level_ms"] = ours / n / 1000.0;
    state.counters["bare_startup_ms"] = bare / n / 1000.0;
    state.counters["ratio"] = bare > 0 ? ours / bare : 0;
    Platform::Renderer2D::Instance().SetRasterCache("", LONGARM_BAKED_RASTERS);
    if (state.range(0) == 2) {
        std::error_code ec;
        std::filesystem::remove_all(cacheDir, ec);
    }
}

// Level 5 with the arm wrapped round every shelf; the finger then swings the hand to and fro on the last leg,
// so every frame moves the arm.
struct DragScene {
    LevelBot bot;
    std::vector<BenchBare::Copy> calls;
    long differentPixels = 0;

    // The drag frame of level `map`: the hint path (its waits kept) with the hand then swinging to and fro
    // on its last leg.
    DragScene(Game& g, bool hud, int map = 5) {
        g.Start(map);
        // The bare loop copies the world's sprites; without the heads-up display both pictures are the same.
        if (!hud && PanelGameplay::instance) PanelGameplay::instance->Hide(false);
        std::vector<Vector2> path = Game::HintPath();
        const Vector2 a = path[path.size() - 2], b = path.back();
        path.pop_back();
        for (int i = 0; i < 100000; ++i) path.push_back(i % 2 ? a + (b - a) * 0.3f : a + (b - a) * 0.65f);
        bot.Follow(path, Game::HintWaits());
        for (int i = 0; i < 1200 && bot.next() < path.size() - 99990; ++i) Frame(g);
        for (int i = 0; i < 3; ++i) Frame(g);
        Frame(g);
        calls = BenchBare::LastFrameCopies();
        const auto* px = static_cast<const Uint32*>(g.surface->pixels);
        std::vector<Uint32> ours(px, px + g.surface->h * g.surface->pitch / 4);
        Bare(g);
        for (size_t i = 0; i < ours.size(); ++i)
            if (ours[i] != px[i]) ++differentPixels;
    }
    void Frame(Game& g) {
        bot.Step();
        g.session.Frame();
        g.Draw();
    }
    // The same copies through plain SDL calls, in output pixels as the world pass draws.
    void Bare(Game& g) {
        SDL_RenderSetLogicalSize(g.renderer, 0, 0);
        SDL_SetRenderDrawColor(g.renderer, 0, 0, 0, 255);
        SDL_RenderClear(g.renderer);
        BenchBare::Replay(g.renderer, calls);
        SDL_RenderFlush(g.renderer);
        SDL_RenderSetLogicalSize(g.renderer, 1080, 1920);
    }
};

void BM_DragFrameBesideBareSdl(benchmark::State& state) {
    Game& g = Shared();
    DragScene scene(g, false, static_cast<int>(state.range(0)));
    if (scene.differentPixels > 0) state.SkipWithError("the bare loop draws a different picture");
    double ours = 0, bare = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        scene.Frame(g);
        auto t1 = Clock::now();
        scene.Bare(g);
        auto t2 = Clock::now();
        ours += Micros(t0, t1);
        bare += Micros(t1, t2);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_us"] = ours / n;
    state.counters["bare_us"] = bare / n;
    state.counters["ratio"] = bare > 0 ? ours / bare : 0;
    state.counters["sprites"] = static_cast<double>(scene.calls.size());
    int rotated = 0;
    for (const auto& c : scene.calls) rotated += c.rotated ? 1 : 0;
    state.counters["rotated"] = rotated;
    state.counters["segments"] = Game::Segments();
}

// The same frame as the player sees it, with the heads-up display over the level.
void BM_DragFrameWithHud(benchmark::State& state) {
    Game& g = Shared();
    DragScene scene(g, true);
    for (auto _ : state) scene.Frame(g);
    const Platform::Renderer2D::Stats& stats = Platform::Renderer2D::Instance().lastFrame();
    state.counters["world_sprites"] = stats.spritesDrawn;
    state.counters["mask_runs"] = stats.maskRuns;
    state.counters["particles"] = stats.particlesDrawn;
}

// Whole rounds of a typical level, headless: the hint drag to the win, no drawing.
void BM_HeadlessRound(benchmark::State& state) {
    Game& g = Shared();
    const int map = static_cast<int>(state.range(0));
    double wall = 0, game = 0;
    for (auto _ : state) {
        g.Start(map);
        LevelBot bot;
        bot.Follow(Game::HintPath(), Game::HintWaits());
        const long long before = g.session.frames;
        auto t0 = Clock::now();
        const std::string result = g.session.Play(bot);
        wall += Micros(t0, Clock::now()) / 1e6;
        game += static_cast<double>(g.session.frames - before) * g.session.step;
        if (result != "win") state.SkipWithError("the hint path did not win");
    }
    state.counters["game_s_per_wall_s"] = wall > 0 ? game / wall : 0;
}

// The arm wound round a pillar until it has 60 segments, then the hand keeps circling: headless frames.
void BM_HeadlessSixtySegments(benchmark::State& state) {
    Game& g = Shared();
    g.StartFile(LONGARM_BENCH_DIR "/levels/SceneMap Spiral.json");
    const Vector2 centre{0.0f, 0.25f};  // the pillar, with the level root lowered by 0.25
    std::vector<Vector2> path = {LevelBot::CurrentHand()->Position(), {1.7f, -1.4f}};
    for (int i = 0; i < 4000; ++i) {
        const float a = -0.9f + 0.35f * static_cast<float>(i);
        path.push_back(centre + Vector2{std::cos(a), std::sin(a)} * 1.6f);
    }
    LevelBot bot;
    bot.tolerance = 0.2f;
    bot.Follow(path);
    for (int i = 0; i < 20000 && Game::Segments() < 60 && bot.status() == LevelBot::Status::running; ++i) {
        bot.Step();
        g.session.Frame();
    }
    if (Game::Segments() < 60) state.SkipWithError("the arm did not reach 60 segments");
    // From here the hand swings to and fro on a short arc, so the arm keeps its length and bends.
    const Vector2 at = LevelBot::CurrentHand()->Position() - centre;
    const float a0 = std::atan2(at.y, at.x);
    std::vector<Vector2> swing;
    for (int i = 0; i < 100000; ++i) {
        const float a = a0 + (i % 2 ? -0.3f : 0.0f);
        swing.push_back(centre + Vector2{std::cos(a), std::sin(a)} * 1.6f);
    }
    bot.Follow(swing);
    const int from = Game::Segments();
    double wall = 0;
    long long frames = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        bot.Step();
        g.session.Frame();
        wall += Micros(t0, Clock::now()) / 1e6;
        ++frames;
    }
    state.counters["segments_from"] = from;
    state.counters["segments_to"] = Game::Segments();
    state.counters["game_s_per_wall_s"] = wall > 0 ? static_cast<double>(frames) * g.session.step / wall : 0;
}

}  // namespace

BENCHMARK(BM_LevelLoadBesideBareStartup)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
// Level 5, and level 35 (the busiest of the level objects: three lit blocks, the smoke, a laser, a dog and a
// bucket).
BENCHMARK(BM_DragFrameBesideBareSdl)->Arg(5)->Arg(35)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragFrameWithHud)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeadlessRound)->Arg(5)->Arg(12)->Arg(30)->Arg(35)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessSixtySegments)->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK_MAIN();
