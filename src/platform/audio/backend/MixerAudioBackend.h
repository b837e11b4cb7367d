#pragma once
// The SDL_mixer backend: opens the audio device on the first sound played and decodes each clip once.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace Platform {

class MixerAudioBackend : public AudioBackend {
  public:
    // Frames of the device buffer: about 23 ms at 44.1 kHz, the delay between a mix and the speaker
    // (bench/audio_bench measures a tap's sound through it).
    static constexpr int kBufferFrames = 1024;
    MixerAudioBackend() = default;
    // Closes the device if it was opened.
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    int PlayEffect(const std::shared_ptr<AudioClip>& clip, bool loop, float volume) override;
    void StopEffect(int channel, int fadeMs) override;
    void SetEffectVolume(int channel, float volume) override;
    bool EffectPlaying(int channel) override;
    void StopAllEffects(int fadeMs) override;
    bool PlayMusic(const std::shared_ptr<AudioClip>& clip, bool loop, int fadeMs, float volume) override;
    void StopMusic(int fadeMs) override;
    void SetMusicVolume(float volume) override;
    bool MusicPlaying() override;
    void SetPaused(bool paused) override;
    void Update() override;
    void Preload(const std::shared_ptr<AudioClip>& clip) override;
    bool DeviceOpen() const override { return open_; }

    // Output format of the open device (0 before it opens).
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }

  private:
    bool EnsureOpen();
    Mix_Chunk* Chunk(const std::shared_ptr<AudioClip>& clip);
    Mix_Music* Music(const std::shared_ptr<AudioClip>& clip);
    void StartQueuedMusic();
    void Close();

    struct Decoded {
        std::shared_ptr<AudioClip> clip;  // holds the bytes music streams from
        Mix_Chunk* chunk = nullptr;
        Mix_Music* music = nullptr;
    };
    struct Queued {
        Mix_Music* music = nullptr;
        bool loop = false;
        int fadeMs = 0;
        float volume = 1.0f;
    };

    std::vector<std::shared_ptr<AudioClip>> preload_;  // decoded as the device opens
    std::map<std::string, Decoded> chunks_;
    std::map<std::string, Decoded> musics_;
    Queued queued_;
    bool hasQueued_ = false;
    bool tried_ = false;
    bool open_ = false;
    bool paused_ = false;
    int frequency_ = 0;
    int channels_ = 0;
    int mixChannels_ = 0;
};

}  // namespace Platform
