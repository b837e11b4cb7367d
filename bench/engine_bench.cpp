// Engine cost per frame with 1,000 idle objects, and loading a 1,000-object scene file.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"

using namespace Platform;

namespace {

// No Update of its own: the engine still visits it every frame.
class BenchIdle : public Component {
  public:
    float speed = 1.0f;
    Ref<GameObject> target;
    void Fields(FieldVisitor& f) override {
        // These names are the keys that SceneWith writes under "fields".
        f("speed", speed);
        f("target", target);
    }
};

// The counterpart with an Update, so each frame also pays for a call that does a minimum of work.
class BenchTick : public Component {
  public:
    int ticks = 0;
    void Update() override { ++ticks; }
    void Fields(FieldVisitor& f) override { f("ticks", ticks); }
};

LONGARM_COMPONENT(BenchIdle)
LONGARM_COMPONENT(BenchTick)

void FrameWithIdleObjects(benchmark::State& state) {
    Engine& engine = Engine::Instance();
    // The engine is one shared instance, so objects from an earlier benchmark would otherwise be
    // counted here.
    engine.Reset();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        GameObject* o = GameObject::Create(std::string("o").append(std::to_string(i)));
        o->AddComponent<BenchIdle>();
        o->AddComponent<BenchTick>();
    }
    // Run once before timing, so the first frame's one-off work stays out of the per-frame figure.
    engine.Frame(1.0 / 60);  // Start
    for (auto _ : state) engine.Frame(1.0 / 60);
    state.counters["objects"] = count;
    engine.Reset();
}
BENCHMARK(FrameWithIdleObjects)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Builds the scene text in memory, so no disk read is timed. A comma precedes each object but the
// first, and a count of 0 still gives valid JSON with an empty list.
std::string SceneWith(int count) {
    std::string json = R"({"objects": [)";
    for (int i = 0; i < count; ++i) {
        if (i) json += ",\n";
        json += R"({"name": "o)";
        json += std::to_string(i);
        json += R"(", "position": [1, 2], "components": [)";
        // Each target names "o0", the first object, so every BenchIdle carries a reference by
        // name; o0 refers to itself.
        json += R"({"type": "BenchIdle", "fields": {"speed": 2.5, "target": "o0"}}, {"type": "BenchTick"}]})";
    }
    return json + "]}";
}

void LoadSceneFile(benchmark::State& state) {
    Log::SetLevel(Log::Level::Warn);
    const std::string json = SceneWith(static_cast<int>(state.range(0)));
    Engine& engine = Engine::Instance();
    engine.Reset();
    for (auto _ : state) {
        // SkipWithError does not leave the loop body: the reset below still runs, then the loop
        // ends.
        if (!SceneManager::LoadSceneFromText(json, "bench.json", LoadSceneMode::Additive))
            state.SkipWithError("load failed");
        // Additive loading would pile up another 1,000 objects per pass, so the engine is emptied
        // each time, with the clock stopped.
        state.PauseTiming();
        engine.Reset();
        state.ResumeTiming();
    }
    // Total bytes over all iterations, from which the library reports a rate per second.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(json.size()));
}
BENCHMARK(LoadSceneFile)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
