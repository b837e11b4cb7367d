// A write that cannot reach the disk (a full disk): false, the value kept in memory, one log line
// for the whole run of failures, and every kept change saved with the first write that lands.
#include "PowerCutVfs.h"
#include "PrefsTestUtil.h"
#include "platform/prefs/SqlitePrefStore.h"

#include <gtest/gtest.h>

using namespace Platform;
using PrefsTest::LogCapture;
using PrefsTest::PowerCutVfs;
using PrefsTest::TempDir;

namespace {

TEST(WriteErrors, AFailedWriteKeepsTheValueInMemoryAndLogsOneLine) {
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    PowerCutVfs& vfs = PowerCutVfs::Instance();
    vfs.Reset();
    SqlitePrefStore::Options options;
    options.vfs = PowerCutVfs::kName;
    auto store = SqlitePrefStore::Open(path, options);
    ASSERT_TRUE(store->Persistent());
    ASSERT_TRUE(store->SetInt("a", 1));
    ASSERT_TRUE(store->SetString("gone", "x"));

    LogCapture log;
    vfs.SetDiskFull(true);
    EXPECT_FALSE(store->SetInt("a", 2));
    EXPECT_FALSE(store->SetString("b", "text"));
    EXPECT_FALSE(store->DeleteKey("gone"));
    EXPECT_EQ(store->GetInt("a", 0), 2);
    EXPECT_EQ(store->GetString("b", ""), "text");
    EXPECT_FALSE(store->HasKey("gone"));
    ASSERT_EQ(log.Problems().size(), 1u);
    EXPECT_NE(log.Problems()[0].find("'a'"), std::string::npos) << log.Problems()[0];
    EXPECT_NE(log.Problems()[0].find("kept in memory"), std::string::npos) << log.Problems()[0];

    EXPECT_TRUE(store->Unsaved());

    vfs.SetDiskFull(false);
    EXPECT_TRUE(store->SetInt("c", 3));  // lands with every change kept before it
    EXPECT_FALSE(store->Unsaved());
    EXPECT_EQ(log.Problems().size(), 1u);
    EXPECT_TRUE(store->SetInt("a", 2));
    store.reset();

    store = SqlitePrefStore::Open(path);
    EXPECT_EQ(store->GetInt("a", 0), 2);
    EXPECT_EQ(store->GetString("b", ""), "text");
    EXPECT_FALSE(store->HasKey("gone"));
    EXPECT_EQ(store->GetInt("c", 0), 3);
    EXPECT_EQ(log.Problems().size(), 1u);
}

}  // namespace
