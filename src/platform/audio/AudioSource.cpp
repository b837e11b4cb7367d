/*
 * Drives one sound at a time through the handle its last play returned. Starting stops the
 * previous sound first, and later calls use the handle to reach it. The music stream is shared
 * between sources, so the handle is compared with the current music before it is touched.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/Audio.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"

namespace Platform {

LONGARM_COMPONENT(AudioSource)

namespace {
int Milliseconds(float seconds) {
    // 0.5 gives 500. Negative values and NaN give 0, and the 60 s cap (60000) keeps huge values
    // within int.
    return seconds > 0.0f ? static_cast<int>(std::lround(std::min(seconds, 60.0f) * 1000.0f)) : 0;
}
}  // namespace

void AudioSource::Play() {
    // Runs before the empty check, so Play with no clip still silences the source.
    Stop();
    if (clip.empty()) return;
    handle_ = music ? Audio::PlayMusic(clip, loop, Milliseconds(fadeSeconds), volume)
                    : Audio::PlayEffect(clip, loop, volume);
}

void AudioSource::Stop() {
    if (!handle_) return;
    if (!music)
        Audio::StopEffect(handle_);
    else if (Audio::MusicHandle() == handle_)
        Audio::StopMusic(Milliseconds(fadeSeconds));
    handle_ = 0;
}

bool AudioSource::isPlaying() const {
    if (!handle_) return false;
    return music ? Audio::MusicHandle() == handle_ : Audio::EffectPlaying(handle_);
}

void AudioSource::SetVolume(float value) {
    volume = value;
    if (!handle_) return;
    if (!music)
        Audio::SetEffectVolume(handle_, value);
    else if (Audio::MusicHandle() == handle_)
        Audio::SetMusicVolume(value);
}

void AudioSource::CopySettingsFrom(const AudioSource& other) {
    // handle_ is not copied: with a shared handle, one source could stop the other's sound.
    clip = other.clip;
    loop = other.loop;
    volume = other.volume;
    music = other.music;
    fadeSeconds = other.fadeSeconds;
    playOnAwake = other.playOnAwake;
}

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Fields(FieldVisitor& f) {
    f("clip", clip);
    f("loop", loop);
    f("volume", volume);
    f("music", music);
    f("fadeSeconds", fadeSeconds);
    f("playOnAwake", playOnAwake);
}

}  // namespace Platform
