#pragma once
// The key-value preference store behind Platform::Prefs: integers, floats and texts by key.

#include <string>
#include <string_view>

namespace Platform {

// Keys are case-sensitive. A key holds one value of one kind; reading it as another kind gives the
// caller's default, and writing another kind replaces it. Setters return true once the value is
// stored (for a file store: durable on disk); false means it is kept in memory for now (see Unsaved).
class PrefStore {
  public:
    PrefStore() = default;
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;
    virtual ~PrefStore() = default;

    virtual int GetInt(std::string_view key, int def) const = 0;
    virtual float GetFloat(std::string_view key, float def) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view def) const = 0;

    virtual bool SetInt(std::string_view key, int value) = 0;
    virtual bool SetFloat(std::string_view key, float value) = 0;
    virtual bool SetString(std::string_view key, std::string_view value) = 0;

    // True when the key holds a value of any kind.
    virtual bool HasKey(std::string_view key) const = 0;
    virtual bool DeleteKey(std::string_view key) = 0;
    virtual bool DeleteAll() = 0;

    // True while a change made to a store that keeps a file (a value set or deleted) has not reached that
    // file (a full disk, a busy or read-only file): it is kept in memory and written again by every later
    // write and by Retry. Also true while the file cannot be written at all (what the player does now is
    // not kept). A store in memory only has nothing unsaved.
    virtual bool Unsaved() const { return false; }
    // Tries once more to write what is unsaved; true when nothing is left unsaved.
    virtual bool Retry() { return true; }

    // True when writes reach a file that outlives the process.
    virtual bool Persistent() const { return false; }
};

}  // namespace Platform
