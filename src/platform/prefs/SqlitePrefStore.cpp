#include "platform/prefs/SqlitePrefStore.h"

#include "platform/core/Log.h"
#include "platform/prefs/backend/PrefDatabase.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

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
const char* const kWalSuffixes[] = {"-wal", "-shm", "-journal"};

std::string ErrorText(sqlite3* db, int rc) {
    return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

// Makes a rename or a new file in dir durable.
void SyncDirectory(const fs::path& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Moves path and its -wal/-shm/-journal aside to path.corrupt-<time>; returns the new name, or ""
// with error set. The log files move first: a stale -wal next to a fresh file would be replayed
// into it.
std::string MoveAside(const std::string& path, std::string& error) {
    std::error_code ec;
    std::string aside = path + ".corrupt-" + UtcStamp();
    for (int n = 2; fs::exists(aside, ec) && n < 1000; ++n)
        aside = path + ".corrupt-" + UtcStamp() + "-" + std::to_string(n);
    std::vector<std::string> moved;
    for (const char* suffix : kWalSuffixes) {
        if (!fs::exists(path + suffix, ec)) continue;
        fs::rename(path + suffix, aside + suffix, ec);
        if (ec) {
            error = "cannot move " + path + suffix + ": " + ec.message();
            for (const std::string& s : moved) fs::rename(aside + s, path + s, ec);
            return {};
        }
        moved.push_back(suffix);
    }
    fs::rename(path, aside, ec);
    if (ec) {
        error = "cannot move it: " + ec.message();
        for (const std::string& s : moved) fs::rename(aside + s, path + s, ec);
        return {};
    }
    SyncDirectory(fs::path(path).parent_path());
    return aside;
}

sqlite3* OpenConnection(const std::string& path, const SqlitePrefStore::Options& options,
                        std::string& error) {
    sqlite3* db = nullptr;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    int rc = sqlite3_open_v2(path.c_str(), &db, flags, options.vfs.empty() ? nullptr : options.vfs.c_str());
    if (rc != SQLITE_OK) {
        error = ErrorText(db, rc);
        sqlite3_close_v2(db);
        return nullptr;
    }
    PrefDatabase::Harden(db);
    sqlite3_busy_timeout(db, 200);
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

// Makes a fresh, empty store at `path` when nothing of one is there (no file, no -wal, -shm or -journal).
// The file is made in memory, marked for write-ahead logging in its header (bytes 18 and 19, as the switch
// to that mode marks them), written under a side name, synced once and renamed into place: a crash leaves
// either no store (made again next time) or a whole one. Creating it in place syncs it about ten times.
// False when it did not (the caller then creates it in place); a side file left by a crash is replaced.
bool CreateFresh(const std::string& path) {
    std::error_code ec;
    if (fs::exists(path, ec) || ec) return false;
    for (const char* suffix : kWalSuffixes)
        if (fs::exists(path + suffix, ec) || ec) return false;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return false;
    }
    PrefDatabase::Harden(db);
    const std::string sql = std::string(PrefDatabase::kCreateTable) +
                            "; PRAGMA user_version=" + std::to_string(PrefDatabase::kFormatVersion) + ";";
    sqlite3_int64 size = 0;
    unsigned char* image = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK
                               ? sqlite3_serialize(db, "main", &size, 0)
                               : nullptr;
    sqlite3_close_v2(db);
    const std::string side = path + ".new";
    bool made = image && size >= 100;
    if (made) {
        image[18] = image[19] = 2;
        for (const char* suffix : kWalSuffixes) fs::remove(side + suffix, ec);
        const int fd = ::open(side.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        made = fd >= 0;
        for (sqlite3_int64 done = 0; made && done < size;) {
            const ssize_t n = ::write(fd, image + done, static_cast<size_t>(size - done));
            if (n < 0 && errno == EINTR) continue;
            made = n > 0;
            done += n > 0 ? n : 0;
        }
        made = made && ::fdatasync(fd) == 0;
        if (fd >= 0) made = ::close(fd) == 0 && made;
    }
    sqlite3_free(image);
    if (made) {
        fs::rename(side, path, ec);
        made = !ec;
    }
    if (!made) {
        fs::remove(side, ec);
        return false;
    }
    SyncDirectory(fs::path(path).parent_path());
    return true;
}

std::unique_ptr<PrefStore> InMemory(const std::string& path, const std::string& reason,
                                    MemoryPrefStore::Map values) {
    Log::Error("prefs: cannot use " + path + " (" + reason + "); running with " +
               std::to_string(values.size()) + " values in memory, changes will not be saved this session");
    return std::make_unique<MemoryPrefStore>(std::move(values));
}

}  // namespace

struct SqlitePrefStore::Impl {
    std::string path;
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    MemoryPrefStore values;
    bool failing = false;     // the last write failed (its log line is out)
    bool hadFailure = false;  // some write failed: memory may differ from the file

    Impl() = default;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    ~Impl() {
        sqlite3_finalize(upsert);
        sqlite3_finalize(remove);
        sqlite3_finalize(removeAll);
        sqlite3_close_v2(db);
    }

    // Switches a checked connection to its working settings and prepares the statements.
    bool Prepare(const Options& options, bool create, std::string& error) {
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
        for (auto [sql, stmt] : {std::pair{kUpsert, &upsert}, {kDelete, &remove}, {kDeleteAll, &removeAll}}) {
            rc = sqlite3_prepare_v3(db, sql, -1, persistent, stmt, nullptr);
            if (rc != SQLITE_OK) return Fail(error, rc);
        }
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        return true;
    }

    bool Fail(std::string& error, int rc) {
        error = ErrorText(db, rc);
        return false;
    }

    // Runs one prepared write; false (after one log line per run of failures) when it did not land.
    bool Run(sqlite3_stmt* st, std::string_view key) {
        int rc = sqlite3_step(st);
        sqlite3_reset(st);
        if (rc == SQLITE_DONE) {
            if (failing) Log::Info("prefs: saving to " + path + " works again");
            failing = false;
            return true;
        }
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        if (!failing) {
            Log::Error("prefs: could not save '" + std::string(key) + "' to " + path + " (" +
                       ErrorText(db, rc) + "); the value is kept in memory for this session");
        }
        failing = true;
        hadFailure = true;
        return false;
    }

    bool Write(std::string_view key, const PrefValue& value) {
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
        return Run(st, key);
    }

    bool WriteAll() {
        if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
        for (const auto& [key, value] : values.Values()) {
            if (!Write(key, value)) return false;
        }
        return sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    // True when value is already on disk under key, so the write can be skipped.
    bool Unchanged(std::string_view key, const PrefValue& value) const {
        if (hadFailure) return false;
        const PrefValue* cur = values.Find(key);
        if (!cur || cur->index() != value.index()) return false;
        if (auto* f = std::get_if<float>(cur)) {
            return std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(std::get<float>(value));
        }
        return *cur == value;
    }
};

SqlitePrefStore::SqlitePrefStore(std::unique_ptr<Impl> impl) : impl(std::move(impl)) {}
SqlitePrefStore::~SqlitePrefStore() = default;

std::unique_ptr<PrefStore> SqlitePrefStore::Open(const std::string& path, const Options& options) {
    try {
        auto impl = std::make_unique<Impl>();
        impl->path = path;
        std::string error;
        const bool fresh = options.vfs.empty() && CreateFresh(path);
        impl->db = OpenConnection(path, options, error);
        if (!impl->db) return InMemory(path, error, {});

        Inspection found = PrefDatabase::Inspect(impl->db);
        if (found.verdict == Verdict::Unreadable)
            return InMemory(path, found.problem, std::move(found.values));
        if (found.verdict != Verdict::Damaged) {
            impl->values.Replace(std::move(found.values));
            if (!impl->Prepare(options, found.verdict == Verdict::Empty, error)) {
                return InMemory(path, error, impl->values.Values());
            }
            if (found.verdict == Verdict::Empty) SyncDirectory(fs::path(path).parent_path());
            // A fresh store's log is started here (one rewrite of the header's version, synced), so that the
            // first value stored, on the frame thread, costs what any later one does.
            if (fresh) {
                const std::string touch =
                    "PRAGMA user_version=" + std::to_string(PrefDatabase::kFormatVersion);
                sqlite3_exec(impl->db, touch.c_str(), nullptr, nullptr, nullptr);
            }
            return std::unique_ptr<PrefStore>(new SqlitePrefStore(std::move(impl)));
        }

        // Damaged: keep the file for inspection, start a fresh one with what could be read.
        sqlite3_close_v2(impl->db);
        impl->db = nullptr;
        const std::string count = std::to_string(found.values.size());
        std::string aside = MoveAside(path, error);
        if (aside.empty()) {
            return InMemory(path, "damaged: " + found.problem + "; " + error, std::move(found.values));
        }
        impl->db = OpenConnection(path, options, error);
        if (!impl->db)
            return InMemory(path, "damaged: " + found.problem + "; " + error, std::move(found.values));
        impl->values.Replace(std::move(found.values));
        if (!impl->Prepare(options, true, error) || !impl->WriteAll()) {
            if (error.empty()) error = ErrorText(impl->db, SQLITE_ERROR);
            return InMemory(path, "damaged: " + found.problem + "; cannot create a fresh file: " + error,
                            impl->values.Values());
        }
        SyncDirectory(fs::path(path).parent_path());
        Log::Warn("prefs: " + path + " was damaged (" + found.problem + "); kept it as " + aside +
                  " and started a fresh store with the " + count + " values that could be read");
        return std::unique_ptr<PrefStore>(new SqlitePrefStore(std::move(impl)));
    } catch (const std::exception& e) {  // out of memory
        return InMemory(path, e.what(), {});
    }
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
    return impl->Write(key, *impl->values.Find(key));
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
    return impl->Write(key, *impl->values.Find(key));
}

bool SqlitePrefStore::SetString(std::string_view key, std::string_view value) {
    if (impl->Unchanged(key, PrefValue(std::string(value)))) return true;
    impl->values.SetString(key, value);
    return impl->Write(key, *impl->values.Find(key));
}

bool SqlitePrefStore::DeleteKey(std::string_view key) {
    if (!impl->values.HasKey(key) && !impl->hadFailure) return true;
    impl->values.DeleteKey(key);
    sqlite3_bind_text(impl->remove, 1, key.data() ? key.data() : "", static_cast<int>(key.size()),
                      SQLITE_STATIC);
    return impl->Run(impl->remove, key);
}

bool SqlitePrefStore::DeleteAll() {
    impl->values.DeleteAll();
    return impl->Run(impl->removeAll, "*");
}

}  // namespace Platform
