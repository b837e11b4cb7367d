/*
 * Turns named events into compact JSON lines and, when a service address is set, also posts them
 * over HTTP. The switch, the name check and the parameter loop in LogEvent all come before the
 * first write, so a refused event leaves no trace in the file or on the network. The file and the
 * switch live in one state object shared by the static methods.
 */
#include "platform/services/Analytics.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/device/DeviceInfo.h"
#include "platform/net/IHttpClient.h"
#include "platform/services/backend/JsonLinesFile.h"

namespace Platform {
namespace {

constexpr size_t kMostNameBytes = 40;
// Counted in bytes, not characters, so a text of multi-byte characters is cut after fewer than 100
// of them.
constexpr size_t kMostTextBytes = 100;

struct State {
    Backend::JsonLinesFile file{"analytics.jsonl"};
    bool enabled = false;
};

State& S() {
    static State s;
    return s;
}

long long NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Cut at a character boundary, so a cut text stays valid UTF-8.
std::string Cut(const std::string& text) {
    // The early return also guarantees that text[100] exists below. If a two-byte character fills
    // bytes 99 and 100, the byte at 100 is a continuation byte, so `end` steps back to 99 and the
    // whole character goes.
    if (text.size() <= kMostTextBytes) return text;
    size_t end = kMostTextBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

// Makes a rejected name fit for one log line: at most 40 bytes, with spaces, control characters
// and non-ASCII bytes shown as '?'. "a b" is logged as "a?b".
std::string Printable(std::string_view name) {
    std::string out;
    for (size_t i = 0; i < name.size() && i < kMostNameBytes; ++i)
        out += (name[i] > 0x20 && name[i] < 0x7f) ? name[i] : '?';
    return out;
}

}  // namespace

void Analytics::OpenDataDir(const std::string& dataDir) {
    S().file.OpenDir(dataDir);
}

void Analytics::SetCollectionEnabled(bool enabled) {
    S().enabled = enabled;
}

bool Analytics::CollectionEnabled() {
    return S().enabled;
}

bool Analytics::IsValidName(std::string_view name) {
    if (name.empty() || name.size() > kMostNameBytes) return false;
    // Spelled out as ASCII ranges, so the result does not depend on the locale.
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!letter(name[0])) return false;
    for (char c : name)
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '_') return false;
    return true;
}

bool Analytics::LogEvent(std::string_view name) {
    return LogEvent(name, {});
}

bool Analytics::LogEvent(std::string_view name, const std::vector<Parameter>& parameters) {
    if (!S().enabled) return false;
    if (!IsValidName(name)) {
        Log::Warn("analytics: event name '" + Printable(name) + "' is not allowed; dropped");
        return false;
    }
    // The ordered variant keeps insertion order, which puts time, event and params in that order
    // in the text.
    nlohmann::ordered_json line;
    line["time"] = NowMs();
    line["event"] = std::string(name);
    if (!parameters.empty()) {
        nlohmann::ordered_json params = nlohmann::ordered_json::object();
        for (const Parameter& p : parameters) {
            // One bad parameter name drops the whole event; nothing has been appended yet at this
            // point.
            if (!IsValidName(p.name)) {
                Log::Warn("analytics: parameter name '" + Printable(p.name) + "' of event '" +
                          std::string(name) + "' is not allowed; dropped");
                return false;
            }
            if (const std::string* text = std::get_if<std::string>(&p.value))
                params[p.name] = Cut(*text);
            else {
                const double v = std::get<double>(p.value);
                // JSON has no NaN or infinity, and the library would write null for them.
                params[p.name] = std::isfinite(v) ? v : 0.0;
            }
        }
        line["params"] = std::move(params);
    }
    // Invalid UTF-8 in a text becomes U+FFFD rather than an exception.
    S().file.Append(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    // With the studio's services configured the event also goes there, once, like every telemetry request.
    if (const std::string url = Settings::GetString("analyticsUrl", ""); !url.empty()) {
        // The posted event reuses the values already cut and cleaned in `line`, but carries the
        // device id instead of the time.
        HttpRequest post;
        post.method = "POST";
        post.url = url;
        nlohmann::ordered_json event = {
            {"event", line["event"]},
            {"params", line.contains("params") ? line["params"] : nlohmann::ordered_json::object()},
            {"player", DeviceInfo::DeviceId()}};
        post.body = event.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        post.headers = {{"Content-Type", "application/json"},
                        {"access-key", Settings::GetString("accessKeyAndroid", "")}};
        post.caFile = Settings::GetString("servicesCaFile", "");
        post.maxResponseBytes = 4096;
        // The result stays true whatever becomes of this request, because it reports the local
        // record only; a failed delivery is logged and not retried here.
        IHttpClient::Current().Send(std::move(post), [](HttpResponse r) {
            if (!r.ok) Log::Warn(std::string("analytics: the event was not delivered: ") + r.error);
        });
    }
    return true;
}

std::vector<std::string> Analytics::RecentEvents() {
    return S().file.Recent();
}

void Analytics::Reset() {
    S().file.Clear();
    S().enabled = false;
}

}  // namespace Platform
