// The store contract, run on the in-memory store and on the SQLite file store (which must also
// give every value back exactly after a reopen).
#include "PrefsTestUtil.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/prefs/SqlitePrefStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>

using namespace Platform;
using PrefsTest::LogCapture;
using PrefsTest::TempDir;

namespace {

// Each contract test runs once per StoreKind, with Make choosing the store from the file flag. The
// usual path is to write through the store, call Reopen, then read back; on the memory kind Reopen
// does nothing, so the same checks simply run on the live object. The stand-alone tests further
// down cover what only the file store has: the refused NaN, the making of a fresh file, and the
// log file beside it. Fixture state is one folder and one store, and the old store is closed
// before its path is opened again, so that the answers come from the file.
struct StoreKind {
    const char* name;
    // Picks the store and doubles as the expected answer of Persistent().
    bool file;
};

// gtest builds a new fixture for each test and parameter, so every run starts with its own empty
// folder and sees no keys from another test.
class PrefStoreContract : public ::testing::TestWithParam<StoreKind> {
  protected:
    void SetUp() override { store = Make(); }
    // The path is the same on each call within a test, so a second call opens the file that the
    // first store left behind.
    std::unique_ptr<PrefStore> Make() {
        if (!GetParam().file) return std::make_unique<MemoryPrefStore>();
        return SqlitePrefStore::Open(dir.File("prefs.db"));
    }
    // The file store must give the same answers after closing and opening the file again.
    void Reopen() {
        // A new memory store would be empty, so the live one is kept.
        if (!GetParam().file) return;
        // Close first: a plain assignment would open the new store while the old one still held
        // the file, and the test would no longer show what a close leaves on disk.
        store.reset();
        LogCapture log;
        store = Make();
        // A failed ASSERT here leaves only Reopen; the calling test carries on with its next line.
        ASSERT_TRUE(store->Persistent());
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(log.Problems().empty()) << log.Problems().front();
    }
    // Declared before the store so that it is destroyed after it: the file is closed before its
    // folder is removed.
    TempDir dir;
    std::unique_ptr<PrefStore> store;
};

TEST_P(PrefStoreContract, MissingKeysReadAsTheDefault) {
    EXPECT_EQ(store->GetInt("a", 7), 7);
    EXPECT_EQ(store->GetFloat("a", 1.5f), 1.5f);
    EXPECT_EQ(store->GetString("a", "d"), "d");
    EXPECT_FALSE(store->HasKey("a"));
    // Also catches a file store that could not use its file, since that one reports false.
    EXPECT_EQ(store->Persistent(), GetParam().file);
}

TEST_P(PrefStoreContract, EachKindRoundTripsExactly) {
    const std::string big(200000, 'x');  // spans many pages
    // The explicit length keeps the zero byte; built from the literal alone the string would end
    // after 'a'. The last byte, 0xff, is not valid UTF-8, so text handling that checks or converts
    // would show up here.
    const std::string binary("a\0b\xff", 4);
    ASSERT_TRUE(store->SetInt("min", std::numeric_limits<int>::min()));
    ASSERT_TRUE(store->SetInt("max", std::numeric_limits<int>::max()));
    // 0.12 has no exact binary form, so the exact comparison below fails if the value passes
    // through a rounded text.
    ASSERT_TRUE(store->SetFloat("f", 0.12f));
    ASSERT_TRUE(store->SetFloat("negzero", -0.0f));
    ASSERT_TRUE(store->SetFloat("inf", -std::numeric_limits<float>::infinity()));
    ASSERT_TRUE(store->SetFloat("tiny", std::numeric_limits<float>::denorm_min()));
    ASSERT_TRUE(store->SetString("empty", ""));
    ASSERT_TRUE(store->SetString("big", big));
    ASSERT_TRUE(store->SetString("bin", binary));
    ASSERT_TRUE(store->SetString("", "empty key"));
    // Keys that differ only in case are separate; a comparison that ignored case would leave one
    // value for both.
    ASSERT_TRUE(store->SetString("Case", "upper"));
    ASSERT_TRUE(store->SetString("case", "lower"));
    // Pass 0 reads the live store and ends with Reopen, so pass 1 reads what came from the file.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "before reopen" : "after reopen");
        EXPECT_EQ(store->GetInt("min", 0), std::numeric_limits<int>::min());
        EXPECT_EQ(store->GetInt("max", 0), std::numeric_limits<int>::max());
        EXPECT_EQ(store->GetFloat("f", 0), 0.12f);
        // -0.0f equals 0.0f, so only the sign bit can tell them apart. The default is positive, so
        // a missing key fails too.
        EXPECT_TRUE(std::signbit(store->GetFloat("negzero", 1.0f)));
        EXPECT_EQ(store->GetFloat("inf", 0), -std::numeric_limits<float>::infinity());
        EXPECT_EQ(store->GetFloat("tiny", 0), std::numeric_limits<float>::denorm_min());
        EXPECT_TRUE(store->HasKey("empty"));
        // The default "d" tells a stored empty text from a missing key.
        EXPECT_EQ(store->GetString("empty", "d"), "");
        EXPECT_EQ(store->GetString("big", ""), big);
        EXPECT_EQ(store->GetString("bin", ""), binary);
        EXPECT_EQ(store->GetString("", ""), "empty key");
        EXPECT_EQ(store->GetString("Case", ""), "upper");
        EXPECT_EQ(store->GetString("case", ""), "lower");
        Reopen();
    }
}

TEST_P(PrefStoreContract, AnotherKindReadsAsTheDefaultAndAWriteReplacesTheKind) {
    ASSERT_TRUE(store->SetInt("k", 3));
    // Kinds are not converted: the stored int 3 reads as 9.5, the default, and not as 3.0.
    EXPECT_EQ(store->GetFloat("k", 9.5f), 9.5f);
    EXPECT_EQ(store->GetString("k", "d"), "d");
    ASSERT_TRUE(store->SetFloat("k", 2.5f));
    Reopen();
    EXPECT_EQ(store->GetInt("k", -1), -1);
    EXPECT_EQ(store->GetFloat("k", 0), 2.5f);
    ASSERT_TRUE(store->SetString("k", "s"));
    Reopen();
    // 2.5 here would mean that the float had survived beside the new text.
    EXPECT_EQ(store->GetFloat("k", 0), 0.0f);
    EXPECT_EQ(store->GetString("k", ""), "s");
    EXPECT_TRUE(store->HasKey("k"));
}

TEST_P(PrefStoreContract, DeleteKeyAndDeleteAllLast) {
    ASSERT_TRUE(store->SetInt("a", 1));
    ASSERT_TRUE(store->SetInt("b", 2));
    ASSERT_TRUE(store->SetString("c", "3"));
    ASSERT_TRUE(store->DeleteKey("a"));
    // Deleting a key that does not exist counts as success.
    ASSERT_TRUE(store->DeleteKey("never there"));
    Reopen();
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("b", 0), 2);
    ASSERT_TRUE(store->DeleteAll());
    Reopen();
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_FALSE(store->HasKey("c"));
    ASSERT_TRUE(store->SetInt("a", 4));  // the store still works after DeleteAll
    Reopen();
    EXPECT_EQ(store->GetInt("a", 0), 4);
}

TEST_P(PrefStoreContract, RewritingTheSameValueAndOverwritingKeepTheLastValue) {
    // Each number is written twice in a row, 0, 0, 1, 1 and so on up to 24, 24, so every second
    // write repeats the value already held and must still report success. The last is 49 / 2 = 24.
    for (int i = 0; i < 50; ++i) ASSERT_TRUE(store->SetInt("n", i / 2));
    ASSERT_TRUE(store->SetString("s", "long text that gets shorter"));
    ASSERT_TRUE(store->SetString("s", "short"));
    Reopen();
    EXPECT_EQ(store->GetInt("n", -1), 24);
    EXPECT_EQ(store->GetString("s", ""), "short");
}

INSTANTIATE_TEST_SUITE_P(Stores, PrefStoreContract,
                         ::testing::Values(StoreKind{"Memory", false}, StoreKind{"Sqlite", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SqlitePrefStore, NanIsRefusedButKeptInMemory) {
    TempDir dir;
    auto store = SqlitePrefStore::Open(dir.File("prefs.db"));
    LogCapture log;
    EXPECT_FALSE(store->SetFloat("f", std::nanf("")));
    // NaN is unequal even to itself, so isnan is needed; the default 0 would fail it.
    EXPECT_TRUE(std::isnan(store->GetFloat("f", 0)));
    EXPECT_EQ(log.Problems().size(), 1u);
    store.reset();
    store = SqlitePrefStore::Open(dir.File("prefs.db"));
    EXPECT_FALSE(store->HasKey("f"));
    EXPECT_TRUE(log.Problems().size() == 1u);  // reopening found nothing wrong
}

TEST(SqlitePrefStore, AFreshFileIsMadeWholeBesideAndWhatACrashLeftThereIsReplaced) {
    namespace fs = std::filesystem;
    for (const bool leftover : {false, true}) {
        SCOPED_TRACE(leftover ? "a side file left by a crash" : "an empty folder");
        TempDir dir;
        // A crash while the side file was made leaves it and its log; neither may reach the store.
        if (leftover) {
            // The temporary stream closes at the end of the statement, so the text is in the file
            // before the store opens.
            std::ofstream(dir.File("prefs.db.new")) << "half a database";
            std::ofstream(dir.File("prefs.db.new-wal")) << "half a log";
        }
        PrefsTest::LogCapture log;
        auto store = SqlitePrefStore::Open(dir.File("prefs.db"));
        ASSERT_TRUE(store->Persistent());
        EXPECT_TRUE(log.Problems().empty());
        EXPECT_FALSE(fs::exists(dir.File("prefs.db.new")));
        EXPECT_FALSE(fs::exists(dir.File("prefs.db.new-wal")));
        ASSERT_TRUE(store->SetString("language", "Korean"));
        store.reset();
        store = SqlitePrefStore::Open(dir.File("prefs.db"));
        EXPECT_EQ(store->GetString("language", ""), "Korean");
        EXPECT_TRUE(log.Problems().empty());
    }
}

TEST(SqlitePrefStore, KeepsItsSettingsOnDisk) {
    TempDir dir;
    auto store = SqlitePrefStore::Open(dir.File("prefs.db"));
    ASSERT_TRUE(store->SetInt("a", 1));
    // The WAL file exists while the store is open: writes go through write-ahead logging.
    EXPECT_TRUE(std::filesystem::exists(dir.File("prefs.db-wal")));
    // SQLite removes the log when the last connection closes, so another store still open on this
    // file would make the next check fail.
    store.reset();
    // A clean close folds the log back into the one file.
    EXPECT_FALSE(std::filesystem::exists(dir.File("prefs.db-wal")));
}

}  // namespace
