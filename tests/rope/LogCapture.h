/*
 * Installs itself as the log sink on construction, stores the text of each message without its
 * level, and lets a test count the messages that contain a substring.
 */
#pragma once
// Collects the log lines written while it lives.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Log.h"

namespace RopeTest {

struct LogCapture {
    std::vector<std::string> lines;
    LogCapture() {
        Platform::Log::SetSink([](Platform::Log::Level, std::string_view m,
                                  void* user) { static_cast<LogCapture*>(user)->lines.emplace_back(m); },
                               this);
    }
    ~LogCapture() { Platform::Log::SetSink(nullptr, nullptr); }
    // The sink holds this object's address, and a copy's destructor would clear the sink while the
    // original still lives.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    int Count(std::string_view part) const {
        int n = 0;
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) ++n;
        return n;
    }
};

}  // namespace RopeTest
