// The audio facade over a recording backend: clips checked once, handles, mute, pause, lazy device.
#include <gtest/gtest.h>

#include <algorithm>

#include "AudioTestKit.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"

using namespace Platform;
using Op = AudioCall::Op;

namespace {

class AudioFacade : public ::testing::Test {
  protected:
    // The kit member is built before SetUp runs, so these files land in its fresh assets root. The
    // broken file starts with the Ogg page mark, so it can't be turned down by its first four
    // bytes alone.
    void SetUp() override {
        kit.Put("sounds/a.wav", AudioTest::Wav(0.5));
        kit.Put("sounds/b.wav", AudioTest::Wav(1.0));
        kit.Put("sounds/broken.ogg", "OggS but nothing after it");
    }
    AudioTest::Kit kit;
};

// Reuses channel 0 for every effect, as a device with one free channel would.
class OneChannelBackend : public NullAudioBackend {
  public:
    OneChannelBackend() : NullAudioBackend(true) {}
    int PlayEffect(const std::shared_ptr<AudioClip>& clip, bool loop, float volume) override {
        // The base class records the call and picks a channel of its own. That result is dropped
        // and the recorded channel rewritten, so the log agrees with the 0 returned here.
        NullAudioBackend::PlayEffect(clip, loop, volume);
        calls.back().channel = 0;
        return 0;
    }
    // Channel 0 claims to play the whole time. A facade that asked only about the channel would
    // take an old handle for a live one.
    bool EffectPlaying(int channel) override { return channel == 0; }
};

}  // namespace

TEST_F(AudioFacade, PlaysKnownClipsWithTheirSettings) {
    int a = Audio::PlayEffect("sounds/a.wav", false, 0.7f);
    int b = Audio::PlayEffect("sounds/b.wav", true, 2.0f);
    // Handles of started sounds are positive, since 0 is the answer when nothing was played.
    EXPECT_GT(a, 0);
    EXPECT_GT(b, 0);
    EXPECT_NE(a, b);
    auto plays = kit.backend->CallsOf(Op::PlayEffect);
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].clip, "sounds/a.wav");
    EXPECT_FALSE(plays[0].loop);
    EXPECT_FLOAT_EQ(plays[0].volume, 0.7f);
    EXPECT_EQ(plays[1].clip, "sounds/b.wav");
    EXPECT_TRUE(plays[1].loop);
    EXPECT_FLOAT_EQ(plays[1].volume, 2.0f);  // the device clamps; the request is kept
    EXPECT_TRUE(Audio::EffectPlaying(a));
    Audio::StopEffect(a);
    EXPECT_FALSE(Audio::EffectPlaying(a));
    EXPECT_TRUE(Audio::EffectPlaying(b));
}

TEST_F(AudioFacade, MissingOrBrokenFileLogsOnceAndStaysSilent) {
    // Three ways to fail: no such file, a file that can't be read as sound, and a path that climbs
    // out of the assets root.
    const std::string cases[] = {"sounds/missing.ogg", "sounds/broken.ogg", "../outside.ogg"};
    for (const std::string& clip : cases) {
        SCOPED_TRACE(clip);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(Audio::PlayEffect(clip, false, 1.0f), 0);
            EXPECT_EQ(Audio::PlayMusic(clip, true, 100), 0);
        }
        // Three rounds of one effect and one music request make six failures for this clip, yet a
        // single log line names it.
        EXPECT_EQ(kit.LogLines(clip), 1);
        EXPECT_FLOAT_EQ(AudioClip::LengthOf(clip), 0.0f);
    }
    EXPECT_TRUE(kit.backend->calls.empty());
    EXPECT_EQ(Audio::PlayEffect("", false, 1.0f), 0);
}

TEST_F(AudioFacade, StaleHandleDoesNotStopTheChannelsNextSound) {
    auto one = std::make_unique<OneChannelBackend>();
    OneChannelBackend* backend = one.get();
    // This replaces the kit's recorder, so the checks below read the local backend pointer and not
    // kit.backend.
    Audio::Install(std::move(one));
    int first = Audio::PlayEffect("sounds/a.wav", false, 1.0f);
    int second = Audio::PlayEffect("sounds/b.wav", false, 1.0f);  // the first ended; channel 0 again
    ASSERT_GT(second, 0);
    EXPECT_FALSE(Audio::EffectPlaying(first));
    Audio::StopEffect(first);
    Audio::SetEffectVolume(first, 0.1f);
    // Both requests must be dropped before they reach the backend: channel 0 now carries the
    // second sound, which they would stop or turn down.
    EXPECT_TRUE(backend->CallsOf(Op::StopEffect).empty());
    EXPECT_TRUE(backend->CallsOf(Op::SetEffectVolume).empty());
    Audio::StopEffect(second);
    EXPECT_EQ(backend->CallsOf(Op::StopEffect).size(), 1u);
}

TEST_F(AudioFacade, MuteSilencesWithoutStopping) {
    int a = Audio::PlayEffect("sounds/a.wav", true, 0.8f);
    Audio::PlayMusic("sounds/b.wav", true, 0, 0.5f);
    Audio::SetEffectsMuted(true);
    Audio::SetMusicMuted(true);
    int b = Audio::PlayEffect("sounds/b.wav", false, 0.6f);  // starts muted
    Audio::SetEffectsMuted(false);
    Audio::SetMusicMuted(false);

    EXPECT_TRUE(kit.backend->CallsOf(Op::StopEffect).empty());
    EXPECT_TRUE(kit.backend->CallsOf(Op::StopMusic).empty());
    EXPECT_TRUE(Audio::EffectPlaying(a));
    EXPECT_TRUE(Audio::EffectPlaying(b));
    // Entry 1 is the sound started while muted: it asked for 0.6 but reaches the backend at 0. The
    // 0.6 has to be remembered for unmuting.
    EXPECT_FLOAT_EQ(kit.backend->CallsOf(Op::PlayEffect)[1].volume, 0.0f);
    std::vector<float> effectVolumes, musicVolumes;
    for (const AudioCall& c : kit.backend->CallsOf(Op::SetEffectVolume)) effectVolumes.push_back(c.volume);
    for (const AudioCall& c : kit.backend->CallsOf(Op::SetMusicVolume)) musicVolumes.push_back(c.volume);
    // Muting sends one 0.0, for the first sound; the second starts at 0 and needs no call.
    // Unmuting then sends 0.8 and 0.6 in either order. Only these two are sorted, so the leading
    // 0.0 is still checked for its place.
    std::sort(effectVolumes.begin() + 1, effectVolumes.end());  // unmuting walks the sounds in any order
    EXPECT_EQ(effectVolumes, (std::vector<float>{0.0f, 0.6f, 0.8f}));
    // The starting volume of 0.5 goes along with PlayMusic, so this list holds just the mute and
    // the restore.
    EXPECT_EQ(musicVolumes, (std::vector<float>{0.0f, 0.5f}));
}

TEST_F(AudioFacade, PauseHoldsSoundsAndDropsNewEffects) {
    int a = Audio::PlayEffect("sounds/a.wav", true, 1.0f);
    Audio::SetPaused(true);
    Audio::SetPaused(true);  // repeated: no second call
    EXPECT_EQ(Audio::PlayEffect("sounds/b.wav", false, 1.0f), 0);
    Audio::SetPaused(false);
    auto pauses = kit.backend->CallsOf(Op::SetPaused);
    // Three SetPaused requests give two backend calls, one for each real change.
    ASSERT_EQ(pauses.size(), 2u);
    EXPECT_TRUE(pauses[0].paused);
    EXPECT_FALSE(pauses[1].paused);
    // Still one after resuming: an effect asked for during the pause is dropped, not kept for
    // later.
    EXPECT_EQ(kit.backend->CallsOf(Op::PlayEffect).size(), 1u);
    EXPECT_TRUE(Audio::EffectPlaying(a));
}

TEST_F(AudioFacade, MusicSourceOwnsTheStreamUntilAnotherTakesIt) {
    // Two sources on one object compete for the single music stream, so being on the same object
    // doesn't make them share ownership.
    GameObject* object = GameObject::Create("music");
    auto* home = object->AddComponent<AudioSource>();
    auto* level = object->AddComponent<AudioSource>();
    for (AudioSource* s : {home, level}) {
        s->music = true;
        s->loop = true;
        s->fadeSeconds = 0.25f;
    }
    home->clip = "sounds/a.wav";
    level->clip = "sounds/b.wav";
    home->Play();
    EXPECT_TRUE(home->isPlaying());
    level->Play();
    EXPECT_FALSE(home->isPlaying());
    EXPECT_TRUE(level->isPlaying());
    home->Stop();  // no longer its music: the level track goes on
    EXPECT_TRUE(kit.backend->CallsOf(Op::StopMusic).empty());
    level->Stop();
    auto stops = kit.backend->CallsOf(Op::StopMusic);
    ASSERT_EQ(stops.size(), 1u);
    // The source's fade is in seconds and the backend's in milliseconds: 0.25 becomes 250, for
    // stopping here and for starting below.
    EXPECT_EQ(stops[0].fadeMs, 250);
    auto plays = kit.backend->CallsOf(Op::PlayMusic);
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[1].fadeMs, 250);
}

TEST_F(AudioFacade, EffectSourceStopsWithItsObject) {
    GameObject* object = GameObject::Create("effect");
    auto* source = object->AddComponent<AudioSource>();
    source->clip = "sounds/a.wav";
    // A looping sound doesn't end by itself, so the stop counted below has to come from the
    // destruction.
    source->loop = true;
    source->Play();
    ASSERT_TRUE(source->isPlaying());
    GameObject::Destroy(object);
    // The checks come after a frame has run, which gives the destruction time to take effect.
    AudioTest::Kit::Run(1.0 / 60.0);
    EXPECT_EQ(kit.backend->CallsOf(Op::StopEffect).size(), 1u);
    EXPECT_TRUE(kit.backend->playing().empty());
}

TEST_F(AudioFacade, DeviceBackendOpensNothingUntilASoundPlays) {
    Audio::UseDevice();
    EXPECT_FALSE(Audio::DeviceOpen());
    // None of these requests has a sound to act on, so they must pass without opening the device.
    // Each pause and mute is undone again, which leaves the failed effect below to be judged by
    // its missing clip alone.
    Audio::StopMusic(100);
    Audio::StopAllEffects();
    Audio::SetPaused(true);
    Audio::SetPaused(false);
    Audio::SetEffectsMuted(true);
    Audio::SetEffectsMuted(false);
    EXPECT_EQ(Audio::PlayEffect("sounds/missing.ogg", false, 1.0f), 0);  // no clip, no device
    EXPECT_FALSE(Audio::DeviceOpen());
}
