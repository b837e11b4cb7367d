/*
 * Keeps setting values in one JSON object shared by the whole process and converts them to the
 * type a caller asks for. Load empties that object, then merges the project file and the per-user
 * file into it, so it has to run before reads that expect file values. The typed getters go
 * through Lookup, which asks the environment first and the stored object second, and give the
 * fallback when the value is absent or does not fit.
 */
#include "platform/core/Settings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <set>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/data/backend/JsonParse.h"
#include "platform/physics/Physics2D.h"

namespace Platform {
namespace {

using Json = nlohmann::json;

struct State {
    std::recursive_mutex mutex;
    Json values = Json::object();
    std::set<std::string> warned;
};

// Built on the first call, so a read made while other globals are still being constructed finds it
// ready.
State& state() {
    static State s;
    return s;
}

// Merges one settings document over the values; false (logged) when it is not a JSON object.
bool MergeFile(const std::string& label, const std::string& text) {
    Json doc;
    std::string error;
    if (!Data::ParseJson(text, doc, error)) {
        Log::Error("settings '" + label + "': " + error + "; its values are ignored");
        return false;
    }
    if (!doc.is_object()) {
        Log::Error("settings '" + label + "': expected a JSON object; its values are ignored");
        return false;
    }
    // The merge goes one level deep: an array or nested object replaces the earlier one whole. A
    // null is stored too and reads as absent, so the per-user file can put a project key back to
    // the caller's fallback.
    for (auto it = doc.begin(); it != doc.end(); ++it) state().values[it.key()] = it.value();
    return true;
}

// The environment's value for `key` as JSON, or null when unset.
Json FromEnvironment(const std::string& key) {
    const char* raw = std::getenv(Settings::EnvName(key).c_str());
    if (!raw) return nullptr;
    Json parsed;
    std::string error;
    // Text that does not parse stays a string, and so does an object. The text null parses to
    // null, which Lookup takes for unset and so goes on to the stored values.
    if (Data::ParseJson(raw, parsed, error) && !parsed.is_object()) return parsed;
    return std::string(raw);
}

Json Lookup(const std::string& key) {
    Json env = FromEnvironment(key);
    if (!env.is_null()) return env;
    std::lock_guard lock(state().mutex);
    auto it = state().values.find(key);
    return it == state().values.end() ? Json() : *it;
}

void WarnType(const std::string& key, const char* expected) {
    std::lock_guard lock(state().mutex);
    if (state().warned.insert(key).second)
        Log::Warn("setting '" + key + "' is not " + expected + "; using the default");
}

}  // namespace

// Different keys can share a variable: ui.scale and ui_scale both give LONGARM_SETTING_UI_SCALE.
// The casts to unsigned char are needed because isalnum and toupper are undefined for a negative
// char.
std::string Settings::EnvName(const std::string& key) {
    std::string name = "LONGARM_SETTING_";
    for (char c : key)
        name += std::isalnum(static_cast<unsigned char>(c))
                    ? static_cast<char>(std::toupper(static_cast<unsigned char>(c)))
                    : '_';
    return name;
}

void Settings::Load(const std::string& userDataDir) {
    {
        std::lock_guard lock(state().mutex);
        // Values given earlier through Set or MergeText are dropped here as well.
        state().values = Json::object();
        state().warned.clear();
    }
    AssetData project = Assets::Read("settings.json");
    if (!project)
        Log::Warn("settings: " + project.error + "; using defaults");
    else
        MergeFile("settings.json", project.data);
    if (!userDataDir.empty()) {
        std::string path = userDataDir + (userDataDir.back() == '/' ? "" : "/") + "settings.json";
        AssetData user = Assets::ReadUserFile(path);
        if (user) MergeFile(path, user.data);  // an absent per-user file is normal
    }
    std::vector<std::string> layers = GetStringList("physicsLayers");
    if (!layers.empty()) LayerMask::SetLayerNames(layers);
    // The lower bound comes before the cast: -5 becomes 1, where a direct cast to size_t would
    // give a huge count.
    SceneManager::SetObjectsPerFrame(static_cast<size_t>(std::max(1, GetInt("sceneObjectsPerFrame", 200))));
}

bool Settings::MergeText(const std::string& label, const std::string& text) {
    std::lock_guard lock(state().mutex);
    return MergeFile(label, text);
}

bool Settings::Has(const std::string& key) {
    return !Lookup(key).is_null();
}

int Settings::GetInt(const std::string& key, int fallback) {
    Json v = Lookup(key);
    if (v.is_null()) return fallback;
    if (v.is_string()) {  // from the environment
        char* end = nullptr;
        std::string s = v.get<std::string>();
        long x = std::strtol(s.c_str(), &end, 10);
        // The whole text must be a number: for 12px strtol stops at the p, so the code falls
        // through to the warning.
        if (!s.empty() && end && *end == '\0' && x >= INT32_MIN && x <= INT32_MAX) return static_cast<int>(x);
    } else if (v.is_number_integer() && v.get<long long>() >= INT32_MIN && v.get<long long>() <= INT32_MAX) {
        return static_cast<int>(v.get<long long>());
    }
    WarnType(key, "an integer");
    return fallback;
}

float Settings::GetFloat(const std::string& key, float fallback) {
    Json v = Lookup(key);
    if (v.is_null()) return fallback;
    if (v.is_number()) return v.get<float>();
    WarnType(key, "a number");
    return fallback;
}

bool Settings::GetBool(const std::string& key, bool fallback) {
    Json v = Lookup(key);
    if (v.is_null()) return fallback;
    if (v.is_boolean()) return v.get<bool>();
    // Lets an environment value of 1 or 0 switch a flag; 2 gives the warning and the fallback.
    if (v.is_number_integer() && (v.get<long long>() == 0 || v.get<long long>() == 1))
        return v.get<long long>() == 1;
    WarnType(key, "true or false");
    return fallback;
}

std::string Settings::GetString(const std::string& key, const std::string& fallback) {
    Json v = Lookup(key);
    if (v.is_null()) return fallback;
    if (v.is_string()) return v.get<std::string>();
    // dump writes the number afresh, so 1.50 comes back as 1.5.
    if (v.is_number() || v.is_boolean()) return v.dump();  // an environment value that parsed as JSON
    WarnType(key, "a string");
    return fallback;
}

std::vector<std::string> Settings::GetStringList(const std::string& key,
                                                 const std::vector<std::string>& fallback) {
    Json v = Lookup(key);
    if (v.is_null()) return fallback;
    std::vector<std::string> out;
    if (v.is_string()) {  // "a,b,c" from the environment
        std::string s = v.get<std::string>();
        size_t start = 0;
        // With <= a trailing comma still yields its empty last entry: "a,b," gives a, b and an
        // empty string. Spaces around entries are kept.
        while (start <= s.size()) {
            size_t comma = s.find(',', start);
            out.push_back(s.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        return out;
    }
    if (v.is_array()) {
        for (auto& e : v) {
            // One element of another type rejects the whole list, not just that element.
            if (!e.is_string()) {
                WarnType(key, "a list of strings");
                return fallback;
            }
            out.push_back(e.get<std::string>());
        }
        return out;
    }
    WarnType(key, "a list of strings");
    return fallback;
}

// An environment variable for the key still wins over the value set here, since Lookup asks it
// first.
void Settings::Set(const std::string& key, const std::string& value) {
    Json parsed;
    std::string error;
    std::lock_guard lock(state().mutex);
    if (Data::ParseJson(value, parsed, error))
        state().values[key] = parsed;
    else
        state().values[key] = value;
    // A new value of the wrong type may warn again.
    state().warned.erase(key);
}

void Settings::Clear() {
    std::lock_guard lock(state().mutex);
    state().values = Json::object();
    state().warned.clear();
}

}  // namespace Platform
