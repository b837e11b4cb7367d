#pragma once
// What plays sound for the Audio facade: the SDL_mixer device, or a silent stand-in for tests and headless
// runs.

#include <memory>

namespace Platform {

class AudioClip;

// Volumes are 0..1 (more plays as 1). Clips reaching a backend have passed AudioClip::Ok(). A backend that
// opens a device does so on its first PlayEffect/PlayMusic, never before.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;

    // Starts an effect; returns its channel (>= 0), or -1 when it cannot play.
    virtual int PlayEffect(const std::shared_ptr<AudioClip>& clip, bool loop, float volume) = 0;
    // Stops a channel, fading over fadeMs (0: at once). An idle channel is ignored.
    virtual void StopEffect(int channel, int fadeMs) = 0;
    virtual void SetEffectVolume(int channel, float volume) = 0;
    // True while the channel sounds (paused counts as sounding).
    virtual bool EffectPlaying(int channel) = 0;
    virtual void StopAllEffects(int fadeMs) = 0;

    // Starts the one music stream; music already playing fades out over fadeMs first, and the new
    // music fades in over fadeMs. False when it cannot play.
    virtual bool PlayMusic(const std::shared_ptr<AudioClip>& clip, bool loop, int fadeMs, float volume) = 0;
    virtual void StopMusic(int fadeMs) = 0;
    virtual void SetMusicVolume(float volume) = 0;
    // True from PlayMusic until the music ends or is stopped (paused counts as playing).
    virtual bool MusicPlaying() = 0;

    // Pauses or resumes every channel and the music; repeated calls change nothing.
    virtual void SetPaused(bool paused) = 0;
    // Once per frame on the main thread (queued music starts here).
    virtual void Update() {}
    // Decodes an effect ahead of its first play (now if the device is open, else as it opens), so the
    // first play starts at once.
    virtual void Preload(const std::shared_ptr<AudioClip>& /*clip*/) {}
    virtual bool DeviceOpen() const { return false; }
};

}  // namespace Platform
