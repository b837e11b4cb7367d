#pragma once
// Small helpers for the preference tests: a temporary folder and a log-line recorder.

#include "platform/core/Log.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace PrefsTest {

// A fresh folder under the system temp dir, removed with everything in it at the end.
class TempDir {
  public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "longarm-prefs-XXXXXX").string();
        path = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    std::string File(std::string_view name) const { return path + "/" + std::string(name); }
    std::string path;
};

// Records every log line written while it lives.
class LogCapture {
  public:
    struct Line {
        Platform::Log::Level level;
        std::string text;
    };
    LogCapture() { Platform::Log::SetSink(&Record, this); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    ~LogCapture() { Platform::Log::SetSink(nullptr, nullptr); }

    // Lines at Warn or above.
    std::vector<std::string> Problems() const {
        std::vector<std::string> out;
        for (const Line& l : lines) {
            if (l.level >= Platform::Log::Level::Warn) out.push_back(l.text);
        }
        return out;
    }
    void Clear() { lines.clear(); }
    std::vector<Line> lines;

  private:
    static void Record(Platform::Log::Level level, std::string_view text, void* self) {
        static_cast<LogCapture*>(self)->lines.push_back({level, std::string(text)});
    }
};

}  // namespace PrefsTest
