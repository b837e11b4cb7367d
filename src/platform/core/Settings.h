#pragma once
// Project settings: assets/settings.json, overridden by <data dir>/settings.json and LONGARM_SETTING_<KEY>.

#include <string>
#include <vector>

namespace Platform {

class Settings {
  public:
    // Reads the project file, then the per-user file in `userDataDir` (when given) over it key by key, and
    // applies the engine's own keys (physics layer names, scene objects per frame). A malformed or missing
    // file gives one log line and leaves the defaults. Values are never logged (some are keys or hosts).
    static void Load(const std::string& userDataDir = "");

    // Merges one settings document over the values, key by key, as Load does with each file; false (one log
    // line naming `label`) when it is not a JSON object. For tools and fuzzing.
    static bool MergeText(const std::string& label, const std::string& text);

    // Typed reads. An environment variable LONGARM_SETTING_<KEY> (the key upper-cased, other characters
    // as '_': "adUnitId" -> LONGARM_SETTING_ADUNITID) wins over the files; a value of the wrong type reads
    // as `fallback` (one warning per key).
    static bool Has(const std::string& key);
    static int GetInt(const std::string& key, int fallback);
    static float GetFloat(const std::string& key, float fallback);
    static bool GetBool(const std::string& key, bool fallback);
    static std::string GetString(const std::string& key, const std::string& fallback);
    // A JSON array of strings; from the environment, a JSON array or a comma-separated list.
    static std::vector<std::string> GetStringList(const std::string& key,
                                                  const std::vector<std::string>& fallback = {});

    // Sets one value for this run (tests, developer panel): JSON text ("3", "true", "[\"a\"]"), else a
    // string.
    static void Set(const std::string& key, const std::string& value);
    // Forgets every value (tests).
    static void Clear();

    // The environment variable that overrides `key`.
    static std::string EnvName(const std::string& key);
};

}  // namespace Platform
