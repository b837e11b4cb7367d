// A key index that lost a row hides that key from the store's writes (each write adds a second row under
// the key, and the next start reads the first): the open must find it and salvage the newest values.
#include "PrefsTestUtil.h"
#include "platform/prefs/SqlitePrefStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

using namespace Platform;
using PrefsTest::LogCapture;
using PrefsTest::TempDir;
namespace fs = std::filesystem;

namespace {

void Exec(sqlite3* db, const std::string& sql) {
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db) << ": " << sql;
}

// Runs `sql` on the file with SQLite blind to the key index, so that the rows it adds are in the table only.
void BehindTheIndex(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT rootpage, sql FROM sqlite_schema WHERE name = 'sqlite_autoindex_prefs_1'",
                       -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    const int root = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    Exec(db,
         "PRAGMA writable_schema=ON; DELETE FROM sqlite_schema WHERE name = 'sqlite_autoindex_prefs_1'; "
         "UPDATE sqlite_schema SET sql = replace(sql, 'PRIMARY KEY ', '') WHERE name = 'prefs'");
    sqlite3_close(db);
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    Exec(db, sql);
    Exec(db,
         "PRAGMA writable_schema=ON; UPDATE sqlite_schema SET sql = replace(sql, 'key TEXT NOT NULL', "
         "'key TEXT PRIMARY KEY NOT NULL') WHERE name = 'prefs'; INSERT INTO sqlite_schema VALUES('index', "
         "'sqlite_autoindex_prefs_1', 'prefs', " +
             std::to_string(root) + ", NULL)");
    sqlite3_close(db);
}

// A clean store of 100 ints and "Coin" = 1234, whose key index lacks "Coin".
void StoreWithAHiddenKey(const std::string& path) {
    {
        SqlitePrefStore::Options fast;
        fast.syncOff = true;  // a fixture, not a durability test
        auto store = SqlitePrefStore::Open(path, fast);
        for (int i = 0; i < 100; ++i) {
            std::string key = "k";
            key += std::to_string(i);
            store->SetInt(key, i);
        }
    }
    BehindTheIndex(path, "INSERT INTO prefs(key, kind, ivalue) VALUES('Coin', 0, 1234)");
}

int FilesAside(const TempDir& dir) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir.path)) {
        const std::string name = e.path().filename().string();
        if (name.starts_with("prefs.db.corrupt-") && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos)
            ++n;
    }
    return n;
}

TEST(IndexDamage, AKeyMissingFromTheIndexIsFoundAtOpenAndItsLaterWritesLast) {
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    StoreWithAHiddenKey(path);
    LogCapture log;
    auto store = SqlitePrefStore::Open(path);
    ASSERT_TRUE(store->Persistent());
    ASSERT_EQ(log.Problems().size(), 1u);
    EXPECT_NE(log.Problems()[0].find("damaged"), std::string::npos) << log.Problems()[0];
    EXPECT_EQ(FilesAside(dir), 1);
    EXPECT_EQ(store->GetInt("Coin", 0), 1234);
    EXPECT_EQ(store->GetInt("k99", 0), 99);
    EXPECT_TRUE(store->SetInt("Coin", 5000));
    EXPECT_TRUE(store->SetInt("Coin", 6000));
    store.reset();
    log.Clear();
    store = SqlitePrefStore::Open(path);
    EXPECT_TRUE(log.Problems().empty()) << log.Problems().front();
    EXPECT_EQ(store->GetInt("Coin", 0), 6000);
    EXPECT_EQ(store->GetInt("k42", 0), 42);
}

TEST(IndexDamage, ADuplicatedKeyIsDamageAndItsNewestRowWins) {
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    StoreWithAHiddenKey(path);
    {
        // What an older build left: its upserts did not see the hidden row and added newer ones.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        Exec(db,
             "INSERT INTO prefs(key, kind, ivalue) VALUES('Coin', 0, 5000) ON CONFLICT(key) DO UPDATE SET "
             "ivalue = excluded.ivalue");
        Exec(db, "UPDATE prefs SET ivalue = 6000 WHERE key = 'Coin' AND ivalue = 5000");
        sqlite3_close(db);
    }
    LogCapture log;
    auto store = SqlitePrefStore::Open(path);
    ASSERT_EQ(log.Problems().size(), 1u);
    EXPECT_NE(log.Problems()[0].find("damaged"), std::string::npos) << log.Problems()[0];
    EXPECT_EQ(store->GetInt("Coin", 0), 6000);
    EXPECT_EQ(store->GetInt("k0", -1), 0);
}

TEST(IndexDamage, TwoRowsOfAKeyInTheTableAloneAreFoundByTheLoad) {
    // The index says nothing is wrong with "k5" (it holds one of its rows); the table holds two.
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    StoreWithAHiddenKey(path);
    BehindTheIndex(path, "INSERT INTO prefs(key, kind, ivalue) VALUES('k5', 0, 555)");
    LogCapture log;
    auto store = SqlitePrefStore::Open(path);
    ASSERT_EQ(log.Problems().size(), 1u);
    EXPECT_EQ(store->GetInt("k5", 0), 555);
    EXPECT_EQ(store->GetInt("Coin", 0), 1234);
}

}  // namespace
