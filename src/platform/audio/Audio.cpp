/*
 * Maps the handles that callers hold onto the channels the installed backend reuses, and passes
 * the work itself to that backend. Shared state lives in one static object. An effect handle
 * counts as current while `voices` gives it a channel and `channelOwner` gives that channel back
 * to it, so a play that takes over a channel makes the older handle stale. Muting is a gain of 0
 * applied on the way to the backend, while the requested volumes stay stored here. Installing a
 * backend also registers the frame hook that drives its Update.
 */
#include "platform/audio/Audio.h"

#include <unordered_map>

#include "platform/audio/AudioClip.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/backend/MixerAudioBackend.h"
#include "platform/core/Engine.h"

namespace Platform {
namespace {

constexpr int kAudioHookOrder = 3000;  // after routines, tweens and the physics sync
// A trigger, not a cap: if all 256 voices still sound, nothing is dropped and the next one is
// stored as the 257th.
constexpr size_t kVoiceSweep = 256;    // handles kept before ended ones are forgotten

struct Voice {
    int channel = -1;
    // The volume asked for, not the muted gain, so unmuting can restore it.
    float volume = 1.0f;
};

struct State {
    std::unique_ptr<AudioBackend> backend = std::make_unique<NullAudioBackend>();
    std::unordered_map<int, Voice> voices;      // live effect handles
    std::unordered_map<int, int> channelOwner;  // channel -> the handle that last started on it
    // Not reset by Install, so a handle from a replaced backend cannot match a newer sound.
    int nextHandle = 1;
    int musicHandle = 0;
    float musicVolume = 1.0f;
    bool musicMuted = false;
    bool effectsMuted = false;
    bool paused = false;
    bool hooked = false;
};

State& S() {
    static State s;
    return s;
}

void Hook() {
    State& s = S();
    // Install runs again on every swap and on shutdown; a second hook would update the backend
    // twice per frame.
    if (s.hooked) return;
    s.hooked = true;
    Engine::Instance().AddFrameHook([] { Audio::Update(); }, kAudioHookOrder);
}

float EffectGain(float volume) {
    return S().effectsMuted ? 0.0f : volume;
}
float MusicGain(float volume) {
    return S().musicMuted ? 0.0f : volume;
}

// The channel of a handle whose sound still belongs to it, or -1.
int ChannelOf(int handle) {
    // Does not ask the backend whether the sound has ended: a finished effect keeps its channel
    // here until that channel is reused or swept.
    State& s = S();
    auto it = s.voices.find(handle);
    if (it == s.voices.end()) return -1;
    auto owner = s.channelOwner.find(it->second.channel);
    if (owner == s.channelOwner.end() || owner->second != handle) {
        s.voices.erase(it);
        return -1;
    }
    return it->second.channel;
}

std::shared_ptr<AudioClip> Playable(const std::string& path) {
    std::shared_ptr<AudioClip> clip = AudioClip::Get(path);
    return clip && clip->Ok() ? clip : nullptr;
}

}  // namespace

void Audio::UseDevice() {
    Install(std::make_unique<MixerAudioBackend>());
}

void Audio::Install(std::unique_ptr<AudioBackend> backend) {
    State& s = S();
    s.backend.reset();  // closes a device before another may open it
    s.backend = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    s.voices.clear();
    s.channelOwner.clear();
    s.musicHandle = 0;
    // A new backend has not heard of the pause, and SetPaused would return early because the flag
    // is already set.
    if (s.paused) s.backend->SetPaused(true);
    Hook();
}

AudioBackend& Audio::Backend() {
    return *S().backend;
}

void Audio::Shutdown() {
    Install(nullptr);
}

bool Audio::DeviceOpen() {
    return S().backend->DeviceOpen();
}

void Audio::Update() {
    S().backend->Update();
}

int Audio::PlayMusic(const std::string& clip, bool loop, int fadeMs, float volume) {
    State& s = S();
    std::shared_ptr<AudioClip> c = Playable(clip);
    // Leaves before any state changes, so music already playing keeps its handle and volume.
    if (!c) return 0;
    s.musicVolume = volume;
    if (!s.backend->PlayMusic(c, loop, fadeMs < 0 ? 0 : fadeMs, MusicGain(volume))) {
        s.musicHandle = 0;
        return 0;
    }
    s.musicHandle = s.nextHandle++;
    return s.musicHandle;
}

void Audio::StopMusic(int fadeMs) {
    State& s = S();
    s.musicHandle = 0;
    s.backend->StopMusic(fadeMs < 0 ? 0 : fadeMs);
}

void Audio::SetMusicVolume(float volume) {
    State& s = S();
    s.musicVolume = volume;
    s.backend->SetMusicVolume(MusicGain(volume));
}

int Audio::MusicHandle() {
    State& s = S();
    // Music that ends by itself is noticed only here, when the handle is asked for.
    if (s.musicHandle && !s.backend->MusicPlaying()) s.musicHandle = 0;
    return s.musicHandle;
}

void Audio::Preload(const std::string& clip) {
    if (std::shared_ptr<AudioClip> c = Playable(clip)) S().backend->Preload(c);
}

int Audio::PlayEffect(const std::string& clip, bool loop, float volume) {
    State& s = S();
    if (s.paused) return 0;
    std::shared_ptr<AudioClip> c = Playable(clip);
    if (!c) return 0;
    if (s.voices.size() >= kVoiceSweep) {
        for (auto it = s.voices.begin(); it != s.voices.end();) {
            if (s.backend->EffectPlaying(it->second.channel)) {
                ++it;
                continue;
            }
            auto owner = s.channelOwner.find(it->second.channel);
            // The channel may have passed to a newer handle, whose entry must stay.
            if (owner != s.channelOwner.end() && owner->second == it->first) s.channelOwner.erase(owner);
            it = s.voices.erase(it);
        }
    }
    int channel = s.backend->PlayEffect(c, loop, EffectGain(volume));
    if (channel < 0) return 0;
    int handle = s.nextHandle++;
    auto previous = s.channelOwner.find(channel);
    // If handle 7 had channel 2 and the new sound gets channel 2 as handle 8, 7 is forgotten, so
    // StopEffect(7) cannot cut off 8.
    if (previous != s.channelOwner.end()) s.voices.erase(previous->second);
    s.channelOwner[channel] = handle;
    s.voices[handle] = {channel, volume};
    return handle;
}

void Audio::StopEffect(int handle, int fadeMs) {
    int channel = ChannelOf(handle);
    if (channel < 0) return;
    State& s = S();
    s.backend->StopEffect(channel, fadeMs < 0 ? 0 : fadeMs);
    // Forgotten at once, so EffectPlaying(handle) is false even while the fade still sounds.
    s.voices.erase(handle);
    s.channelOwner.erase(channel);
}

bool Audio::EffectPlaying(int handle) {
    int channel = ChannelOf(handle);
    return channel >= 0 && S().backend->EffectPlaying(channel);
}

void Audio::SetEffectVolume(int handle, float volume) {
    int channel = ChannelOf(handle);
    if (channel < 0) return;
    State& s = S();
    // Stored even while muted, when the backend gets 0. ChannelOf has just found the entry, so the
    // lookup creates none.
    s.voices[handle].volume = volume;
    s.backend->SetEffectVolume(channel, EffectGain(volume));
}

void Audio::StopAllEffects(int fadeMs) {
    State& s = S();
    s.backend->StopAllEffects(fadeMs < 0 ? 0 : fadeMs);
    s.voices.clear();
    s.channelOwner.clear();
}

void Audio::SetMusicMuted(bool muted) {
    State& s = S();
    if (s.musicMuted == muted) return;
    s.musicMuted = muted;
    s.backend->SetMusicVolume(MusicGain(s.musicVolume));
}

bool Audio::MusicMuted() {
    return S().musicMuted;
}

void Audio::SetEffectsMuted(bool muted) {
    State& s = S();
    if (s.effectsMuted == muted) return;
    s.effectsMuted = muted;
    for (auto& [handle, voice] : s.voices) {
        auto owner = s.channelOwner.find(voice.channel);
        if (owner != s.channelOwner.end() && owner->second == handle)
            s.backend->SetEffectVolume(voice.channel, EffectGain(voice.volume));
    }
}

bool Audio::EffectsMuted() {
    return S().effectsMuted;
}

void Audio::SetPaused(bool paused) {
    State& s = S();
    if (s.paused == paused) return;
    s.paused = paused;
    s.backend->SetPaused(paused);
}

bool Audio::Paused() {
    return S().paused;
}

}  // namespace Platform
