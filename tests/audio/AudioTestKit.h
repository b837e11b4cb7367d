#pragma once
// Helpers of the audio tests: WAV files of known length in a temporary assets folder, a recording
// backend, and the log lines written meanwhile.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/NullAudioBackend.h"

namespace AudioTest {

// A mono 16-bit WAV of `seconds` of a soft tone (silence when `tone` is false).
std::string Wav(double seconds, int rate = 8000, int channels = 1, bool tone = true);

// Per test: an empty assets folder as the assets root, a fresh engine, in-memory prefs (settings on),
// a recording silent backend and a log capture. Everything is undone on destruction.
class Kit {
  public:
    Kit();
    ~Kit();
    Kit(const Kit&) = delete;
    Kit& operator=(const Kit&) = delete;

    // Writes `bytes` to the assets folder at `path` ("sounds/a.wav").
    void Put(const std::string& path, const std::string& bytes);
    // Runs frames of `seconds` each until `total` game seconds have passed.
    static void Run(double total, double seconds = 1.0 / 60.0);
    // Log lines at Info level and above that contain `text`.
    int LogLines(const std::string& text) const;

    Platform::NullAudioBackend* backend = nullptr;
    std::filesystem::path root;
    std::vector<std::string> log;
};

}  // namespace AudioTest
