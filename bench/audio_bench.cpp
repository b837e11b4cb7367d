// Tap to sound: from the moment a button's click asks for its sound (the game's own path: the sound
// controller's click on the shipped prefab's clips) to the first non-silent frame that SDL's disk audio
// driver writes, plus the one device buffer a real output holds before the speaker. The first click after
// the device opens (a clip loaded on first play would count here) and a later one.
#include <SDL.h>
#include <SDL_mixer.h>
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "audio/SoundMusicController.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/backend/MixerAudioBackend.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/Prefs.h"
#include "progress/VariableController.h"

namespace fs = std::filesystem;
using Assets::Larkspan::Script::SoundMusicController;

namespace {

std::atomic<long long> mixedFrames{0};
// Set at the press: the first mix after it notes when it ran and where its frames begin.
std::atomic<bool> armed{false};
std::atomic<long long> firstMixFrame{-1};
std::atomic<std::int64_t> firstMixNs{0};

std::int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void CountFrames(void*, Uint8*, int len) {
    if (armed.exchange(false)) {
        firstMixFrame = mixedFrames.load();
        firstMixNs = NowNs();
    }
    mixedFrames += len / 4;  // S16 stereo
}

// Runs the game's frames in real time for `ms` milliseconds.
void Live(int ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        Platform::Engine::Instance().Frame(1.0 / 60.0);
        Platform::Audio::Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
}

// Milliseconds from the click to its sound; `warm` clicks once before the measured click.
double TapToSoundMs(bool warm) {
    const fs::path out =
        fs::temp_directory_path() / ("longarm_audio_bench_" + std::to_string(getpid()) + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    Platform::Audio::UseDevice();
    auto* host = Platform::GameObject::Create("SoundMusicController");
    auto* music = Platform::GameObject::Create("Music")->AddComponent<Platform::AudioSource>();
    auto* sound = Platform::GameObject::Create("Sound")->AddComponent<Platform::AudioSource>();
    music->music = true;
    auto* c = host->AddComponent<SoundMusicController>();
    c->audioSourceMusic = music;
    c->audioSourceSound = sound;
    c->clipClick = "sounds/click.ogg";
    c->clipBgMusicBegin = "sounds/music_home.ogg";
    Live(20);
    // The home music opens the device, as at start-up; here at volume 0 so the click's onset is clear.
    mixedFrames = 0;
    c->PlayMusic(c->clipBgMusicBegin, true, 0.0f);
    Mix_SetPostMix(CountFrames, nullptr);  // counts every frame mixed from here until the device closes
    Live(300);
    if (warm) {
        c->PlaySoundClickButton();
        Live(400);
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    Live(100);
    firstMixFrame = -1;
    const std::int64_t pressedNs = NowNs();
    armed = true;
    c->PlaySoundClickButton();
    Live(500);
    Platform::GameObject::Destroy(host);
    Platform::GameObject::Destroy(&music->gameObject());
    Platform::GameObject::Destroy(&sound->gameObject());
    Platform::Engine::Instance().Frame(1.0 / 60.0);
    Platform::Audio::Shutdown();
    const long long counted = mixedFrames.exchange(0);
    std::ifstream in(out, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    const std::string raw = s.str();
    fs::remove(out);
    // The file holds every mixed frame since the device opened; the counter those since it was set, just
    // after the device opened (a buffer or none before it).
    const long long total = static_cast<long long>(raw.size()) / 4;
    const long long offset = total - counted;  // frames written before the counter began
    if (getenv("LONGARM_AUDIO_BENCH_DEBUG")) {
        long long first = -1;
        for (long long f = 0; f < total && first < 0; ++f)
            for (int ch = 0; ch < 2; ++ch) {
                const size_t i = static_cast<size_t>(f * 4 + ch * 2);
                if (std::abs(static_cast<std::int16_t>(static_cast<std::uint8_t>(raw[i]) |
                                                       static_cast<std::uint8_t>(raw[i + 1]) << 8)) > 64)
                    first = f;
            }
        std::fprintf(stderr, "total %lld counted %lld first mix %lld first loud %lld\n", total, counted,
                     firstMixFrame.load(), first);
    }
    const long long from = firstMixFrame.load();
    if (from < 0) return -1.0;
    const double waitMs = static_cast<double>(firstMixNs.load() - pressedNs) / 1e6;  // until the next mix
    for (long long f = offset + from; f < total; ++f) {
        for (int ch = 0; ch < 2; ++ch) {
            const size_t i = static_cast<size_t>(f * 4 + ch * 2);
            const int v = static_cast<std::int16_t>(static_cast<std::uint8_t>(raw[i]) |
                                                    static_cast<std::uint8_t>(raw[i + 1]) << 8);
            if (std::abs(v) > 64) {
                constexpr int kDeviceBuffer =
                    1024;  // frames: the buffer MixerAudioBackend opens the device with
                return waitMs + 1000.0 * static_cast<double>(f - offset - from + kDeviceBuffer) / frequency;
            }
        }
    }
    return -1.0;  // never heard
}

void BM_TapToSound(benchmark::State& state) {
    Platform::Assets::SetRoot(LONGARM_ASSETS_DIR "/");
    Platform::Prefs::Install(nullptr);
    Assets::Larkspan::Script::VariableController::SetSound(true);
    Assets::Larkspan::Script::VariableController::SetMusic(true);
    double worst = 0.0, sum = 0.0;
    int n = 0;
    for (auto _ : state) {
        const double ms = TapToSoundMs(state.range(0) != 0);
        state.SetIterationTime(ms / 1000.0);
        worst = std::max(worst, ms);
        sum += ms;
        ++n;
    }
    state.counters["latency_ms"] = n ? sum / n : 0.0;
    state.counters["worst_ms"] = worst;
    state.counters["goal_ms"] = 50.0;
}
BENCHMARK(BM_TapToSound)
    ->Arg(0)
    ->Arg(1)
    ->ArgNames({"warm"})
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
