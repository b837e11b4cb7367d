// The game's network work on the frame thread: frames of the engine while the telemetry sender, the remote
// configuration and the more-games feed talk to a loopback server through the real curl client. Each
// iteration is one frame in which requests are running or finishing; the counters give the worst frame.
// Side by side: the same frames with no request at all.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Settings.h"
#include "platform/net/IHttpClient.h"
#include "promo/CC_PushMoreGames.h"
#include "telemetry/LogManager.h"
#include "telemetry/NetManager.h"
#include "telemetry/NetRunner.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// A plain loopback server answering like the services: records, configuration, a feed of 100 games.
struct Loopback {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    Loopback() {
        server.set_tcp_nodelay(true);
        server.Post("/", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"code":"200","msg":"ok"})", "application/json");
        });
        server.Get("/api/remote_config.jsp", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"code":"0","msg":"ok","data":{"Rate_indexShow":5,"Push_indexShow":3}})",
                            "application/json");
        });
        server.Get("/more_game/files/android.xml", [](const httplib::Request&, httplib::Response& res) {
            std::string feed = "<moregames>";
            for (int i = 0; i < 100; ++i)
                feed += "<app><link>https://s.test/?id=g" + std::to_string(i) +
                        "</link><icon></icon><name>G" + std::to_string(i) + "</name></app>";
            res.set_content(feed + "</moregames>", "application/xml");
        });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
    }
    ~Loopback() {
        server.stop();
        thread.join();
    }
};

void Frames(benchmark::State& state, bool network) {
    static Loopback loopback;
    const std::string base = "http://127.0.0.1:" + std::to_string(loopback.port);
    Platform::Engine::Instance().Reset();
    Platform::Settings::Set("applicationId", "org.longarm.game");
    Platform::Settings::Set("remoteServiceUrl", network ? base : "");
    Platform::Settings::Set("promoServiceUrl", network ? base : "");
    Platform::Settings::Set("loggingAddresses",
                            network ? "[\"org.longarm.game=" + base + "/?apikey=k\"]" : "[]");
    ZephNetWork::NetManager::Destroy();
    Platform::GameObject::Create("NetRunner")->AddComponent<ZephNetWork::NetRunner>();
    Platform::GameObject::Create("Promo")->AddComponent<Assets::Larkspan::Script::CC_PushMoreGames>();
    double worst = 0.0, total = 0.0;
    long frames = 0;
    std::vector<double> times;
    for (auto _ : state) {
        // Ten records a frame keep requests running in every frame measured.
        if (network)
            for (int i = 0; i < 10; ++i)
                LogManager::LogLevel(1, ZephNetWork::LevelDifficulty::Normal, 3,
                                     ZephNetWork::PassLevelStatus::Pass, "storyMode");
        const auto t0 = std::chrono::steady_clock::now();
        Platform::Engine::Instance().Frame(kFrame);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        worst = std::max(worst, frames > 2 ? ms : 0.0);  // the first frames start the components
        if (frames > 2) times.push_back(ms);
        total += ms;
        ++frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));  // the transfers run meanwhile
    }
    state.counters["worst_frame_ms"] = worst;
    state.counters["mean_frame_ms"] = total / static_cast<double>(std::max(1L, frames));
    std::sort(times.begin(), times.end());
    state.counters["p99_frame_ms"] = times.empty() ? 0.0 : times[times.size() * 99 / 100];
    Platform::Engine::Instance().Reset();
}

void BM_FramesWithRequests(benchmark::State& state) {
    Frames(state, true);
}
void BM_FramesWithoutNetwork(benchmark::State& state) {
    Frames(state, false);
}

}  // namespace

BENCHMARK(BM_FramesWithoutNetwork)->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FramesWithRequests)->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
