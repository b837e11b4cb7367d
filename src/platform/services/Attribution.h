#pragma once
// Local stand-in of the install-attribution SDK: in-app events by name, one JSON line each in the data
// folder's attribution.jsonl.

#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class Attribution {
  public:
    Attribution() = delete;

    // Events go to <dataDir>/attribution.jsonl from now on (empty: memory only).
    static void OpenDataDir(const std::string& dataDir);
    // Records an in-app event with no values; a name that is empty, longer than 64 bytes or not printable
    // ASCII is dropped with one warning. Returns whether it was recorded.
    static bool TrackEvent(std::string_view name);
    // Names recorded since Reset, oldest first (at most the last 256).
    static std::vector<std::string> RecordedEvents();
    static void Reset();
};

}  // namespace Platform
