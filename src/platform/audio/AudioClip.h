#pragma once
// One sound asset by path: its bytes, format and length, read on first use and shared by every player.

#include <memory>
#include <string>

namespace Platform {

class AudioClip {
  public:
    // The clip of an asset path ("sounds/click.ogg"), made once per path; nullptr for an empty path.
    // Nothing is read until a method below needs the file.
    static std::shared_ptr<AudioClip> Get(const std::string& path);
    // Length in seconds of the clip at `path`; 0 for an empty path or a missing or broken file.
    static float LengthOf(const std::string& path);
    // Forgets every cached clip (tests); clips still held elsewhere stay usable.
    static void ClearCache();

    explicit AudioClip(std::string path) : path_(std::move(path)) {}
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& path() const { return path_; }
    // True when the file was read and is an OGG (Vorbis, Opus) or WAV sound. The first call reads it;
    // a missing or broken file logs one line then and never again.
    bool Ok();
    // Seconds of audio; 0 when !Ok().
    float Length();
    int SampleRate();
    int Channels();
    // The file's bytes (empty when the file could not be read); valid and unchanged as long as the clip
    // lives.
    const std::string& Bytes();
    // A player that cannot decode the bytes marks the clip broken: it logs one line and later plays
    // of the clip stay silent without trying again.
    void MarkBroken(const std::string& why);

  private:
    void Load();

    std::string path_;
    std::string bytes_;
    float length_ = 0.0f;
    int sampleRate_ = 0;
    int channels_ = 0;
    bool loaded_ = false;
    bool ok_ = false;
};

}  // namespace Platform
