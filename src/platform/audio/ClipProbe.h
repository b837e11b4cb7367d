#pragma once
// Reads a sound file's format and length from its bytes (OGG Vorbis, OGG Opus or WAV) without decoding it.

#include <string>
#include <string_view>

namespace Platform {

class ClipProbe {
  public:
    ClipProbe() = delete;

    struct Result {
        bool ok = false;
        std::string format;  // "ogg-vorbis", "ogg-opus" or "wav"
        int sampleRate = 0;  // Hz
        int channels = 0;
        double seconds = 0;  // length of the audio
        std::string error;   // why the bytes are not a sound file we play
    };

    // Any bytes give a result; a truncated OGG file gives the length of its complete pages.
    static Result Read(std::string_view bytes);
};

}  // namespace Platform
