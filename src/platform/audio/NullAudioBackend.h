#pragma once
// The silent backend: plays nothing, opens no device, and can record every call for tests.

#include <set>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace Platform {

// One call a NullAudioBackend received.
struct AudioCall {
    enum class Op {
        PlayEffect,
        StopEffect,
        SetEffectVolume,
        StopAllEffects,
        PlayMusic,
        StopMusic,
        SetMusicVolume,
        SetPaused,
        Preload
    };
    Op op = Op::PlayEffect;
    std::string clip;  // asset path (plays only)
    bool loop = false;
    float volume = 0.0f;
    int channel = -1;
    int fadeMs = 0;
    bool paused = false;
};

// Effects sound until stopped, music until stopped: there is no clock. Channels are never reused.
class NullAudioBackend : public AudioBackend {
  public:
    explicit NullAudioBackend(bool record = false) : record_(record) {}

    int PlayEffect(const std::shared_ptr<AudioClip>& clip, bool loop, float volume) override;
    void StopEffect(int channel, int fadeMs) override;
    void SetEffectVolume(int channel, float volume) override;
    bool EffectPlaying(int channel) override { return playing_.count(channel) > 0; }
    void StopAllEffects(int fadeMs) override;
    bool PlayMusic(const std::shared_ptr<AudioClip>& clip, bool loop, int fadeMs, float volume) override;
    void StopMusic(int fadeMs) override;
    void SetMusicVolume(float volume) override;
    bool MusicPlaying() override { return musicPlaying_; }
    void SetPaused(bool paused) override;
    void Preload(const std::shared_ptr<AudioClip>& clip) override;

    // Calls received, oldest first (only when recording).
    std::vector<AudioCall> calls;
    // The recorded calls of one kind.
    std::vector<AudioCall> CallsOf(AudioCall::Op op) const;
    // Channels sounding now, and the music clip last started ("" after StopMusic).
    const std::set<int>& playing() const { return playing_; }
    const std::string& musicClip() const { return musicClip_; }

  private:
    void Record(AudioCall call);

    bool record_;
    int nextChannel_ = 0;
    std::set<int> playing_;
    std::string musicClip_;
    bool musicPlaying_ = false;
};

}  // namespace Platform
