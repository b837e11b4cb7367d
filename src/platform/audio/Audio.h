#pragma once
// The game's sound: one music stream with fades and any number of effects, over the installed backend.

#include <memory>
#include <string>

#include "platform/audio/AudioBackend.h"

namespace Platform {

// Main thread only. The silent backend is installed until UseDevice() (or Install) replaces it, so tests
// and headless runs open no audio device. Clips are asset paths; a missing or broken file logs one line and
// plays nothing. Volumes are 0..1; more plays as 1.
class Audio {
  public:
    Audio() = delete;

    // Plays through SDL_mixer from now on; the device opens on the first sound actually played.
    static void UseDevice();
    // Replaces the backend (nullptr: the silent one); what was playing stops and handles are forgotten.
    // Mute and pause states carry over.
    static void Install(std::unique_ptr<AudioBackend> backend);
    static AudioBackend& Backend();
    // Back to the silent backend; closes the device if it was opened (about 55 ms). Call before SDL_Quit.
    static void Shutdown();
    static bool DeviceOpen();
    // Once per frame (the engine's frame hook calls it): starts queued music.
    static void Update();

    // Starts `clip` on the music stream, fading in over fadeMs (music already playing fades out first).
    // Returns a handle > 0, or 0 when nothing plays.
    static int PlayMusic(const std::string& clip, bool loop, int fadeMs, float volume = 1.0f);
    static void StopMusic(int fadeMs);
    static void SetMusicVolume(float volume);
    // The handle of the music last started while it plays, else 0.
    static int MusicHandle();

    // Starts an effect on a free channel; returns a handle > 0, or 0 when nothing plays. A handle names
    // one play: once its sound ends, calls with it do nothing.
    static int PlayEffect(const std::string& clip, bool loop, float volume);
    // Gets an effect ready for its first play: read now, decoded with the device (the UI's clicks).
    static void Preload(const std::string& clip);
    // Stops one effect, fading over fadeMs (a few ms avoid a click).
    static void StopEffect(int handle, int fadeMs = kStopFadeMs);
    static bool EffectPlaying(int handle);
    static void SetEffectVolume(int handle, float volume);
    static void StopAllEffects(int fadeMs = kStopFadeMs);

    // Muting sets the volume to 0 and back: what plays goes on silently and is heard again when unmuted.
    static void SetMusicMuted(bool muted);
    static bool MusicMuted();
    static void SetEffectsMuted(bool muted);
    static bool EffectsMuted();

    // Application pause: every channel and the music hold their place; effects asked for while paused
    // are dropped and music asked for starts on resume. Repeated calls change nothing.
    static void SetPaused(bool paused);
    static bool Paused();

    static constexpr int kStopFadeMs = 20;
};

}  // namespace Platform
