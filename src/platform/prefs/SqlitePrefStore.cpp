#include "platform/prefs/SqlitePrefStore.h"

#include "platform/core/Log.h"
#include "platform/prefs/backend/PrefDatabase.h"
#include "platform/prefs/backend/PrefFiles.h"

#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <set>

namespace Platform {
namespace {

namespace fs = std::filesystem;
using PrefDatabase::Inspection;
using Verdict = Inspection::Verdict;

constexpr const char* kUpsert =
    "INSERT INTO prefs(key, kind, ivalue, fvalue, svalue) VALUES(?1, ?2, ?3, ?4, ?5) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, ivalue = excluded.ivalue, "
    "fvalue = excluded.fvalue, svalue = excluded.svalue";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";
// A write on the frame thread never waits for another process's lock: it is kept and tried again. Opening
// (on a thread of its own) and closing may wait.
constexpr int kFrameBusyMs = 0;
constexpr int kOpenBusyMs = 200;
// A store that could not be opened for writing tries again at most this often.
constexpr auto kReopenEvery = std::chrono::seconds(1);

std::string ErrorText(sqlite3* db, int rc) {
    return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

sqlite3* OpenConnection(const std::string& path, const SqlitePrefStore::Options& options, int flags,
                        std::string& error) {
    sqlite3* db = nullptr;
    flags |= SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    int rc = sqlite3_open_v2(path.c_str(), &db, flags, options.vfs.empty() ? nullptr : options.vfs.c_str());
    if (rc != SQLITE_OK) {
        error = ErrorText(db, rc);
        sqlite3_close_v2(db);
        return nullptr;
    }
    PrefDatabase::Harden(db);
    sqlite3_busy_timeout(db, kOpenBusyMs);
    // Until the file is known to be clean, closing must not write into it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return db;
}

std::string RunPragma(sqlite3* db, const char* sql, int& rc) {
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    std::string result;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(st, 0);
            result = t ? reinterpret_cast<const char*>(t) : "";
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(st);
    return result;
}

// The path as an SQLite file: URI, with the characters a URI gives a meaning escaped.
std::string FileUri(const std::string& path) {
    std::string uri = "file:";
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            static const char* hex = "0123456789ABCDEF";
            uri += '%';
            uri += hex[(static_cast<unsigned char>(c) >> 4) & 15];
            uri += hex[static_cast<unsigned char>(c) & 15];
        } else {
            uri += c;
        }
    }
    return uri;
}

// The values of the file at path read through a read-only connection: for a store that cannot write there
// (a read-only medium, a full disk, no room for the log). When even that fails, the file is read as
// unchangeable (which also works where no -shm can be made). Empty when nothing can be read.
MemoryPrefStore::Map ReadOnlyValues(const std::string& path, const SqlitePrefStore::Options& options) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return {};
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::string error;
        const int flags = attempt == 0 ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        sqlite3* db =
            OpenConnection(attempt == 0 ? path : FileUri(path) + "?immutable=1", options, flags, error);
        if (!db) continue;
        Inspection found = PrefDatabase::Inspect(db);
        sqlite3_close_v2(db);
        if (found.verdict != Verdict::Unreadable) return std::move(found.values);
    }
    return {};
}

}  // namespace

struct SqlitePrefStore::Impl {
    std::string path;
    Options options;
    sqlite3* db = nullptr;  // with the statements: the writing connection, when there is one
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    MemoryPrefStore values;
    // What memory holds and the file does not yet: keys whose value (or absence) is still to be written, and
    // a DeleteAll still to be done (then the file is to hold exactly what memory holds).
    std::set<std::string, std::less<>> unsaved;
    bool unsavedAll = false;
    bool failing = false;  // the current run of failures has its log line out
    std::chrono::steady_clock::time_point lastReopen{};

    Impl() = default;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    ~Impl() {
        if (Pending()) {
            // Closing may wait for another process's lock, and try once more to open a store it could not.
            if (db) sqlite3_busy_timeout(db, kOpenBusyMs);
            lastReopen = {};
            if (!Flush())
                Log::Error("prefs: closing with " + std::to_string(unsaved.size() + (unsavedAll ? 1 : 0)) +
                           " changes that could not be saved to " + path);
        }
        Close();
    }

    bool Writable() const { return removeAll != nullptr; }
    bool Pending() const { return unsavedAll || !unsaved.empty(); }
    // Changes not on disk, or a file that cannot be written at all: what the player does now is not kept.
    bool Unsaved() const { return Pending() || !Writable(); }

    void Close() {
        sqlite3_finalize(upsert);
        sqlite3_finalize(remove);
        sqlite3_finalize(removeAll);
        sqlite3_close_v2(db);
        upsert = remove = removeAll = nullptr;
        db = nullptr;
    }

    // Switches a checked connection to its working settings and prepares the statements.
    bool Prepare(bool create, std::string& error) {
        if (sqlite3_db_readonly(db, "main") == 1) {
            error = "the file is read-only";
            return false;
        }
        int rc;
        std::string mode = RunPragma(db, "PRAGMA journal_mode=WAL", rc);
        if (rc != SQLITE_OK || mode != "wal") {
            error = rc != SQLITE_OK ? ErrorText(db, rc) : "cannot switch to write-ahead logging";
            return false;
        }
        RunPragma(db, options.syncOff ? "PRAGMA synchronous=OFF" : "PRAGMA synchronous=FULL", rc);
        if (rc != SQLITE_OK) return Fail(error, rc);
        sqlite3_wal_autocheckpoint(db, options.checkpointPages);
        if (create) {
            std::string sql = std::string("BEGIN IMMEDIATE; ") + PrefDatabase::kCreateTable +
                              "; PRAGMA user_version=" + std::to_string(PrefDatabase::kFormatVersion) +
                              "; COMMIT;";
            rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) {
                Fail(error, rc);
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
                return false;
            }
        }
        const unsigned persistent = SQLITE_PREPARE_PERSISTENT;
        sqlite3_stmt* prepared[3] = {};
        const char* sqls[3] = {kUpsert, kDelete, kDeleteAll};
        for (int i = 0; i < 3; ++i) {
            rc = sqlite3_prepare_v3(db, sqls[i], -1, persistent, &prepared[i], nullptr);
            if (rc != SQLITE_OK) {
                for (sqlite3_stmt* st : prepared) sqlite3_finalize(st);
                return Fail(error, rc);
            }
        }
        upsert = prepared[0];
        remove = prepared[1];
        removeAll = prepared[2];
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        sqlite3_busy_timeout(db, kFrameBusyMs);
        return true;
    }

    bool Fail(std::string& error, int rc) {
        error = ErrorText(db, rc);
        return false;
    }

    int Step(sqlite3_stmt* st) {
        const int rc = sqlite3_step(st);
        sqlite3_reset(st);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    int Write(std::string_view key, const PrefValue& value) {
        if (const float* f = std::get_if<float>(&value); f && std::isnan(*f))
            return SQLITE_OK;  // never stored
        sqlite3_stmt* st = upsert;
        // A default-constructed view has no data pointer, which SQLite would store as NULL.
        sqlite3_bind_text(st, 1, key.data() ? key.data() : "", static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(st, 2, static_cast<int>(value.index()));
        sqlite3_bind_null(st, 3);
        sqlite3_bind_null(st, 4);
        sqlite3_bind_null(st, 5);
        if (auto* i = std::get_if<int>(&value)) sqlite3_bind_int(st, 3, *i);
        if (auto* f = std::get_if<float>(&value)) sqlite3_bind_double(st, 4, *f);
        if (auto* s = std::get_if<std::string>(&value)) {
            sqlite3_bind_text(st, 5, s->data(), static_cast<int>(s->size()), SQLITE_STATIC);
        }
        return Step(st);
    }

    // The file's state of one key made what memory holds.
    int Save(std::string_view key) {
        if (const PrefValue* v = values.Find(key)) return Write(key, *v);
        sqlite3_bind_text(remove, 1, key.data() ? key.data() : "", static_cast<int>(key.size()),
                          SQLITE_STATIC);
        return Step(remove);
    }

    // Every value of memory in one transaction (a fresh file after damage).
    bool WriteAll() {
        if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
        for (const auto& [key, value] : values.Values()) {
            if (Write(key, value) != SQLITE_OK) {
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
                return false;
            }
        }
        return sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    // Writes everything unsaved: one statement for one key, else one transaction (one sync either way). True
    // when nothing is left unsaved; false (one log line per run of failures) keeps it all for the next try.
    bool Flush() {
        if (!Writable() && !Reopen()) return false;
        if (!Pending()) return true;
        const bool single = !unsavedAll && unsaved.size() == 1;
        int rc = single ? SQLITE_OK : sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK && unsavedAll) {
            rc = Step(removeAll);
            for (auto it = values.Values().begin(); rc == SQLITE_OK && it != values.Values().end(); ++it)
                rc = Write(it->first, it->second);
        } else {
            for (auto it = unsaved.begin(); rc == SQLITE_OK && it != unsaved.end(); ++it) rc = Save(*it);
        }
        if (rc == SQLITE_OK && !single) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            const std::string why = ErrorText(db, rc);
            if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return Failed(why);
        }
        unsaved.clear();
        unsavedAll = false;
        if (failing) Log::Info("prefs: saving to " + path + " works again; every kept change is saved");
        failing = false;
        return true;
    }

    bool Failed(const std::string& why) {
        if (!failing) {
            const std::string what = unsavedAll ? "*" : unsaved.empty() ? "" : *unsaved.begin();
            Log::Error("prefs: could not save '" + what + "' to " + path + " (" + why +
                       "); it is kept in memory and written again until it lands");
        }
        failing = true;
        return false;
    }

    // Opens the file for writing, with the checks and salvage of a first open; `fileValues` gets what the
    // file holds. False with the reason when it cannot be written.
    bool OpenForWriting(MemoryPrefStore::Map& fileValues, std::string& error) {
        const bool fresh = options.vfs.empty() && PrefFiles::CreateFresh(path);
        db = OpenConnection(path, options, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
        if (!db) return false;
        if (sqlite3_db_readonly(db, "main") == 1) {  // a read-only medium opens, but only for reading
            error = "the file is read-only";
            Close();
            return false;
        }
        Inspection found = PrefDatabase::Inspect(db);
        if (found.verdict == Verdict::Unreadable) {
            error = found.problem;
            Close();
            return false;
        }
        fileValues = std::move(found.values);
        if (found.verdict != Verdict::Damaged) {
            if (!Prepare(found.verdict == Verdict::Empty, error)) {
                Close();
                return false;
            }
            if (found.verdict == Verdict::Empty) PrefFiles::SyncDirectory(fs::path(path).parent_path());
            // A fresh store's log is started here (one rewrite of the header's version, synced), so that the
            // first value stored, on the frame thread, costs what any later one does.
            if (fresh) {
                const std::string touch =
                    "PRAGMA user_version=" + std::to_string(PrefDatabase::kFormatVersion);
                sqlite3_exec(db, touch.c_str(), nullptr, nullptr, nullptr);
            }
            return true;
        }
        // Damaged: keep the file for inspection, start a fresh one with what could be read.
        Close();
        const std::string count = std::to_string(fileValues.size());
        std::string aside = PrefFiles::MoveAside(path, error);
        if (aside.empty()) {
            error = "damaged: " + found.problem + "; " + error;
            return false;
        }
        db = OpenConnection(path, options, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
        MemoryPrefStore::Map kept = values.Values();  // WriteAll writes memory: the salvage, for now
        values.Replace(fileValues);
        const bool made = db && Prepare(true, error) && WriteAll();
        values.Replace(std::move(kept));
        if (!made) {
            if (error.empty()) error = ErrorText(db, SQLITE_ERROR);
            error = "damaged: " + found.problem + "; cannot create a fresh file: " + error;
            Close();
            return false;
        }
        PrefFiles::SyncDirectory(fs::path(path).parent_path());
        Log::Warn("prefs: " + path + " was damaged (" + found.problem + "); kept it as " + aside +
                  " and started a fresh store with the " + count + " values that could be read");
        return true;
    }

    // For a store that could not be opened for writing: tries again (at most once a second). Once it opens,
    // memory takes what the file holds, with every unsaved change over it, and the changes are then written.
    bool Reopen() {
        const auto now = std::chrono::steady_clock::now();
        if (lastReopen != std::chrono::steady_clock::time_point{} && now - lastReopen < kReopenEvery)
            return Failed("cannot be opened for writing");
        lastReopen = now;
        MemoryPrefStore::Map fileValues;
        std::string error;
        if (!OpenForWriting(fileValues, error)) return Failed(error);
        if (unsavedAll) return true;  // the file is to hold memory alone
        for (const std::string& key : unsaved) {
            if (const PrefValue* v = values.Find(key))
                fileValues.insert_or_assign(key, *v);
            else
                fileValues.erase(key);
        }
        values.Replace(std::move(fileValues));
        return true;
    }

    // True when value is already on disk under key, so the write can be skipped.
    bool Unchanged(std::string_view key, const PrefValue& value) const {
        if (unsavedAll || unsaved.count(key)) return false;
        const PrefValue* cur = values.Find(key);
        if (!cur || cur->index() != value.index()) return false;
        if (auto* f = std::get_if<float>(cur)) {
            return std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(std::get<float>(value));
        }
        return *cur == value;
    }

    // A change made in memory, then saved with everything else unsaved.
    bool Changed(std::string_view key) {
        if (!unsavedAll) unsaved.emplace(key);
        return Flush();
    }
};

SqlitePrefStore::SqlitePrefStore(std::unique_ptr<Impl> impl) : impl(std::move(impl)) {}
SqlitePrefStore::~SqlitePrefStore() = default;

std::unique_ptr<PrefStore> SqlitePrefStore::Open(const std::string& path, const Options& options) {
    auto impl = std::make_unique<Impl>();
    impl->path = path;
    impl->options = options;
    std::string error;
    try {
        MemoryPrefStore::Map fileValues;
        if (impl->OpenForWriting(fileValues, error)) {
            impl->values.Replace(std::move(fileValues));
            return std::unique_ptr<PrefStore>(new SqlitePrefStore(std::move(impl)));
        }
        // Play with what is stored; every change is kept and saved once the file can be written.
        impl->values.Replace(ReadOnlyValues(path, options));
    } catch (const std::exception& e) {  // out of memory
        impl->Close();
        error = e.what();
    }
    Log::Error("prefs: cannot write to " + path + " (" + error + "); playing with the " +
               std::to_string(impl->values.Values().size()) +
               " stored values, changes are kept in memory and saved once it can be written");
    impl->failing = true;
    impl->lastReopen = std::chrono::steady_clock::now();
    return std::unique_ptr<PrefStore>(new SqlitePrefStore(std::move(impl)));
}

SqlitePrefStore::Readout SqlitePrefStore::ReadImage(const unsigned char* data, std::size_t size) {
    Readout out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        out.problem = "cannot open an in-memory database";
        return out;
    }
    PrefDatabase::Harden(db);
    auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(size ? size : 1));
    if (!copy) {
        sqlite3_close_v2(db);
        out.problem = "out of memory";
        return out;
    }
    if (size) std::memcpy(copy, data, size);
    // An image has no -wal beside it: read a WAL-mode header as a rollback-mode one.
    if (size >= 20 && copy[18] == 2 && copy[19] == 2) copy[18] = copy[19] = 1;
    int rc = sqlite3_deserialize(db, "main", copy, static_cast<sqlite3_int64>(size),
                                 static_cast<sqlite3_int64>(size),
                                 SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY);
    if (rc != SQLITE_OK) {
        out.problem = sqlite3_errstr(rc);
    } else {
        Inspection found = PrefDatabase::Inspect(db);
        out.values = std::move(found.values);
        out.problem = std::move(found.problem);
        if (found.verdict == Verdict::Damaged && out.problem.empty()) out.problem = "damaged";
    }
    sqlite3_close_v2(db);
    return out;
}

int SqlitePrefStore::GetInt(std::string_view key, int def) const {
    return impl->values.GetInt(key, def);
}
float SqlitePrefStore::GetFloat(std::string_view key, float def) const {
    return impl->values.GetFloat(key, def);
}
std::string SqlitePrefStore::GetString(std::string_view key, std::string_view def) const {
    return impl->values.GetString(key, def);
}
bool SqlitePrefStore::HasKey(std::string_view key) const {
    return impl->values.HasKey(key);
}

bool SqlitePrefStore::SetInt(std::string_view key, int value) {
    if (impl->Unchanged(key, PrefValue(value))) return true;
    impl->values.SetInt(key, value);
    return impl->Changed(key);
}

bool SqlitePrefStore::SetFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        // SQLite stores NaN as NULL, which would read back as damage; keep it in memory only.
        impl->values.SetFloat(key, value);
        Log::Error("prefs: not saving NaN under '" + std::string(key) + "'; the value is kept in memory");
        return false;
    }
    if (impl->Unchanged(key, PrefValue(value))) return true;
    impl->values.SetFloat(key, value);
    return impl->Changed(key);
}

bool SqlitePrefStore::SetString(std::string_view key, std::string_view value) {
    if (impl->Unchanged(key, PrefValue(std::string(value)))) return true;
    impl->values.SetString(key, value);
    return impl->Changed(key);
}

bool SqlitePrefStore::DeleteKey(std::string_view key) {
    if (!impl->values.HasKey(key) && !impl->unsavedAll && !impl->unsaved.count(key)) return true;
    impl->values.DeleteKey(key);
    return impl->Changed(key);
}

bool SqlitePrefStore::DeleteAll() {
    impl->values.DeleteAll();
    impl->unsaved.clear();
    impl->unsavedAll = true;
    return impl->Flush();
}

bool SqlitePrefStore::Unsaved() const {
    return impl->Unsaved();
}

bool SqlitePrefStore::Retry() {
    return impl->Flush();
}

bool SqlitePrefStore::Persistent() const {
    return impl->Writable();
}

}  // namespace Platform
