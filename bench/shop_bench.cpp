// The skin shop and the settings as a player opens them, beside the bare SDL2 program's start in the same
// run:
//  - opening the shop cold (its 11 entries with their pictures, every texture dropped and no raster cache, so
//    the art is rasterised again) to its first frame drawn, against one frame budget (16.7 ms);
//  - switching the language in the settings: every visible text is set and drawn again in one frame.
// Software renderer, 540x960 output, the shipped main scene. Pin it: taskset -c 0,1.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "BareStartup.h"
#include "level/LevelSession.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/device/Reachability.h"
#include "platform/gui/Dropdown.h"
#include "platform/localization/Localization.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Renderer2D.h"
#include "platform/render/backend/RenderContext.h"
#include "ui/PanelHome.h"
#include "ui/PanelSetting.h"
#include "ui/PanelShop.h"

using namespace Assets::Larkspan::Script;
using BenchTiming::BareStartupMicros;
using BenchTiming::Clock;
using BenchTiming::Micros;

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
        Platform::Settings::Load();
        Platform::Prefs::Install(nullptr);
        Platform::Reachability::SetInterfaceProbe([] { return true; });
        Platform::Localization::LoadTables();
        std::string error;
        if (!session.Open(LONGARM_ASSETS_DIR "/scenes/MainScene.json", error))
            std::fprintf(stderr, "shop_bench: %s\n", error.c_str());
        LevelSession::CloseScreens();  // the loading screen goes; the home screen comes back below
        if (PanelHome::instance) PanelHome::instance->Show(false);
        for (int i = 0; i < 3; ++i) Frame();
    }
    void Frame() {
        session.Frame();
        Platform::Renderer2D::Instance().DrawFrame();
        SDL_RenderFlush(renderer);
    }
};

Game& Shared() {
    static Game game;
    return game;
}

// Argument 1: the shop's art cold (every texture dropped, then the home screen drawn again, so the shop's art
// alone is rasterised, as when the player first opens it); 0: warm, for the drawing alone.
void BM_OpenShopBesideBareStartup(benchmark::State& state) {
    const bool cold = state.range(0) != 0;
    Game& g = Shared();
    PanelShop* shop = PanelShop::instance;
    if (!shop || shop->listBtnSkin.size() != 11) {
        state.SkipWithError("the shop did not build its 11 entries");
        return;
    }
    double ours = 0, bare = 0, worst = 0;
    for (auto _ : state) {
        shop->Hide(false);
        if (cold) Platform::Renderer2D::Instance().ReleaseTextures();
        g.Frame();
        auto t0 = Clock::now();
        shop->Show(true);
        g.Frame();
        const double took = Micros(t0, Clock::now());
        ours += took;
        worst = std::max(worst, took);
        bare += BareStartupMicros();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["shop_ms"] = ours / n / 1000.0;
    state.counters["worst_ms"] = worst / 1000.0;
    state.counters["bare_startup_ms"] = bare / n / 1000.0;
    state.counters["budget_ms"] = 1000.0 / 60.0;
}
BENCHMARK(BM_OpenShopBesideBareStartup)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(20);

// The settings over the home screen; each iteration picks the next of German, Korean and English in the
// drop-down and draws the frame: the texts of both screens change, Korean in its own face.
void BM_LanguageSwitchFrame(benchmark::State& state) {
    Game& g = Shared();
    if (PanelShop::instance) PanelShop::instance->Hide(false);
    PanelSetting* settings = PanelSetting::instance;
    Platform::Dropdown* drop = settings ? settings->dropLanguage.Get() : nullptr;
    if (!drop) {
        state.SkipWithError("no settings drop-down");
        return;
    }
    settings->Show(false);
    g.Frame();
    const int values[] = {5, 7, 0};
    size_t k = 0;
    double total = 0, worst = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        drop->SetValue(values[k++ % 3]);
        g.Frame();
        const double took = Micros(t0, Clock::now());
        total += took;
        worst = std::max(worst, took);
    }
    state.counters["switch_frame_ms"] = total / static_cast<double>(state.iterations()) / 1000.0;
    state.counters["worst_ms"] = worst / 1000.0;
    state.counters["budget_ms"] = 1000.0 / 60.0;
    settings->Hide(false);
}
BENCHMARK(BM_LanguageSwitchFrame)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

BENCHMARK_MAIN();
