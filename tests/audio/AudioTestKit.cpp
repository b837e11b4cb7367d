/*
 * Builds 16-bit PCM WAV images in memory and gives each test its own engine, assets, prefs and
 * audio state. The constructor resets that state, points the assets root at a fresh folder, hands
 * a recording backend to the audio facade and then takes over the log sink; the destructor
 * detaches and removes these again. The state is process-wide, so two kits must not be alive at
 * once. A test puts files, drives the facade, then reads the recorded calls and captured lines.
 */
#include "AudioTestKit.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <fstream>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/device/Haptics.h"
#include "platform/prefs/Prefs.h"

namespace AudioTest {
namespace {

// Low byte first, as RIFF wants: 8000 (0x1F40) becomes 40 1F, and 40 1F 00 00 through Put32.
void Put16(std::string& s, unsigned v) {
    s.push_back(static_cast<char>(v & 0xff));
    s.push_back(static_cast<char>((v >> 8) & 0xff));
}
void Put32(std::string& s, unsigned v) {
    Put16(s, v & 0xffff);
    Put16(s, v >> 16);
}

// Lines at Info and above: what the log shows by default.
void Capture(Platform::Log::Level level, std::string_view line, void* user) {
    if (level != Platform::Log::Level::Debug) static_cast<Kit*>(user)->log.emplace_back(line);
}

}  // namespace

std::string Wav(double seconds, int rate, int channels, bool tone) {
    // Rounded to whole frames: 0.001 s at 22050 Hz is 22.05 and gives 22, so the length can be off
    // by half a frame.
    unsigned frames = static_cast<unsigned>(std::lround(seconds * rate));
    unsigned dataBytes = frames * channels * 2;
    std::string s = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 44 of header less 8 is 36. Half a second of
    // mono at 8000 Hz has 8000 data bytes, so 8036 goes here.
    Put32(s, 36 + dataBytes);
    s += "WAVEfmt ";
    Put32(s, 16);
    Put16(s, 1);  // PCM
    Put16(s, channels);
    Put32(s, rate);
    Put32(s, rate * channels * 2);
    Put16(s, channels * 2);
    Put16(s, 16);
    s += "data";
    Put32(s, dataBytes);
    for (unsigned i = 0; i < frames; ++i) {
        double v = tone ? 0.3 * std::sin(2.0 * M_PI * 440.0 * i / rate) : 0.0;
        int sample = static_cast<int>(std::lround(v * 32767.0));
        // The mask keeps the two's complement of a negative sample: -1 is written as FF FF.
        for (int c = 0; c < channels; ++c) Put16(s, static_cast<unsigned>(sample) & 0xffff);
    }
    return s;
}

Kit::Kit() {
    Platform::Engine::Instance().Reset();
    Platform::Time::timeScale = 1.0f;
    Platform::Time::fixedStep = 0.0;
    Platform::Prefs::Install(nullptr);
    Platform::Haptics::SetEnabled(true);
    Platform::Haptics::SetEnabledSource(nullptr);
    root = std::filesystem::temp_directory_path() /
           ("longarm_audio_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    Platform::Assets::SetRoot(root.string());
    Platform::AudioClip::ClearCache();
    auto recorder = std::make_unique<Platform::NullAudioBackend>(true);
    // Taken before the move, which empties the unique_ptr. The facade owns the backend from
    // Install on, so a test that installs another one must not use this pointer afterwards.
    backend = recorder.get();
    Platform::Audio::SetPaused(false);
    Platform::Audio::SetMusicMuted(false);
    Platform::Audio::SetEffectsMuted(false);
    Platform::Audio::Install(std::move(recorder));
    Platform::Log::SetSink(Capture, this);
}

Kit::~Kit() {
    Platform::Log::SetSink(nullptr, nullptr);
    Platform::Engine::Instance().Reset();
    Platform::Audio::SetPaused(false);
    Platform::Audio::Shutdown();
    Platform::AudioClip::ClearCache();
    Platform::Assets::SetRoot("");
    Platform::Prefs::Install(nullptr);
    Platform::Haptics::SetEnabledSource(nullptr);
    // The error_code overload reports failure without throwing, which would end the process from a
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

void Kit::Put(const std::string& path, const std::string& bytes) {
    std::filesystem::path file = root / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

void Kit::Run(double total, double seconds) {
    // The 1e-9 in the loop absorbs rounding: ten steps of 0.1 add up to 0.9999999999999999, which
    // would otherwise cost an eleventh frame for a total of 1.
    double start = Platform::Time::time;
    while (Platform::Time::time - start < total - 1e-9) Platform::Engine::Instance().Frame(seconds);
}

int Kit::LogLines(const std::string& text) const {
    int n = 0;
    for (const std::string& line : log)
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace AudioTest
