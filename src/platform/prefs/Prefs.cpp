#include "platform/prefs/Prefs.h"

#include "platform/prefs/MemoryPrefStore.h"
#include "platform/prefs/SqlitePrefStore.h"

#include <chrono>
#include <filesystem>
#include <future>
#include <system_error>
#include <variant>

namespace Platform {
namespace {

struct Slot {
    std::unique_ptr<PrefStore> store = std::make_unique<MemoryPrefStore>();
    std::future<std::unique_ptr<PrefStore>> opening;  // a file store being opened on a thread
    // While a store that did not exist is being made: what it holds meanwhile (nothing, and the values of
    // SetStringSoon), so that reads need not wait for its file to be synced.
    std::unique_ptr<MemoryPrefStore> fresh;
};

Slot& slot() {
    static Slot s;
    return s;
}

// The installed store, once a pending open has finished (it is waited for here).
std::unique_ptr<PrefStore>& Installed() {
    Slot& s = slot();
    if (s.opening.valid()) s.store = s.opening.get();
    if (s.fresh) {
        for (const auto& [key, value] : s.fresh->Values())
            if (const auto* text = std::get_if<std::string>(&value)) s.store->SetStringSoon(key, *text);
        s.fresh.reset();
    }
    return s.store;
}

// The store to read: a fresh one's stand-in while its file is still being made, else the installed one.
PrefStore& Reading() {
    Slot& s = slot();
    if (s.fresh && s.opening.valid() &&
        s.opening.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return *s.fresh;
    return *Installed();
}

// Nothing of a store at `path` (no file, no -wal, -shm or -journal beside it).
bool NothingAt(const std::string& path) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        if (std::filesystem::exists(path + suffix, ec) || ec) return false;
    return true;
}

std::string StorePath(const std::string& dataDir) {
    std::string path = dataDir;
    if (!path.empty() && path.back() != '/') path += '/';
    return path + "prefs.db";
}

}  // namespace

PrefStore& Prefs::Store() {
    return *Installed();
}

void Prefs::Install(std::unique_ptr<PrefStore> store) {
    Installed() = store ? std::move(store) : std::make_unique<MemoryPrefStore>();
}

bool Prefs::OpenDataDir(const std::string& dataDir) {
    Install(SqlitePrefStore::Open(StorePath(dataDir)));
    return Store().Persistent();
}

void Prefs::OpenDataDirInBackground(const std::string& dataDir) {
    Installed();  // an earlier open finishes first
    const std::string path = StorePath(dataDir);
    const bool nothingYet = NothingAt(path);
    try {
        slot().opening = std::async(std::launch::async, [path] { return SqlitePrefStore::Open(path); });
        if (nothingYet) slot().fresh = std::make_unique<MemoryPrefStore>();
    } catch (const std::system_error&) {  // no thread to be had: open it here
        OpenDataDir(dataDir);
    }
}

int Prefs::GetInt(std::string_view key, int def) {
    return Reading().GetInt(key, def);
}
float Prefs::GetFloat(std::string_view key, float def) {
    return Reading().GetFloat(key, def);
}
std::string Prefs::GetString(std::string_view key, std::string_view def) {
    return Reading().GetString(key, def);
}
bool Prefs::SetInt(std::string_view key, int value) {
    return Store().SetInt(key, value);
}
bool Prefs::SetFloat(std::string_view key, float value) {
    return Store().SetFloat(key, value);
}
bool Prefs::SetString(std::string_view key, std::string_view value) {
    return Store().SetString(key, value);
}
bool Prefs::SetStringSoon(std::string_view key, std::string_view value) {
    if (&Reading() == slot().fresh.get()) return slot().fresh->SetString(key, value);
    return Store().SetStringSoon(key, value);
}
bool Prefs::HasKey(std::string_view key) {
    return Reading().HasKey(key);
}
bool Prefs::DeleteKey(std::string_view key) {
    return Store().DeleteKey(key);
}
bool Prefs::DeleteAll() {
    return Store().DeleteAll();
}

}  // namespace Platform
