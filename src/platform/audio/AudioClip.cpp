/*
 * Keeps one shared clip per path and fills it on first use. Each query goes through the same
 * one-time load, which reads the asset, has the bytes probed and keeps them only if the probe
 * accepts them. After a failed load the clip stays not ok, with empty bytes and zero values.
 */
#include "platform/audio/AudioClip.h"

#include <unordered_map>

#include "platform/audio/ClipProbe.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"

namespace Platform {
namespace {

std::unordered_map<std::string, std::shared_ptr<AudioClip>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<AudioClip>> cache;
    return cache;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Get(const std::string& path) {
    if (path.empty()) return nullptr;
    auto& cache = Cache();
    auto it = cache.find(path);
    if (it != cache.end()) return it->second;
    auto clip = std::make_shared<AudioClip>(path);
    // Clips of missing or broken files are cached too, so repeated plays neither read nor log
    // again.
    cache.emplace(path, clip);
    return clip;
}

float AudioClip::LengthOf(const std::string& path) {
    std::shared_ptr<AudioClip> clip = Get(path);
    return clip ? clip->Length() : 0.0f;
}

void AudioClip::ClearCache() {
    // The next Get of a path makes a new clip, apart from any still held.
    Cache().clear();
}

void AudioClip::Load() {
    if (loaded_) return;
    // Set before reading, so a failed load is not tried again.
    loaded_ = true;
    AssetData data = Assets::Read(path_);
    if (!data) {
        Log::Warn("audio: " + data.error + "; it stays silent");
        return;
    }
    ClipProbe::Result probe = ClipProbe::Read(data.data);
    if (!probe.ok) {
        Log::Warn("audio: '" + path_ + "' is " + probe.error + "; it stays silent");
        return;
    }
    // Moved only after the probe, which reads the same bytes through a view.
    bytes_ = std::move(data.data);
    length_ = static_cast<float>(probe.seconds);
    sampleRate_ = probe.sampleRate;
    channels_ = probe.channels;
    ok_ = true;
}

bool AudioClip::Ok() {
    Load();
    return ok_;
}

float AudioClip::Length() {
    Load();
    return length_;
}

int AudioClip::SampleRate() {
    Load();
    return sampleRate_;
}

int AudioClip::Channels() {
    Load();
    return channels_;
}

const std::string& AudioClip::Bytes() {
    Load();
    return bytes_;
}

void AudioClip::MarkBroken(const std::string& why) {
    // Loading first matters: a later first load would set ok_ back to true.
    Load();
    if (!ok_) return;
    Log::Warn("audio: cannot decode '" + path_ + "': " + why + "; it stays silent");
    ok_ = false;  // the bytes stay: a player may still read them
}

}  // namespace Platform
