/*
 * Keeps just the state callers can ask about: which channels have been started, the path of the
 * current music and whether it plays. The play and stop calls update that state first, then pass
 * their arguments to Record, which appends them to calls when recording is on. Fades end at once
 * here, since there is no time to run them in, and volume and pause changes leave no trace except
 * in the recording.
 */
#include "platform/audio/NullAudioBackend.h"

#include "platform/audio/AudioClip.h"

namespace Platform {

void NullAudioBackend::Record(AudioCall call) {
    if (record_) calls.push_back(std::move(call));
}

std::vector<AudioCall> NullAudioBackend::CallsOf(AudioCall::Op op) const {
    std::vector<AudioCall> out;
    for (const AudioCall& c : calls)
        if (c.op == op) out.push_back(c);
    return out;
}

int NullAudioBackend::PlayEffect(const std::shared_ptr<AudioClip>& clip, bool loop, float volume) {
    // Numbers run 0, 1, 2 and so on, so a late StopEffect cannot erase an effect that started
    // afterwards.
    int channel = nextChannel_++;
    playing_.insert(channel);
    Record({AudioCall::Op::PlayEffect, clip->path(), loop, volume, channel, 0, false});
    return channel;
}

void NullAudioBackend::StopEffect(int channel, int fadeMs) {
    playing_.erase(channel);
    Record({AudioCall::Op::StopEffect, "", false, 0.0f, channel, fadeMs, false});
}

void NullAudioBackend::SetEffectVolume(int channel, float volume) {
    Record({AudioCall::Op::SetEffectVolume, "", false, volume, channel, 0, false});
}

void NullAudioBackend::StopAllEffects(int fadeMs) {
    playing_.clear();
    Record({AudioCall::Op::StopAllEffects, "", false, 0.0f, -1, fadeMs, false});
}

bool NullAudioBackend::PlayMusic(const std::shared_ptr<AudioClip>& clip, bool loop, int fadeMs,
                                 float volume) {
    musicClip_ = clip->path();
    musicPlaying_ = true;
    Record({AudioCall::Op::PlayMusic, clip->path(), loop, volume, -1, fadeMs, false});
    return true;
}

void NullAudioBackend::StopMusic(int fadeMs) {
    musicClip_.clear();
    musicPlaying_ = false;
    Record({AudioCall::Op::StopMusic, "", false, 0.0f, -1, fadeMs, false});
}

void NullAudioBackend::SetMusicVolume(float volume) {
    Record({AudioCall::Op::SetMusicVolume, "", false, volume, -1, 0, false});
}

void NullAudioBackend::SetPaused(bool paused) {
    Record({AudioCall::Op::SetPaused, "", false, 0.0f, -1, 0, paused});
}

void NullAudioBackend::Preload(const std::shared_ptr<AudioClip>& clip) {
    // A null clip is recorded with an empty path.
    Record({AudioCall::Op::Preload, clip ? clip->path() : "", false, 0.0f, -1, 0, false});
}

}  // namespace Platform
