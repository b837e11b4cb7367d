// Fresh state for the localization tests: built-in package tables, an in-memory preference store, no device
// languages, an empty engine, the real assets folder, and the log lines written during the test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/DeviceLocale.h"
#include "platform/localization/Localization.h"
#include "platform/prefs/Prefs.h"

namespace LocTest {

struct LogLine {
    Platform::Log::Level level;
    std::string text;
};

// An assets folder of its own holding only `files` (path -> content), the real one back at Restore or the
// end.
class TempAssets {
  public:
    explicit TempAssets(const std::map<std::string, std::string>& files) {
        std::string pattern = (std::filesystem::temp_directory_path() / "longarm-assets-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) return;
        dir_ = pattern;
        for (const auto& [path, text] : files) {
            const std::filesystem::path full = std::filesystem::path(dir_) / path;
            std::filesystem::create_directories(full.parent_path());
            std::ofstream(full, std::ios::binary) << text;
        }
        Platform::Assets::SetRoot(dir_ + "/");
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;
    ~TempAssets() { Restore(); }
    void Restore() {
        Platform::Assets::SetRoot(LONGARM_ASSETS_DIR "/");
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
        dir_.clear();
    }

  private:
    std::string dir_;
};

class LocFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        Platform::Engine::Instance().Reset();
        Platform::Prefs::Install(nullptr);
        Platform::Localization::Reset();
        Platform::DeviceLocale::SetPreferredLocalesForTest(std::vector<std::string>{});
        Platform::Assets::SetRoot(LONGARM_ASSETS_DIR "/");
        Platform::Log::SetSink(
            [](Platform::Log::Level level, std::string_view text, void* user) {
                static_cast<std::vector<LogLine>*>(user)->push_back({level, std::string(text)});
            },
            &lines);
    }
    void TearDown() override {
        Platform::Log::SetSink(nullptr, nullptr);
        Platform::Engine::Instance().Reset();
        Platform::Localization::Reset();
        Platform::DeviceLocale::SetPreferredLocalesForTest(std::nullopt);
        Platform::Assets::SetRoot("");
        Platform::Prefs::Install(nullptr);
    }

    // Lines at Warn or above written since the test started.
    size_t Problems() const {
        size_t n = 0;
        for (const LogLine& l : lines)
            if (l.level >= Platform::Log::Level::Warn) ++n;
        return n;
    }

    std::vector<LogLine> lines;
};

}  // namespace LocTest
