// A change that could not be written is never dropped: it is kept, written again with the next write, by the
// retry timer and at close, and a store that cannot be opened for writing plays with what it holds.
#include "PowerCutVfs.h"
#include "PrefsTestUtil.h"
#include "platform/core/Engine.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/SqlitePrefStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <thread>

using namespace Platform;
using PrefsTest::LogCapture;
using PrefsTest::PowerCutVfs;
using PrefsTest::TempDir;

namespace {

// Puts a store on the modelled disk, so a test can make its writes fail. Those that succeed still
// reach the real file, which is why tests can reopen the same path with default options to see
// what was really saved.
SqlitePrefStore::Options OnTestVfs() {
    SqlitePrefStore::Options options;
    options.vfs = PowerCutVfs::kName;
    return options;
}

// A store held in a local variable closes when the test body ends, before TearDown; one given to
// Prefs stays open until TearDown removes it. The folder goes last, with the fixture itself.
class Unsaved : public ::testing::Test {
  protected:
    void SetUp() override { PowerCutVfs::Instance().Reset(); }
    void TearDown() override {
        // Closes any installed store while its folder still exists. The retry interval and the VFS
        // are shared by the whole process, so both are put back for the next test.
        Prefs::Install(nullptr);
        Prefs::SetRetrySecondsForTest(Prefs::kRetrySeconds);
        PowerCutVfs::Instance().Reset();
    }
    PowerCutVfs& vfs = PowerCutVfs::Instance();
    TempDir dir;
    // Built from dir, so it must stay declared after it.
    std::string path = dir.File("prefs.db");
};

TEST_F(Unsaved, AWriteThatFailedOnceLandsWithTheNextOne) {
    // The case of a full disk in a level win: the unlock fails, later writes succeed.
    auto store = SqlitePrefStore::Open(path, OnTestVfs());
    ASSERT_TRUE(store->SetInt("HighestMapIdAvailable", 7));
    vfs.SetDiskFull(true);
    EXPECT_FALSE(store->SetInt("HighestMapIdAvailable", 8));
    EXPECT_TRUE(store->Unsaved());
    vfs.SetDiskFull(false);
    // A write to another key carries the kept 8 along. Unsaved() is checked before the store
    // closes, so the close cannot be what saved it.
    EXPECT_TRUE(store->SetInt("CurrentMapId", 8));
    EXPECT_FALSE(store->Unsaved());
    store.reset();
    store = SqlitePrefStore::Open(path);
    EXPECT_EQ(store->GetInt("HighestMapIdAvailable", 0), 8);
}

TEST_F(Unsaved, KeptChangesAreWrittenAtCloseAndADeleteAllToo) {
    auto store = SqlitePrefStore::Open(path, OnTestVfs());
    ASSERT_TRUE(store->SetInt("old", 1));
    vfs.SetDiskFull(true);
    EXPECT_FALSE(store->DeleteAll());
    // Order matters here: the kept DeleteAll must remove "old" but not "new", which was set after
    // it.
    EXPECT_FALSE(store->SetInt("new", 2));
    vfs.SetDiskFull(false);
    store.reset();  // nothing written since the disk came back: closing writes it
    store = SqlitePrefStore::Open(path);
    EXPECT_FALSE(store->HasKey("old"));
    EXPECT_EQ(store->GetInt("new", 0), 2);
}

TEST_F(Unsaved, TheTimerRetriesWithoutAnotherWrite) {
    Prefs::Install(SqlitePrefStore::Open(path, OnTestVfs()));
    vfs.SetDiskFull(true);
    EXPECT_FALSE(Prefs::SetInt("Coin", 40));
    EXPECT_TRUE(Prefs::Unsaved());
    // With no interval to wait out, each short frame below is enough to bring on a retry.
    Prefs::SetRetrySecondsForTest(0);
    Engine::Instance().Frame(1.0 / 60);  // still full: still kept
    EXPECT_TRUE(Prefs::Unsaved());
    vfs.SetDiskFull(false);
    Engine::Instance().Frame(1.0 / 60);
    EXPECT_FALSE(Prefs::Unsaved());
    // On disk while the store is still open.
    EXPECT_EQ(SqlitePrefStore::Open(path)->GetInt("Coin", 0), 40);
}

TEST_F(Unsaved, ABusyFileIsRetriedNotDropped) {
    auto store = SqlitePrefStore::Open(path);
    ASSERT_TRUE(store->SetInt("a", 1));
    sqlite3* other = nullptr;  // another process holding the write lock
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once; a plain BEGIN would take none until its first
    // statement, and the writes below would succeed.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    LogCapture log;
    // Nineteen failures on one key, of which only the last value, 20, has to survive. With the
    // string and the Retry below that makes 21 failed attempts for one log line.
    for (int i = 2; i <= 20; ++i) EXPECT_FALSE(store->SetInt("a", i));
    EXPECT_FALSE(store->SetString("b", "kept"));
    EXPECT_FALSE(store->Retry());
    EXPECT_EQ(log.Problems().size(), 1u) << "one line for the whole run of failures";
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(store->Retry());
    EXPECT_FALSE(store->Unsaved());
    auto again = SqlitePrefStore::Open(path);
    EXPECT_EQ(again->GetInt("a", 0), 20);
    EXPECT_EQ(again->GetString("b", ""), "kept");
}

class ReadOnlyMedium : public Unsaved, public ::testing::WithParamInterface<PowerCutVfs::Medium> {};

TEST_P(ReadOnlyMedium, PlaysWithTheStoredProfileAndSavesOnceItCan) {
    {
        // The inner scope closes this store, so the profile is in the file before the medium
        // changes.
        auto store = SqlitePrefStore::Open(path, OnTestVfs());
        ASSERT_TRUE(store->SetInt("HighestMapIdAvailable", 30));
        ASSERT_TRUE(store->SetString("InterfaceLanguage", "French"));
    }
    vfs.SetMedium(GetParam());
    // Starts before the open, because the open itself logs the one expected line; the refused
    // changes further down must add none.
    LogCapture log;
    auto store = SqlitePrefStore::Open(path, OnTestVfs());
    ASSERT_EQ(log.Problems().size(), 1u);
    EXPECT_NE(log.Problems()[0].find("cannot write"), std::string::npos) << log.Problems()[0];
    EXPECT_EQ(store->GetInt("HighestMapIdAvailable", 0), 30) << "the stored progress, not an empty profile";
    EXPECT_EQ(store->GetString("InterfaceLanguage", ""), "French");
    EXPECT_FALSE(store->Persistent());
    EXPECT_TRUE(store->Unsaved()) << "nothing the player does now is kept: the game says so";
    EXPECT_FALSE(store->SetInt("HighestMapIdAvailable", 31));
    EXPECT_FALSE(store->DeleteKey("InterfaceLanguage"));
    EXPECT_TRUE(store->Unsaved());
    EXPECT_EQ(store->GetInt("HighestMapIdAvailable", 0), 31);
    EXPECT_EQ(log.Problems().size(), 1u);

    // Must come before the close, the last chance to write: the 31 and the deletion exist only in
    // this store's memory.
    vfs.SetMedium(PowerCutVfs::Medium::Writable);
    store.reset();  // closing tries to open it for writing once more
    store = SqlitePrefStore::Open(path);
    EXPECT_EQ(store->GetInt("HighestMapIdAvailable", 0), 31);
    EXPECT_FALSE(store->HasKey("InterfaceLanguage"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, ReadOnlyMedium,
                         ::testing::Values(PowerCutVfs::Medium::Refuses, PowerCutVfs::Medium::OpensReadOnly),
                         [](const auto& info) {
                             // The text becomes part of the test name, where GoogleTest accepts
                             // only letters, digits and underscores.
                             return info.param == PowerCutVfs::Medium::Refuses ? "Refuses" : "OpensReadOnly";
                         });

TEST_F(Unsaved, AStoreOpenedReadOnlyIsOpenedForWritingByTheRetry) {
    {
        auto store = SqlitePrefStore::Open(path, OnTestVfs());
        ASSERT_TRUE(store->SetInt("kept", 1));
        ASSERT_TRUE(store->SetInt("changed", 1));
    }
    vfs.SetMedium(PowerCutVfs::Medium::OpensReadOnly);
    auto store = SqlitePrefStore::Open(path, OnTestVfs());
    // One stored key is changed, one is added and "kept" is left alone, so the checks at the end
    // show that the retry merges into the stored data and does not replace it.
    EXPECT_FALSE(store->SetInt("changed", 2));
    EXPECT_FALSE(store->SetInt("added", 3));
    vfs.SetMedium(PowerCutVfs::Medium::Writable);
    // Opening again is tried at most once a second.
    bool landed = false;
    // Up to 300 tries 10 ms apart give about three seconds, enough to get past the one-second
    // limit, and the loop ends at the first success.
    for (int i = 0; i < 300 && !landed; ++i) {
        landed = store->Retry();
        if (!landed) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(landed);
    // The same store object turns persistent; it need not be closed and opened by the caller.
    EXPECT_TRUE(store->Persistent());
    EXPECT_FALSE(store->Unsaved());
    auto again = SqlitePrefStore::Open(path);
    EXPECT_EQ(again->GetInt("kept", 0), 1);
    EXPECT_EQ(again->GetInt("changed", 0), 2);
    EXPECT_EQ(again->GetInt("added", 0), 3);
}

}  // namespace
