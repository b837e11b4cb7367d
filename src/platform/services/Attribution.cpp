/*
 * Records bare event names twice: as a timed JSON line appended to a file, and in a queue in
 * memory that RecordedEvents copies out, oldest first. A name must pass the checks before either
 * is touched, so a rejected one changes neither.
 */
#include "platform/services/Attribution.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <deque>

#include "platform/core/Log.h"
#include "platform/services/backend/JsonLinesFile.h"

namespace Platform {
namespace {

constexpr size_t kMostNameBytes = 64;
constexpr size_t kKept = 256;

struct State {
    Backend::JsonLinesFile file{"attribution.jsonl", kKept};
    std::deque<std::string> names;
};

State& S() {
    static State s;
    return s;
}

// Bytes from 0x80 up fail whether char is signed (negative, so below 0x20) or unsigned.
bool Printable(std::string_view name) {
    for (char c : name)
        if (c <= 0x20 || c >= 0x7f) return false;
    return true;
}

}  // namespace

void Attribution::OpenDataDir(const std::string& dataDir) {
    S().file.OpenDir(dataDir);
}

bool Attribution::TrackEvent(std::string_view name) {
    if (name.empty() || name.size() > kMostNameBytes || !Printable(name)) {
        Log::Warn("attribution: an event name that is empty, too long or not printable was dropped");
        return false;
    }
    using namespace std::chrono;
    nlohmann::ordered_json line;
    line["time"] = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    line["event"] = std::string(name);
    // A plain dump throws on invalid UTF-8, which cannot occur here since Printable lets only
    // ASCII through.
    S().file.Append(line.dump());
    S().names.emplace_back(name);
    while (S().names.size() > kKept) S().names.pop_front();
    return true;
}

std::vector<std::string> Attribution::RecordedEvents() {
    return {S().names.begin(), S().names.end()};
}

void Attribution::Reset() {
    S().file.Clear();
    S().names.clear();
}

}  // namespace Platform
