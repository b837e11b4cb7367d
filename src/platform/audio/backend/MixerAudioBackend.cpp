/*
 * Plays effects on mixer channels and one music track at a time, opening the device through
 * EnsureOpen on the first play. Chunk and Music cache what they load by clip path, failures
 * included. New music always goes through queued_: PlayMusic fills it, and StartQueuedMusic
 * empties it once nothing else plays and the game is not paused, called from PlayMusic itself,
 * Update or SetPaused. Update must therefore keep running, or music that waits for a fade-out
 * never starts. Close frees everything in the reverse order of opening.
 */
#include "platform/audio/backend/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/backend/MixerApi.h"
#include "platform/core/Log.h"

namespace Platform {
namespace {

constexpr int kFrequency = 44100;
// The channel count starts here and grows to kMostChannels when all are busy; beyond that,
// PlayEffect drops new effects.
constexpr int kFirstChannels = 16;
constexpr int kMostChannels = 32;

// Effects mix at half scale (-6 dB): the loudest moments (a win's laugh and tune and the confetti over the
// music) then sum below full scale instead of clipping in the mixer.
constexpr float kEffectGain = 0.5f;

// Scales a 0 to 1 volume to the mixer's 0 to 128. An effect at 0.8 gives 0.8 * 0.5 * 128 = 51.2,
// so 51; a volume of 2 counts as 1. Negative input must become 0, because Mix_Volume takes a
// negative value as a query and sets nothing.
int MixVolume(float volume, float gain = 1.0f) {
    if (!(volume > 0.0f)) return 0;  // also NaN
    return static_cast<int>(std::lround(std::min(volume, 1.0f) * gain * MIX_MAX_VOLUME));
}

// SDL_mixer, loaded by EnsureOpen before any other call.
const Backend::MixerApi& Mix() {
    // Not checked for null, so each use has to come after a successful load: behind EnsureOpen or
    // a test of open_.
    return *Backend::Mixer();
}

}  // namespace

MixerAudioBackend::~MixerAudioBackend() {
    Close();
}

bool MixerAudioBackend::EnsureOpen() {
    if (open_) return true;
    if (tried_) return false;  // one attempt: a machine without sound stays silent without retrying
    tried_ = true;
    std::string why;
    if (!Backend::Mixer(&why)) {
        Log::Warn("audio: cannot load the sound mixer (" + why + "); the game goes on silent");
        return false;
    }
    // Set before the audio subsystem starts, which is when SDL reads it. The default priority lets
    // a value set elsewhere win.
    SDL_SetHintWithPriority(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Longarm", SDL_HINT_DEFAULT);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warn(std::string("audio: no audio device (") + SDL_GetError() + "); the game goes on silent");
        return false;
    }
    // Only a warning: the device still opens, and a clip that cannot be decoded is marked broken
    // when it is loaded.
    if ((Mix().Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        Log::Warn(std::string("audio: OGG music support missing (") + Mix_GetError() + ")");
    if (Mix().OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kBufferFrames) != 0) {
        Log::Warn(std::string("audio: cannot open the audio device (") + Mix_GetError() +
                  "); the game goes on silent");
        Mix().Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // The device may differ from what was asked for, so the real format is read back.
    Uint16 format = 0;
    Mix().QuerySpec(&frequency_, &format, &channels_);
    mixChannels_ = Mix().AllocateChannels(kFirstChannels);
    open_ = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    Log::Info("audio: device open (" + std::string(driver ? driver : "?") + ", " +
              std::to_string(frequency_) + " Hz, " + std::to_string(channels_) + " channels)");
    if (paused_) {
        Mix().Pause(-1);
        Mix().PauseMusic();
    }
    // Loading converts a clip to the open device's format, so clips preloaded earlier had to wait
    // until now. A clip listed twice is decoded once, thanks to the cache in Chunk.
    for (const auto& clip : preload_) Chunk(clip);
    preload_.clear();
    return true;
}

void MixerAudioBackend::Preload(const std::shared_ptr<AudioClip>& clip) {
    if (!clip) return;
    if (open_)
        Chunk(clip);
    else
        preload_.push_back(clip);
}

void MixerAudioBackend::Close() {
    // queued_.music points at music owned by musics_, so it must not be started after the frees
    // below.
    hasQueued_ = false;
    if (!open_) return;
    open_ = false;
    // After SDL_Quit the device is gone already; only memory is left to free.
    bool live = SDL_WasInit(SDL_INIT_AUDIO) != 0;
    if (live) {
        Mix().HaltMusic();  // freeing music that fades out would wait for the fade
        Mix().HaltChannel(-1);
    }
    for (auto& [path, d] : musics_)
        if (d.music) Mix().FreeMusic(d.music);
    for (auto& [path, d] : chunks_)
        if (d.chunk) Mix().FreeChunk(d.chunk);
    // The entries go only after their music is freed, because they keep alive the bytes it streams
    // from.
    musics_.clear();
    chunks_.clear();
    if (live) {
        Mix().CloseAudio();
        Mix().Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

// Returns the decoded effect, or null if it cannot be decoded. The null is cached too, so a broken
// clip is tried and marked once.
Mix_Chunk* MixerAudioBackend::Chunk(const std::shared_ptr<AudioClip>& clip) {
    auto it = chunks_.find(clip->path());
    if (it != chunks_.end()) return it->second.chunk;
    const std::string& bytes = clip->Bytes();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Chunk* chunk = rw ? Mix().LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) clip->MarkBroken(Mix_GetError());
    // The clip is not kept: a chunk holds its own decoded samples, unlike streamed music.
    chunks_[clip->path()] = {nullptr, chunk, nullptr};
    return chunk;
}

Mix_Music* MixerAudioBackend::Music(const std::shared_ptr<AudioClip>& clip) {
    auto it = musics_.find(clip->path());
    if (it != musics_.end()) return it->second.music;
    const std::string& bytes = clip->Bytes();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Music* music = rw ? Mix().LoadMUS_RW(rw, 1) : nullptr;  // streams from the clip's bytes
    if (!music) clip->MarkBroken(Mix_GetError());
    musics_[clip->path()] = {clip, nullptr, music};
    return music;
}

int MixerAudioBackend::PlayEffect(const std::shared_ptr<AudioClip>& clip, bool loop, float volume) {
    if (!EnsureOpen()) return -1;
    Mix_Chunk* chunk = Chunk(clip);
    if (!chunk) return -1;
    int channel = Mix().GroupAvailable(-1);
    // With 16 busy channels this grows to min(32, 32) = 32, and the second search can return
    // channel 16. Effects already sounding keep their channels.
    if (channel < 0 && mixChannels_ < kMostChannels) {
        int first = mixChannels_;
        mixChannels_ = Mix().AllocateChannels(std::min(mixChannels_ * 2, kMostChannels));
        if (paused_)
            for (int c = first; c < mixChannels_; ++c) Mix().Pause(c);
        channel = Mix().GroupAvailable(-1);
    }
    if (channel < 0) {
        Log::Debug("audio: every channel is busy; '" + clip->path() + "' is skipped");
        return -1;
    }
    // The volume is set while the channel is idle, so no buffer is mixed at the old one.
    Mix().Volume(channel, MixVolume(volume, kEffectGain));
    if (Mix().PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        Log::Debug("audio: cannot play '" + clip->path() + "': " + Mix_GetError());
        return -1;
    }
    // The number belongs to this effect only while it sounds; once idle, the channel can be handed
    // out again.
    return channel;
}

void MixerAudioBackend::StopEffect(int channel, int fadeMs) {
    if (!open_ || channel < 0 || channel >= mixChannels_ || !Mix().Playing(channel)) return;
    // A paused channel is not mixed, so a fade on it would not end before the resume; it is halted
    // instead.
    if (fadeMs > 0 && !paused_)
        Mix().FadeOutChannel(channel, fadeMs);
    else
        Mix().HaltChannel(channel);
}

void MixerAudioBackend::SetEffectVolume(int channel, float volume) {
    if (!open_ || channel < 0 || channel >= mixChannels_) return;
    // Uses the same gain as PlayEffect, so setting an unchanged volume makes no jump.
    Mix().Volume(channel, MixVolume(volume, kEffectGain));
}

bool MixerAudioBackend::EffectPlaying(int channel) {
    return open_ && channel >= 0 && channel < mixChannels_ && Mix().Playing(channel) != 0;
}

void MixerAudioBackend::StopAllEffects(int fadeMs) {
    if (!open_) return;
    if (fadeMs > 0 && !paused_)
        Mix().FadeOutChannel(-1, fadeMs);
    else
        Mix().HaltChannel(-1);
}

bool MixerAudioBackend::PlayMusic(const std::shared_ptr<AudioClip>& clip, bool loop, int fadeMs,
                                  float volume) {
    if (!EnsureOpen()) return false;
    Mix_Music* music = Music(clip);
    if (!music) return false;
    // Replaces music still waiting, so of several quick calls only the last is heard. With fadeMs
    // 500 over playing music, the old track fades for 500 ms, then an Update starts the new one
    // with its own 500 ms fade-in.
    queued_ = {music, loop, fadeMs, volume};
    hasQueued_ = true;
    // SDL_mixer waits inside Mix_FadeInMusic while older music fades out; the new music is queued instead
    // and starts from Update once the old has gone.
    if (Mix().PlayingMusic()) {
        if (fadeMs > 0 && !paused_) {
            if (Mix().FadingMusic() != MIX_FADING_OUT) Mix().FadeOutMusic(fadeMs);
        } else {
            Mix().HaltMusic();
        }
    }
    StartQueuedMusic();
    // True means the clip loaded and was queued; it may start later.
    return true;
}

void MixerAudioBackend::StartQueuedMusic() {
    if (!hasQueued_ || paused_ || Mix().PlayingMusic()) return;
    // Cleared before the start, so a failed start is logged once and not repeated on each Update.
    hasQueued_ = false;
    Mix().VolumeMusic(MixVolume(queued_.volume));
    // Music counts plays, so 1 is once; PlayChannel counts repeats, where 0 is once.
    int loops = queued_.loop ? -1 : 1;
    int result = queued_.fadeMs > 0 ? Mix().FadeInMusic(queued_.music, loops, queued_.fadeMs)
                                    : Mix().PlayMusic(queued_.music, loops);
    if (result != 0) Log::Debug(std::string("audio: cannot start music: ") + Mix_GetError());
}

void MixerAudioBackend::StopMusic(int fadeMs) {
    hasQueued_ = false;
    if (!open_ || !Mix().PlayingMusic()) return;
    if (fadeMs > 0 && !paused_) {
        // A fade-out already running keeps its own length.
        if (Mix().FadingMusic() != MIX_FADING_OUT) Mix().FadeOutMusic(fadeMs);
    } else {
        Mix().HaltMusic();
    }
}

void MixerAudioBackend::SetMusicVolume(float volume) {
    // Also stored for queued music, which would otherwise start at its old volume.
    queued_.volume = volume;
    if (open_) Mix().VolumeMusic(MixVolume(volume));
}

bool MixerAudioBackend::MusicPlaying() {
    // Queued music counts as playing although it is not heard yet, while music fading out counts
    // as stopped.
    if (hasQueued_) return true;
    return open_ && Mix().PlayingMusic() && Mix().FadingMusic() != MIX_FADING_OUT;
}

void MixerAudioBackend::SetPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    // While the device is closed only the flag changes; EnsureOpen passes it to the mixer.
    if (!open_) return;
    if (paused) {
        Mix().Pause(-1);
        Mix().PauseMusic();
    } else {
        Mix().Resume(-1);
        Mix().ResumeMusic();
        StartQueuedMusic();
    }
}

void MixerAudioBackend::Update() {
    if (open_) StartQueuedMusic();
}

}  // namespace Platform
