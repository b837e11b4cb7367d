// Time the frame thread spends in network code while loopback servers misbehave over HTTP and HTTPS:
// per 60 Hz frame, the Send calls plus the delivery of finished requests (callbacks included). Reports
// p50/p99/max per frame; the goal is under 2 ms in every frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackServer.h"
#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"

using LongarmTest::LoopbackServer;
using Clock = std::chrono::steady_clock;

namespace {

const char* const kRoutes[] = {
    "/hang",       "/trickle",    "/status/500", "/big/length", "/big/chunked",
    "/big/close",  "/bomb",       "/noise",      "/noise-gzip", "/to?where=file:///etc/passwd",
    "/redirect/4", "/redirect/3", "/ok",
};
constexpr size_t kMaxInFlight = 48;
constexpr auto kFrame = std::chrono::microseconds(16667);

void ReportFrames(benchmark::State& state, std::vector<double> micros) {
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) {
        return micros[std::min(micros.size() - 1, static_cast<size_t>(q * micros.size()))];
    };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = micros.back();
    state.counters["frames_over_2ms"] = static_cast<double>(
        std::count_if(micros.begin(), micros.end(), [](double us) { return us > 2000.0; }));
}

// One iteration is one frame: start a request when fewer than kMaxInFlight are running (alternating HTTP
// and HTTPS through every nasty route), deliver the finished ones, then sleep out the frame.
void BM_FrameNetworkTimeUnderNastyServers(benchmark::State& state) {
    Platform::Log::SetLevel(Platform::Log::Level::Warn);
    LoopbackServer http(LoopbackServer::Kind::Http);
    LoopbackServer https(LoopbackServer::Kind::Https);
    if (!http.running() || !https.running()) {
        state.SkipWithError("loopback servers did not start");
        return;
    }
    Platform::HttpClient client;
    std::vector<double> micros;
    micros.reserve(static_cast<size_t>(state.max_iterations));
    size_t next = 0;
    auto completed = std::make_shared<long>(0);
    auto failed = std::make_shared<long>(0);
    auto frameEnd = Clock::now() + kFrame;
    for (auto _ : state) {
        const auto start = Clock::now();
        if (client.pendingCount() < kMaxInFlight) {
            LoopbackServer& server = (next & 1) ? https : http;
            Platform::HttpRequest request;
            request.url = server.Url(kRoutes[(next / 2) % std::size(kRoutes)]);
            request.caFile = server.caFile();
            client.Send(std::move(request), [completed, failed](Platform::HttpResponse r) {
                ++*completed;
                if (!r.ok) ++*failed;
            });
            ++next;
        }
        client.DeliverCompleted();
        const auto end = Clock::now();
        const double us = std::chrono::duration<double, std::micro>(end - start).count();
        micros.push_back(us);
        state.SetIterationTime(us / 1e6);
        std::this_thread::sleep_until(frameEnd);
        frameEnd += kFrame;
    }
    state.counters["requests"] = static_cast<double>(next);
    state.counters["completed"] = static_cast<double>(*completed);
    state.counters["failed"] = static_cast<double>(*failed);
    ReportFrames(state, std::move(micros));
    client.Shutdown();
    Platform::Log::SetLevel(Platform::Log::Level::Info);
}
BENCHMARK(BM_FrameNetworkTimeUnderNastyServers)
    ->Iterations(900)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The delivery call of a frame with nothing finished: what every frame pays when the network is quiet.
void BM_DeliverWithNothingFinished(benchmark::State& state) {
    LoopbackServer http;
    Platform::HttpClient client;
    Platform::HttpRequest request;
    request.url = http.Url("/hang");
    request.totalTimeoutMs = 60000;
    client.Send(request, [](Platform::HttpResponse) {});  // the worker runs, one request in flight
    for (auto _ : state) client.DeliverCompleted();
    client.Shutdown();
}
BENCHMARK(BM_DeliverWithNothingFinished);

}  // namespace

BENCHMARK_MAIN();
