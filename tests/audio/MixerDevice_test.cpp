// The SDL_mixer backend on SDL's dummy and disk drivers: the device opens only for a sound actually played,
// our OGG files decode to their probed length, and the disk driver's output is heard while playing and
// silent while paused.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "AudioTestKit.h"
#include "audio/SoundMusicController.h"
#include "platform/audio/Audio.h"
#include "platform/audio/ClipProbe.h"
#include "platform/core/GameObject.h"
#include "progress/VariableController.h"

using namespace Platform;
namespace fs = std::filesystem;

namespace {

// Drives the real mixer through the audio layer, with SDL's driver picked by environment
// variables. A test creates its Driver first, then calls UseDevice, and the first sound played
// opens the device. The disk tests poll the size of the growing raw file, note the byte position
// at which something changed, shut audio down so that the file is complete, and compare the level
// on either side of that position. Byte counts thus serve as the clock, with 0.3 s of 44100 Hz
// stereo being 52920 bytes.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// RMS of S16 samples in bytes [from, to) of raw output, in 0..1.
double Rms(const std::string& raw, size_t from, size_t to) {
    // Both ends are rounded down to an even offset so that a sample's two bytes stay together: a
    // range of 5 to 9 becomes 4 to 8.
    from &= ~size_t{1};
    to = std::min(to, raw.size()) & ~size_t{1};
    double sum = 0;
    size_t n = 0;
    for (size_t i = from; i + 1 < to; i += 2) {
        // Low byte first. The casts to unsigned keep a byte of 0x80 or more from spreading its
        // sign over the other half: 0x00 0x80 gives -32768.
        auto v = static_cast<std::int16_t>(static_cast<std::uint8_t>(raw[i]) |
                                           static_cast<std::uint8_t>(raw[i + 1]) << 8);
        sum += static_cast<double>(v) * v;
        ++n;
    }
    // An empty or reversed range gives 0.0 instead of a division by zero. A constant 16384 gives
    // 0.5.
    return n ? std::sqrt(sum / n) / 32768.0 : 0.0;
}

// Waits (real time, polling) until `done`; false after ten seconds.
bool WaitFor(const std::function<bool()>& done) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The condition is tested before the deadline, so one that already holds returns at once
    // without an update or a sleep.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        // No engine frames run during the wait, so the loop has to update the audio itself.
        Audio::Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Points SDL's audio at a driver for one test and back at the dummy driver afterwards.
class Driver {
  public:
    // SDL reads these variables when its audio starts, so a Driver has to exist before the first
    // sound is played.
    explicit Driver(const char* name, const std::string& file = "") {
        setenv("SDL_AUDIODRIVER", name, 1);
        if (!file.empty()) setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    }
    ~Driver() {
        // Audio goes down while this test's driver is still named. Tests that have already called
        // Shutdown come through here a second time.
        Audio::Shutdown();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        unsetenv("SDL_DISKAUDIOFILE");
    }
};

// Copies the clips the tests name into the Kit's assets folder, which starts empty. The Kit
// outlives the locals of a test body, so a Driver has closed the device before the Kit removes
// anything.
class MixerDevice : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"alarm", "music_home", "click", "win", "laugh_1", "confetti", "touch_enemy"})
            kit.Put(std::string("sounds/") + name + ".ogg",
                    ReadFile(fs::path(LONGARM_ASSETS_DIR) / "sounds" / (std::string(name) + ".ogg")));
        // Digital silence, so that the fade test can demand a level of exactly zero once this
        // track has taken over.
        kit.Put("sounds/silence.wav", AudioTest::Wav(0.5, 44100, 2, false));
    }
    AudioTest::Kit kit;
};

}  // namespace

TEST_F(MixerDevice, OpensOnlyForASoundActuallyPlayed) {
    Driver driver("dummy");
    Audio::UseDevice();
    auto* c = GameObject::Create("Sound")->AddComponent<Assets::Larkspan::Script::SoundMusicController>();
    auto* music = GameObject::Create("Music")->AddComponent<AudioSource>();
    music->music = true;
    c->audioSourceMusic = music;
    c->clipClick = "sounds/click.ogg";
    c->clipBgMusicBegin = "sounds/music_home.ogg";
    using VC = Assets::Larkspan::Script::VariableController;
    VC::SetSound(false);
    VC::SetMusic(false);
    c->PlaySoundClickButton();
    c->PlaySoundClockFast();
    c->PlayMusicHome();
    c->StopSound();
    c->StopMusic();
    EXPECT_FALSE(Audio::DeviceOpen());
    // Asks SDL itself, so that the result does not rest on the audio layer's own account of the
    // device.
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO));

    // The same click that left the device closed above must now open it; music stays switched off.
    VC::SetSound(true);
    c->PlaySoundClickButton();
    EXPECT_TRUE(Audio::DeviceOpen());
    Audio::Shutdown();
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO));
}

TEST_F(MixerDevice, OurSoundsDecodeToTheirProbedLength) {
    Driver driver("dummy");
    Audio::UseDevice();
    // Played at volume 0 just to open the device: Mix_QuerySpec needs an open one, and
    // Mix_LoadWAV_RW converts to its format.
    ASSERT_GT(Audio::PlayEffect("sounds/click.ogg", false, 0.0f), 0);
    ASSERT_TRUE(Audio::DeviceOpen());
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_TRUE(Mix_QuerySpec(&frequency, &format, &channels));
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(LONGARM_ASSETS_DIR) / "sounds")) {
        if (entry.path().extension() != ".ogg") continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::string bytes = ReadFile(entry.path());
        // The memory stream reads from bytes without copying them, and the final 1 has the mixer
        // close the stream.
        Mix_Chunk* chunk =
            Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
        ASSERT_NE(chunk, nullptr) << Mix_GetError();
        // Decoded bytes over bytes per second: at 44100 Hz, stereo, 16 bit that is 176400, so
        // 88200 bytes last 0.5 s.
        double decoded =
            static_cast<double>(chunk->alen) / (frequency * channels * SDL_AUDIO_BITSIZE(format) / 8);
        Mix_FreeChunk(chunk);
        ClipProbe::Result probe = ClipProbe::Read(bytes);
        ASSERT_TRUE(probe.ok) << probe.error;
        EXPECT_NEAR(probe.seconds, decoded, 0.002);
        ++checked;
    }
    // Keeps the test from passing on a folder with few or no OGG files.
    EXPECT_GE(checked, 18);
}

TEST_F(MixerDevice, DiskOutputIsHeardWhilePlayingAndSilentWhilePaused) {
    fs::path out = kit.root / "out.raw";
    Driver driver("disk", out.string());
    Audio::UseDevice();
    ASSERT_GT(Audio::PlayEffect("sounds/alarm.ogg", false, 1.0f), 0);
    ASSERT_TRUE(Audio::DeviceOpen());
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_TRUE(Mix_QuerySpec(&frequency, &format, &channels));
    // Rms reads signed 16-bit samples; levels taken from another format would mean nothing.
    ASSERT_EQ(format, AUDIO_S16SYS);
    const size_t bytesPerSecond = static_cast<size_t>(frequency) * channels * 2;
    auto written = [&] { return fs::exists(out) ? static_cast<size_t>(fs::file_size(out)) : 0u; };

    ASSERT_TRUE(WaitFor([&] { return written() >= bytesPerSecond * 3 / 10; }));
    Audio::SetPaused(true);
    size_t pausedAt = written();
    // A paused device must go on writing. The 0.3 s awaited here is longer than the margin below,
    // which leaves paused output to measure.
    ASSERT_TRUE(WaitFor([&] { return written() >= pausedAt + bytesPerSecond * 3 / 10; }));
    Audio::Shutdown();  // closes the device and the file
    std::string raw = ReadFile(out);

    // Around the pause: a buffer or two mixed before it, and stdio's buffering of the file.
    const size_t margin = 16384;
    // Keeps the subtraction below from wrapping and leaves more than 16384 bytes of playing to
    // measure.
    ASSERT_GT(pausedAt, margin * 2);
    double playing = Rms(raw, 0, pausedAt - margin);
    double paused = Rms(raw, pausedAt + margin, raw.size());
    std::printf("disk output: %zu bytes, RMS %.4f while playing, %.4f while paused\n", raw.size(), playing,
                paused);
    EXPECT_GT(playing, 0.05);
    EXPECT_EQ(paused, 0.0);
}

TEST_F(MixerDevice, NewMusicReplacesTheOldAfterItsFade) {
    fs::path out = kit.root / "out.raw";
    Driver driver("disk", out.string());
    Audio::UseDevice();
    ASSERT_GT(Audio::PlayMusic("sounds/music_home.ogg", true, 0), 0);
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_TRUE(Mix_QuerySpec(&frequency, &format, &channels));
    const size_t bytesPerSecond = static_cast<size_t>(frequency) * channels * 2;
    auto written = [&] { return fs::exists(out) ? static_cast<size_t>(fs::file_size(out)) : 0u; };
    ASSERT_TRUE(WaitFor([&] { return written() >= bytesPerSecond / 4; }));

    // The silent track waits for the home music to fade out, without holding up the caller.
    int silent = Audio::PlayMusic("sounds/silence.wav", true, 150);
    ASSERT_GT(silent, 0);
    EXPECT_EQ(Audio::MusicHandle(), silent);
    size_t switchedAt = written();
    // The handle names the new track at once, so the mixer's own state has to show when the old
    // one's fade is over.
    ASSERT_TRUE(WaitFor([&] { return Mix_PlayingMusic() && Mix_FadingMusic() == MIX_NO_FADING; }));
    ASSERT_TRUE(WaitFor([&] { return written() >= switchedAt + bytesPerSecond / 2; }));
    EXPECT_EQ(Audio::MusicHandle(), silent);
    Audio::Shutdown();
    std::string raw = ReadFile(out);
    // Without the test for a small switchedAt the unsigned subtraction would wrap; the empty range
    // used instead gives 0.0 and fails the check.
    EXPECT_GT(Rms(raw, 0, switchedAt > 16384 ? switchedAt - 16384 : 0), 0.02);
    // Skips 0.3 s for the 150 ms fade and the buffers. With 0.5 s awaited above, at least 0.2 s of
    // silence is measured.
    EXPECT_EQ(Rms(raw, switchedAt + bytesPerSecond * 3 / 10, raw.size()), 0.0);
}

TEST_F(MixerDevice, AWinsSoundsTogetherStayBelowFullScale) {
    // Louder than any moment of a win: the laugh, the win tune and the confetti all at once over the level
    // music (the win tune follows the laugh by 0.5 s, the confetti comes with the pop-up 3 s later).
    fs::path out = kit.root / "win.raw";
    Driver driver("disk", out.string());
    Audio::UseDevice();
    ASSERT_GT(Audio::PlayMusic("sounds/music_home.ogg", true, 0, 0.2f), 0);
    ASSERT_TRUE(Audio::DeviceOpen());
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_TRUE(Mix_QuerySpec(&frequency, &format, &channels));
    const size_t bytesPerSecond = static_cast<size_t>(frequency) * channels * 2;
    auto written = [&] { return fs::exists(out) ? static_cast<size_t>(fs::file_size(out)) : 0u; };
    for (const char* clip : {"sounds/laugh_1.ogg", "sounds/win.ogg", "sounds/confetti.ogg"})
        ASSERT_GT(Audio::PlayEffect(clip, false, 1.0f), 0) << clip;
    ASSERT_TRUE(WaitFor([&] { return written() >= bytesPerSecond * 3 / 2; }));
    Audio::Shutdown();
    std::string raw = ReadFile(out);
    int full = 0, peak = 0;
    for (size_t i = 0; i + 1 < raw.size(); i += 2) {
        // Held as an int, so that the absolute value of -32768 is 32768 and counts as full scale
        // too.
        int v = static_cast<std::int16_t>(static_cast<std::uint8_t>(raw[i]) |
                                          static_cast<std::uint8_t>(raw[i + 1]) << 8);
        v = std::abs(v);
        peak = std::max(peak, v);
        if (v >= 32767) ++full;
    }
    // The peak is raised to at least 1 because the logarithm of zero is not finite; a peak of
    // 16384 prints as -6.0.
    std::printf("win moment: peak %.1f dBFS, %d samples at full scale in %zu bytes\n",
                20.0 * std::log10(std::max(peak, 1) / 32768.0), full, raw.size());
    EXPECT_GT(Rms(raw, 0, raw.size()), 0.02);  // it was heard
    EXPECT_EQ(full, 0);
    // The limit is 31128 in whole numbers, about 0.4 dB below full scale.
    EXPECT_LT(peak, 32767 * 95 / 100);  // headroom
}
