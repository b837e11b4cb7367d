/*
 * Keeps preferences in a sorted map of variants, where the variant's current type is the value's
 * kind. Reads go through Find and then ask for one exact type, and writes either insert a key or
 * overwrite its value in place, whatever kind it had.
 */
#include "platform/prefs/MemoryPrefStore.h"

namespace Platform {
namespace {

template <typename T>
void Assign(MemoryPrefStore::Map& values, std::string_view key, T&& value) {
    // The map's transparent comparison takes the string_view as it is, so a std::string key is
    // built only when inserting.
    auto it = values.find(key);
    if (it == values.end()) {
        values.emplace(std::string(key), PrefValue(std::forward<T>(value)));
    } else {
        it->second = std::forward<T>(value);
    }
}

}  // namespace

const PrefValue* MemoryPrefStore::Find(std::string_view key) const {
    auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
}

int MemoryPrefStore::GetInt(std::string_view key, int def) const {
    const PrefValue* v = Find(key);
    // No conversion between kinds: after SetFloat("a", 2.0f), GetInt("a", 7) gives 7.
    const int* i = v ? std::get_if<int>(v) : nullptr;
    return i ? *i : def;
}

float MemoryPrefStore::GetFloat(std::string_view key, float def) const {
    const PrefValue* v = Find(key);
    const float* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : def;
}

std::string MemoryPrefStore::GetString(std::string_view key, std::string_view def) const {
    const PrefValue* v = Find(key);
    const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string(def);
}

bool MemoryPrefStore::SetInt(std::string_view key, int value) {
    Assign(values, key, value);
    return true;
}

bool MemoryPrefStore::SetFloat(std::string_view key, float value) {
    Assign(values, key, value);
    return true;
}

bool MemoryPrefStore::SetString(std::string_view key, std::string_view value) {
    auto it = values.find(key);
    if (it == values.end()) {
        values.emplace(std::string(key), PrefValue(std::string(value)));
    } else if (auto* s = std::get_if<std::string>(&it->second)) {
        s->assign(value);  // reuses the text's buffer
    } else {
        // The key held a number, so assigning a string switches the variant's kind.
        it->second = std::string(value);
    }
    return true;
}

bool MemoryPrefStore::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

bool MemoryPrefStore::DeleteKey(std::string_view key) {
    auto it = values.find(key);
    // Erases by iterator, as erasing by string_view needs C++23. A key that is absent still counts
    // as success.
    if (it != values.end()) values.erase(it);
    return true;
}

bool MemoryPrefStore::DeleteAll() {
    values.clear();
    return true;
}

}  // namespace Platform
