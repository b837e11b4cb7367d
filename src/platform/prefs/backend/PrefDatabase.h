#pragma once
// The layout of a preference file in SQLite, and the checks that tell a clean file from a damaged one.

#include "platform/prefs/MemoryPrefStore.h"

#include <sqlite3.h>

#include <string>

namespace Platform::PrefDatabase {

// One row per key; kind says which value column holds the value, the other two are NULL. fvalue has
// no declared type on purpose: a REAL column stores integral floats as integers and loses -0.0.
inline constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
    "ivalue INTEGER, fvalue, svalue TEXT)";
inline constexpr int kFormatVersion = 1;        // PRAGMA user_version of the layout above
inline constexpr int kMaxValueBytes = 1 << 20;  // longest key or text value, read or written

enum Kind : int { kInt = 0, kFloat = 1, kString = 2 };

// Hardens a fresh connection: defensive mode, untrusted schema, no triggers, views or extensions,
// and small length limits, so a hostile file can only be read, never run.
void Harden(sqlite3* db);

struct Inspection {
    enum class Verdict {
        Empty,       // no schema at all: a new file
        Clean,       // our table, passes the check, every row reads cleanly
        Damaged,     // anything else the file holds; values has the rows that read cleanly
        Unreadable,  // the file could not be read at all (permissions, I/O): not its fault
    };
    Verdict verdict = Verdict::Empty;
    MemoryPrefStore::Map values;
    std::string problem;  // one short sentence for the log, when not Empty or Clean
};

// Runs integrity_check, checks the schema and reads every row of the main database of db (a key in two
// rows is damage; salvage keeps the newest row of a key). After a
// Damaged verdict the connection is left read-only and lenient (for salvage): close it.
Inspection Inspect(sqlite3* db);

}  // namespace Platform::PrefDatabase
