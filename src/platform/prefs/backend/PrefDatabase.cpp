#include "platform/prefs/backend/PrefDatabase.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

namespace Platform::PrefDatabase {
namespace {

using Verdict = Inspection::Verdict;

// Text that came out of a file goes into the log only as short printable ASCII.
std::string Printable(std::string_view text) {
    std::string out;
    for (char c : text.substr(0, 160)) out += (c >= 0x20 && c < 0x7f) ? c : '?';
    return out;
}

// Faults of the surroundings (permissions, I/O, memory, locks) rather than of the file's content.
bool IsEnvironmentFault(int rc) {
    if (rc == SQLITE_IOERR_CORRUPTFS) return false;
    switch (rc & 0xff) {
        case SQLITE_CANTOPEN:
        case SQLITE_IOERR:
        case SQLITE_PERM:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_READONLY:
        case SQLITE_FULL:
        case SQLITE_AUTH:
        case SQLITE_INTERRUPT:
        case SQLITE_PROTOCOL:
            return true;
        default:
            return false;
    }
}

class Statement {
  public:
    Statement(sqlite3* db, const char* sql) : rc(sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr)) {}
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(stmt); }
    sqlite3_stmt* stmt = nullptr;
    int rc;
};

// The first problem found is the one reported.
struct Findings {
    sqlite3* db;
    std::string problem;
    int environmentRc = SQLITE_OK;

    void Note(std::string what) {
        if (problem.empty()) problem = std::move(what);
    }
    // Records a failed call; returns false when the fault lies outside the file.
    bool Failed(int rc, std::string_view during) {
        if (IsEnvironmentFault(rc)) {
            if (environmentRc == SQLITE_OK) {
                environmentRc = rc;
                problem = std::string(during) + ": " + Printable(sqlite3_errmsg(db));
            }
            return false;
        }
        Note(std::string(during) + ": " + Printable(sqlite3_errmsg(db)));
        return true;
    }
};

// False when the file cannot be read as a database at all. The full check, not quick_check: only it
// compares the key index with the table, and a key missing from the index is hidden from every upsert.
bool IntegrityCheck(Findings& f) {
    Statement q(f.db, "PRAGMA integrity_check(1)");
    int rc = q.rc == SQLITE_OK ? sqlite3_step(q.stmt) : q.rc;
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(q.stmt, 0);
        std::string_view result = text ? reinterpret_cast<const char*>(text) : "";
        if (result != "ok") f.Note("integrity check failed: " + Printable(result));
        return true;
    }
    if ((rc & 0xff) == SQLITE_NOTADB) {
        f.Note("not a database file");
        return false;
    }
    f.Failed(rc, "integrity check could not run");
    return f.environmentRc == SQLITE_OK;
}

// Returns true when the schema is empty (a new file); notes any object that is not ours.
bool SchemaIsEmpty(Findings& f) {
    Statement q(f.db, "SELECT type, name, sql FROM sqlite_schema");
    if (q.rc != SQLITE_OK) {
        f.Failed(q.rc, "schema unreadable");
        return false;
    }
    int objects = 0;
    bool table = false;
    int rc;
    while ((rc = sqlite3_step(q.stmt)) == SQLITE_ROW) {
        ++objects;
        auto text = [&](int col) {
            const unsigned char* t = sqlite3_column_text(q.stmt, col);
            return std::string_view(t ? reinterpret_cast<const char*>(t) : "");
        };
        std::string_view type = text(0), name = text(1), sql = text(2);
        if (type == "table" && name == "prefs") {
            table = true;
            if (sql != kCreateTable) f.Note("the prefs table has another layout");
        } else if (!(type == "index" && name == "sqlite_autoindex_prefs_1")) {
            f.Note("unexpected " + Printable(type) + " '" + Printable(name) + "'");
        }
    }
    if (rc != SQLITE_DONE) {
        f.Failed(rc, "schema unreadable");
        return false;
    }
    if (objects == 0) return true;
    if (!table) {
        f.Note("the prefs table is missing");
        return false;
    }
    Statement v(f.db, "PRAGMA user_version");
    if (v.rc == SQLITE_OK && sqlite3_step(v.stmt) == SQLITE_ROW) {
        int version = sqlite3_column_int(v.stmt, 0);
        if (version != kFormatVersion) f.Note("unknown format version " + std::to_string(version));
    }
    return false;
}

// One row of the prefs table, when it reads cleanly: a text key, a known kind, the value in the
// column of that kind and NULL in the other two.
std::optional<std::pair<std::string, PrefValue>> ReadRow(sqlite3_stmt* st) {
    if (sqlite3_column_type(st, 1) != SQLITE_TEXT || sqlite3_column_type(st, 2) != SQLITE_INTEGER) {
        return std::nullopt;
    }
    const int types[3] = {sqlite3_column_type(st, 3), sqlite3_column_type(st, 4), sqlite3_column_type(st, 5)};
    const int expected[3] = {SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT};
    const sqlite3_int64 kind = sqlite3_column_int64(st, 2);
    if (kind < kInt || kind > kString) return std::nullopt;
    for (int i = 0; i < 3; ++i) {
        if (types[i] != (i == kind ? expected[i] : SQLITE_NULL)) return std::nullopt;
    }
    const unsigned char* key = sqlite3_column_text(st, 1);
    if (!key) return std::nullopt;
    std::string keyText(reinterpret_cast<const char*>(key), static_cast<size_t>(sqlite3_column_bytes(st, 1)));
    switch (kind) {
        case kInt: {
            sqlite3_int64 v = sqlite3_column_int64(st, 3);
            if (v < INT_MIN || v > INT_MAX) return std::nullopt;
            return std::make_pair(std::move(keyText), PrefValue(static_cast<int>(v)));
        }
        case kFloat: {
            double v = sqlite3_column_double(st, 4);
            if (!std::isinf(v) && !(std::fabs(v) <= FLT_MAX)) return std::nullopt;
            return std::make_pair(std::move(keyText), PrefValue(static_cast<float>(v)));
        }
        default: {
            const unsigned char* s = sqlite3_column_text(st, 5);
            if (!s) return std::nullopt;
            std::string text(reinterpret_cast<const char*>(s),
                             static_cast<size_t>(sqlite3_column_bytes(st, 5)));
            return std::make_pair(std::move(keyText), PrefValue(std::move(text)));
        }
    }
}

// What the scans have read: per key the value of its newest row (the highest rowid: an upsert keeps a row's
// id, a row added past a damaged index gets a higher one), and keys found in more than one row.
struct Rows {
    MemoryPrefStore::Map& values;
    std::map<std::string, sqlite3_int64, std::less<>> rowOf;
    std::set<sqlite3_int64> badRows;
    size_t duplicates = 0;
};

// Reads rows in one direction; returns SQLITE_DONE when the scan reached the end.
int Scan(Findings& f, const char* sql, Rows& rows) {
    Statement q(f.db, sql);
    if (q.rc != SQLITE_OK) return q.rc;
    int rc;
    while ((rc = sqlite3_step(q.stmt)) == SQLITE_ROW) {
        const sqlite3_int64 rowid = sqlite3_column_int64(q.stmt, 0);
        auto row = ReadRow(q.stmt);
        if (!row) {
            rows.badRows.insert(rowid);
            continue;
        }
        auto [at, added] = rows.rowOf.try_emplace(row->first, rowid);
        if (!added && at->second != rowid) ++rows.duplicates;
        if (added || rowid > at->second) {
            at->second = rowid;
            rows.values.insert_or_assign(std::move(row->first), std::move(row->second));
        }
    }
    return rc;
}

void NoteRows(Findings& f, const Rows& rows) {
    if (!rows.badRows.empty()) f.Note(std::to_string(rows.badRows.size()) + " values of the wrong kind");
    if (rows.duplicates) f.Note(std::to_string(rows.duplicates) + " keys held in more than one row");
}

}  // namespace

void Harden(sqlite3* db) {
    const int flags[][2] = {
        {SQLITE_DBCONFIG_DEFENSIVE, 1},
        {SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0},
        {SQLITE_DBCONFIG_ENABLE_TRIGGER, 0},
        {SQLITE_DBCONFIG_ENABLE_VIEW, 0},
        {SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0},
        {SQLITE_DBCONFIG_DQS_DDL, 0},
        {SQLITE_DBCONFIG_DQS_DML, 0},
    };
    for (const auto& [option, value] : flags) sqlite3_db_config(db, option, value, nullptr);
    // A key and its value stay well below this; a hostile file cannot make us load more.
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, 4 * kMaxValueBytes);
    sqlite3_limit(db, SQLITE_LIMIT_SQL_LENGTH, 4096);
    sqlite3_limit(db, SQLITE_LIMIT_EXPR_DEPTH, 64);
    sqlite3_limit(db, SQLITE_LIMIT_COLUMN, 64);
    sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 0);
    sqlite3_exec(db, "PRAGMA cell_size_check=ON", nullptr, nullptr, nullptr);
}

Inspection Inspect(sqlite3* db) {
    Inspection out;
    Findings f{db, {}};
    auto finish = [&](Verdict verdict) {
        out.verdict = f.environmentRc != SQLITE_OK ? Verdict::Unreadable : verdict;
        out.problem = std::move(f.problem);
        return std::move(out);
    };
    constexpr const char* kForward =
        "SELECT rowid, key, kind, ivalue, fvalue, svalue FROM prefs ORDER BY rowid";
    constexpr const char* kBackward =
        "SELECT rowid, key, kind, ivalue, fvalue, svalue FROM prefs ORDER BY rowid DESC";

    Rows rows{out.values, {}, {}, 0};
    if (IntegrityCheck(f)) {
        if (SchemaIsEmpty(f) && f.problem.empty()) return finish(Verdict::Empty);
        if (f.environmentRc != SQLITE_OK) return finish(Verdict::Unreadable);
        if (f.problem.empty()) {
            int rc = Scan(f, kForward, rows);
            if (rc != SQLITE_DONE) f.Failed(rc, "reading stopped");
            NoteRows(f, rows);
            if (f.problem.empty()) return finish(Verdict::Clean);
            if (f.environmentRc != SQLITE_OK) return finish(Verdict::Unreadable);
        }
    } else if (f.environmentRc != SQLITE_OK) {
        return finish(Verdict::Unreadable);
    }

    // Damaged: read what can be read. No statement may write from here on, and a file shorter than
    // its header says is read up to its end. Forward by rowid; when a bad page stops the scan, the
    // backward scan reads the rows beyond it.
    sqlite3_exec(db, "PRAGMA query_only=ON", nullptr, nullptr, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_WRITABLE_SCHEMA, 1, nullptr);
    // A second scan of rows already read finds them under the same ids: they count once.
    if (Scan(f, kForward, rows) != SQLITE_DONE) Scan(f, kBackward, rows);
    NoteRows(f, rows);
    return finish(Verdict::Damaged);
}

}  // namespace Platform::PrefDatabase
