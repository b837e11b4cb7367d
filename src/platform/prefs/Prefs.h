#pragma once
// The game's preference store: static calls forwarded to the installed PrefStore (main thread only).

#include "platform/prefs/PrefStore.h"

#include <memory>
#include <string>
#include <string_view>

namespace Platform {

// An in-memory store is installed until a file store replaces it, so tests and headless tools
// need no file. Setters return true when the value is stored (durable for a file store).
class Prefs {
  public:
    Prefs() = delete;

    static int GetInt(std::string_view key, int def = 0);
    static float GetFloat(std::string_view key, float def = 0.0f);
    static std::string GetString(std::string_view key, std::string_view def = {});

    static bool SetInt(std::string_view key, int value);
    static bool SetFloat(std::string_view key, float value);
    static bool SetString(std::string_view key, std::string_view value);

    static bool HasKey(std::string_view key);
    static bool DeleteKey(std::string_view key);
    static bool DeleteAll();

    // Replaces the installed store; nullptr installs a fresh, empty in-memory store.
    static void Install(std::unique_ptr<PrefStore> store);
    // Opens (or creates) dataDir/prefs.db and installs it. When the folder cannot be used, logs one
    // line and installs an in-memory store instead; returns whether the installed store persists.
    static bool OpenDataDir(const std::string& dataDir);
    // The same open on a thread of its own (creating a fresh file syncs it several times), so that the
    // caller can go on with other work; the first use of the store, or the next Install, waits for it.
    static void OpenDataDirInBackground(const std::string& dataDir);
    static PrefStore& Store();

    // True while some change could not be saved yet (kept in memory, written again): the game says that
    // progress can't be saved. False while a store is still being opened.
    static bool Unsaved();
    // Tries at once to write what is unsaved (the game going to the background, where it may be ended without
    // another frame); true when nothing is left unsaved.
    static bool RetryUnsaved();
    // While something is unsaved, the store is told to try again every this many seconds of real time, at
    // the start of a frame (and with every write, and when it closes).
    static constexpr double kRetrySeconds = 2.0;
    static void SetRetrySecondsForTest(double seconds);
};

}  // namespace Platform
