#include "platform/prefs/Prefs.h"

#include "platform/prefs/MemoryPrefStore.h"
#include "platform/prefs/SqlitePrefStore.h"

namespace Platform {
namespace {

std::unique_ptr<PrefStore>& Installed() {
    static std::unique_ptr<PrefStore> store = std::make_unique<MemoryPrefStore>();
    return store;
}

}  // namespace

PrefStore& Prefs::Store() {
    return *Installed();
}

void Prefs::Install(std::unique_ptr<PrefStore> store) {
    Installed() = store ? std::move(store) : std::make_unique<MemoryPrefStore>();
}

bool Prefs::OpenDataDir(const std::string& dataDir) {
    std::string path = dataDir;
    if (!path.empty() && path.back() != '/') path += '/';
    Install(SqlitePrefStore::Open(path + "prefs.db"));
    return Store().Persistent();
}

int Prefs::GetInt(std::string_view key, int def) {
    return Store().GetInt(key, def);
}
float Prefs::GetFloat(std::string_view key, float def) {
    return Store().GetFloat(key, def);
}
std::string Prefs::GetString(std::string_view key, std::string_view def) {
    return Store().GetString(key, def);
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
bool Prefs::HasKey(std::string_view key) {
    return Store().HasKey(key);
}
bool Prefs::DeleteKey(std::string_view key) {
    return Store().DeleteKey(key);
}
bool Prefs::DeleteAll() {
    return Store().DeleteAll();
}

}  // namespace Platform
