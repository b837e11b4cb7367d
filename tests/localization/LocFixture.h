// Fresh state for the localization tests: built-in package tables, an in-memory preference store, no device
// languages, an empty engine, the real assets folder, and the log lines written during the test.
#pragma once

#include <gtest/gtest.h>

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
