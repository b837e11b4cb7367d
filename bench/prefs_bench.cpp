// Latency of the preference writes of one level win into a real file store (WAL, synchronous=FULL):
// the win raises CurrentMapId, which raises HighestMapIdAvailable; the next set-up also writes
// CurrentMap. Reports p50/p99/max per win.
#include "platform/prefs/Prefs.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "progress/VariableController.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using Assets::Larkspan::Script::VariableController;
namespace fs = std::filesystem;

namespace {

// mkdtemp replaces the trailing X characters in place, so on success pattern already holds the
// name of the new folder. A failure gives an empty string, which MeasureEach checks.
std::string MakeTempDir() {
    std::string pattern = (fs::temp_directory_path() / "longarm-prefs-bench-XXXXXX").string();
    return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

// Sorts the caller's samples in place and picks by index: with 3000 samples p50 is entry 1500 and
// p99 entry 2970. The clamp keeps the index inside the vector, and an empty vector leaves before
// back() is reached.
void ReportLatencies(benchmark::State& state, std::vector<double>& micros) {
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) {
        return micros[std::min(micros.size() - 1, static_cast<size_t>(q * micros.size()))];
    };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = micros.back();
}

// Runs body once per iteration in a store of its own and times each call separately, since an
// average would hide the slow writes.
template <typename Body>
void MeasureEach(benchmark::State& state, Body body) {
    const std::string dir = MakeTempDir();
    if (dir.empty() || !Platform::Prefs::OpenDataDir(dir)) {
        state.SkipWithError("cannot open a store in a temporary folder");
        return;
    }
    std::vector<double> micros;
    // Room is set aside up front so that growing the vector does not disturb the loop.
    micros.reserve(100000);
    int level = 0;
    for (auto _ : state) {
        // Levels rise from 1, so each iteration writes a new value and never repeats the last one.
        ++level;
        auto start = std::chrono::steady_clock::now();
        body(level);
        auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    ReportLatencies(state, micros);
    // Uninstalls the store before its folder is deleted. The error_code overload below keeps a
    // failed removal from throwing.
    Platform::Prefs::Install(nullptr);
    std::error_code ec;
    fs::remove_all(dir, ec);
}

void BM_LevelWin(benchmark::State& state) {
    MeasureEach(state, [](int level) {
        VariableController::SetCurrentMapId(level);  // also raises HighestMapIdAvailable
    });
}
// The count is fixed so that p99 rests on 3000 samples, about 30 of them above it. Real time is
// used because waiting for the disk costs no CPU time.
BENCHMARK(BM_LevelWin)->Iterations(3000)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_LevelWinAndSetup(benchmark::State& state) {
    MeasureEach(state, [](int level) {
        VariableController::SetCurrentMapId(level);
        VariableController::SetCurrentMap(level + 1);
    });
}
BENCHMARK(BM_LevelWinAndSetup)->Iterations(3000)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Writes one value straight through Prefs, a baseline for the two benchmarks above that go through
// VariableController.
void BM_OneIntWrite(benchmark::State& state) {
    MeasureEach(state, [](int level) { Platform::Prefs::SetInt("CurrentMapId", level); });
}
BENCHMARK(BM_OneIntWrite)->Iterations(3000)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Start-up cost: opening (integrity check with the key index, schema check, loading every row and
// looking for keys in two rows) a store of 300 and of 1,000 values.
void BM_OpenStore(benchmark::State& state) {
    const std::string dir = MakeTempDir();
    const std::string path = dir + "/prefs.db";
    {
        Platform::SqlitePrefStore::Options fast;
        fast.syncOff = true;
        auto store = Platform::SqlitePrefStore::Open(path, fast);
        for (int i = 0; i < state.range(0); ++i) store->SetInt("Skin_" + std::to_string(i), i);
    }
    for (auto _ : state) {
        auto store = Platform::SqlitePrefStore::Open(path);
        benchmark::DoNotOptimize(store->GetInt("Skin_7", 0));
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_OpenStore)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A write while another process holds the file's write lock: kept for a later try, never waited for (the
// frame's budget). Before, each such write waited out a 200 ms busy time-out.
void BM_WriteWhileBusy(benchmark::State& state) {
    const std::string dir = MakeTempDir();
    const std::string path = dir + "/prefs.db";
    auto store = Platform::SqlitePrefStore::Open(path);
    sqlite3* other = nullptr;
    if (sqlite3_open(path.c_str(), &other) != SQLITE_OK ||
        sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot hold the lock");
        return;
    }
    std::vector<double> micros;
    int level = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(store->SetInt("CurrentMapId", ++level));
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    ReportLatencies(state, micros);
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    store.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_WriteWhileBusy)->Iterations(200)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The value is set before the loop, so the timing covers just the getter; no store is opened here.
void BM_Read(benchmark::State& state) {
    Platform::Prefs::SetInt("CurrentMapId", 3);
    for (auto _ : state) benchmark::DoNotOptimize(VariableController::CurrentMapId());
}
BENCHMARK(BM_Read);

}  // namespace

BENCHMARK_MAIN();
