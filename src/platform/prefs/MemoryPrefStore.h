#pragma once
// A preference store that lives in memory only: the default store, for tests and headless tools.

#include "platform/prefs/PrefStore.h"
#include "platform/prefs/PrefValue.h"

#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace Platform {

class MemoryPrefStore final : public PrefStore {
  public:
    using Map = std::map<std::string, PrefValue, std::less<>>;

    MemoryPrefStore() = default;
    explicit MemoryPrefStore(Map values) : values(std::move(values)) {}

    int GetInt(std::string_view key, int def) const override;
    float GetFloat(std::string_view key, float def) const override;
    std::string GetString(std::string_view key, std::string_view def) const override;

    bool SetInt(std::string_view key, int value) override;
    bool SetFloat(std::string_view key, float value) override;
    bool SetString(std::string_view key, std::string_view value) override;

    bool HasKey(std::string_view key) const override;
    bool DeleteKey(std::string_view key) override;
    bool DeleteAll() override;

    // The stored value of key, or nullptr.
    const PrefValue* Find(std::string_view key) const;
    // Every key and value, sorted by key.
    const Map& Values() const { return values; }
    // Replaces every value at once.
    void Replace(Map newValues) { values = std::move(newValues); }

  private:
    Map values;
};

}  // namespace Platform
