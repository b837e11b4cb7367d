#include "platform/prefs/Prefs.h"

#include "platform/prefs/MemoryPrefStore.h"
#include "platform/prefs/SqlitePrefStore.h"

#include "platform/core/Engine.h"

#include <chrono>
#include <future>
#include <system_error>

namespace Platform {
namespace {

using Clock = std::chrono::steady_clock;

struct Slot {
    std::unique_ptr<PrefStore> store = std::make_unique<MemoryPrefStore>();
    std::future<std::unique_ptr<PrefStore>> opening;  // a file store being opened on a thread
    int retryHook = 0;
    double retrySeconds = Prefs::kRetrySeconds;
    Clock::time_point lastRetry{};
};

Slot& slot() {
    static Slot s;
    return s;
}

// The installed store, once a pending open has finished (it is waited for here).
std::unique_ptr<PrefStore>& Installed() {
    Slot& s = slot();
    if (s.opening.valid()) s.store = s.opening.get();
    return s.store;
}

// The store, when it is there: not while it is still being opened.
PrefStore* Ready() {
    Slot& s = slot();
    if (s.opening.valid() && s.opening.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return nullptr;
    return Installed().get();
}

// At the start of a frame: an unsaved change is tried again once the retry interval has passed.
void RetryWhenDue() {
    PrefStore* store = Ready();
    if (!store || !store->Unsaved()) return;
    Slot& s = slot();
    const Clock::time_point now = Clock::now();
    if (now - s.lastRetry < std::chrono::duration<double>(s.retrySeconds)) return;
    s.lastRetry = now;
    store->Retry();
}

void WatchUnsaved() {
    Slot& s = slot();
    if (!s.retryHook) s.retryHook = Engine::Instance().AddFrameHook(RetryWhenDue, -900);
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
    WatchUnsaved();
}

bool Prefs::OpenDataDir(const std::string& dataDir) {
    Install(SqlitePrefStore::Open(StorePath(dataDir)));
    return Store().Persistent();
}

void Prefs::OpenDataDirInBackground(const std::string& dataDir) {
    Installed();  // an earlier open finishes first
    WatchUnsaved();
    try {
        slot().opening = std::async(std::launch::async,
                                    [path = StorePath(dataDir)] { return SqlitePrefStore::Open(path); });
    } catch (const std::system_error&) {  // no thread to be had: open it here
        OpenDataDir(dataDir);
    }
}

bool Prefs::Unsaved() {
    const PrefStore* store = Ready();
    return store && store->Unsaved();
}

bool Prefs::RetryUnsaved() {
    PrefStore* store = Ready();
    if (!store || !store->Unsaved()) return true;
    slot().lastRetry = Clock::now();
    return store->Retry();
}

void Prefs::SetRetrySecondsForTest(double seconds) {
    slot().retrySeconds = seconds;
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
