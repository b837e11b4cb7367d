// The static facade: an in-memory store by default, a file store per data folder, and a clear
// fallback when the folder cannot be used.
#include "platform/prefs/Prefs.h"
#include "PrefsTestUtil.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/prefs/SqlitePrefStore.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace Platform;
using PrefsTest::LogCapture;
using PrefsTest::TempDir;

namespace {

class PrefsFacade : public ::testing::Test {
  protected:
    void TearDown() override { Prefs::Install(nullptr); }
};

TEST_F(PrefsFacade, ForwardsEveryCallToTheInstalledStore) {
    auto owned = std::make_unique<MemoryPrefStore>();
    MemoryPrefStore* store = owned.get();
    Prefs::Install(std::move(owned));
    EXPECT_TRUE(Prefs::SetInt("i", 3));
    EXPECT_TRUE(Prefs::SetFloat("f", 0.5f));
    EXPECT_TRUE(Prefs::SetString("s", "x"));
    EXPECT_EQ(store->GetInt("i", 0), 3);
    EXPECT_EQ(Prefs::GetFloat("f"), 0.5f);
    EXPECT_EQ(Prefs::GetString("s"), "x");
    EXPECT_EQ(Prefs::GetInt("f", 9), 9);
    EXPECT_TRUE(Prefs::DeleteKey("i"));
    EXPECT_FALSE(store->HasKey("i"));
    EXPECT_TRUE(Prefs::DeleteAll());
    EXPECT_FALSE(Prefs::HasKey("s"));
    EXPECT_EQ(&Prefs::Store(), store);
}

TEST_F(PrefsFacade, InstallingNothingGivesAFreshMemoryStore) {
    Prefs::SetInt("i", 3);
    Prefs::Install(nullptr);
    EXPECT_FALSE(Prefs::HasKey("i"));
    EXPECT_FALSE(Prefs::Store().Persistent());
    EXPECT_TRUE(Prefs::SetInt("i", 4));
}

TEST_F(PrefsFacade, ADataFolderKeepsValuesAcrossRuns) {
    TempDir dir;
    ASSERT_TRUE(Prefs::OpenDataDir(dir.path));
    Prefs::SetInt("CurrentMapId", 12);
    Prefs::Install(nullptr);
    EXPECT_FALSE(Prefs::HasKey("CurrentMapId"));
    ASSERT_TRUE(Prefs::OpenDataDir(dir.path + "/"));
    EXPECT_EQ(Prefs::GetInt("CurrentMapId"), 12);
    EXPECT_TRUE(std::filesystem::exists(dir.File("prefs.db")));
}

TEST_F(PrefsFacade, OpeningInTheBackgroundIsWaitedForByTheFirstUse) {
    TempDir dir;
    ASSERT_TRUE(Prefs::OpenDataDir(dir.path));
    Prefs::SetInt("CurrentMapId", 7);
    Prefs::Install(nullptr);
    Prefs::OpenDataDirInBackground(dir.path);
    EXPECT_EQ(Prefs::GetInt("CurrentMapId"), 7);  // never the empty stand-in
    EXPECT_TRUE(Prefs::Store().Persistent());
    // An Install meanwhile wins over the open it waited for.
    Prefs::OpenDataDirInBackground(dir.path);
    Prefs::Install(nullptr);
    EXPECT_FALSE(Prefs::Store().Persistent());
    EXPECT_FALSE(Prefs::HasKey("CurrentMapId"));
}

TEST_F(PrefsFacade, AStoreStillBeingMadeIsWaitedForAndKeepsTheFirstTextAtOnce) {
    // A first start: the store is made on its thread while the language is chosen and set.
    TempDir dir;
    Prefs::OpenDataDirInBackground(dir.path);
    EXPECT_FALSE(Prefs::HasKey("InterfaceLanguage"));
    EXPECT_TRUE(Prefs::SetString("InterfaceLanguage", "Korean"));
    EXPECT_TRUE(Prefs::Store().Persistent());
    // On disk before the call returned: another look at the file finds it while the store is still open.
    EXPECT_EQ(SqlitePrefStore::Open(dir.File("prefs.db"))->GetString("InterfaceLanguage", "<none>"),
              "Korean");
    Prefs::Install(nullptr);
    ASSERT_TRUE(Prefs::OpenDataDir(dir.path));
    EXPECT_EQ(Prefs::GetString("InterfaceLanguage"), "Korean");
}

TEST_F(PrefsFacade, AnUnusableFolderFallsBackToMemoryWithOneLogLine) {
    TempDir dir;
    std::ofstream(dir.File("not-a-folder")) << "x";
    const std::string cases[] = {dir.File("missing/deeper"), dir.File("not-a-folder")};
    for (const std::string& folder : cases) {
        SCOPED_TRACE(folder);
        LogCapture log;
        EXPECT_FALSE(Prefs::OpenDataDir(folder));
        ASSERT_EQ(log.Problems().size(), 1u);
        EXPECT_NE(log.Problems()[0].find("in memory"), std::string::npos) << log.Problems()[0];
        EXPECT_NE(log.Problems()[0].find("prefs.db"), std::string::npos) << log.Problems()[0];
        EXPECT_FALSE(Prefs::SetInt("i", 1));  // the game still runs, and knows the value is not saved
        EXPECT_EQ(Prefs::GetInt("i"), 1);
        EXPECT_TRUE(Prefs::Unsaved());
        log.Clear();
        Prefs::Install(nullptr);  // closing says what is lost
        ASSERT_EQ(log.Problems().size(), 1u);
        EXPECT_NE(log.Problems()[0].find("1 changes that could not be saved"), std::string::npos);
    }
}

}  // namespace
