// The note "progress can't be saved" on the shipped main scene: shown while the store keeps a change it
// could not write, in the player's language, never in the way of play, and gone once everything is saved.
#include <gtest/gtest.h>

#include "GameWorld.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/localization/Localization.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/prefs/Prefs.h"
#include "ui/SaveNotice.h"

using namespace GameTest;
using namespace Assets::Larkspan::Script;

namespace {

constexpr const char* kNotice = "Canvas/SaveNotice";

// A store whose disk can be made full: while it is, every change is kept, unsaved, until a retry lands it.
class FullDiskStore : public Platform::PrefStore {
  public:
    bool full = false;
    int GetInt(std::string_view key, int def) const override { return memory.GetInt(key, def); }
    float GetFloat(std::string_view key, float def) const override { return memory.GetFloat(key, def); }
    std::string GetString(std::string_view key, std::string_view def) const override {
        return memory.GetString(key, def);
    }
    bool SetInt(std::string_view key, int value) override { return memory.SetInt(key, value) && Save(); }
    bool SetFloat(std::string_view key, float value) override {
        return memory.SetFloat(key, value) && Save();
    }
    bool SetString(std::string_view key, std::string_view value) override {
        return memory.SetString(key, value) && Save();
    }
    bool HasKey(std::string_view key) const override { return memory.HasKey(key); }
    bool DeleteKey(std::string_view key) override { return memory.DeleteKey(key) && Save(); }
    bool DeleteAll() override { return memory.DeleteAll() && Save(); }
    bool Unsaved() const override { return unsaved; }
    bool Retry() override { return Save(); }

  private:
    bool Save() {
        unsaved = full;
        return !full;
    }
    Platform::MemoryPrefStore memory;
    bool unsaved = false;
};

class SaveNoticeTest : public GameWorld {
  protected:
    void Install() {
        auto owned = std::make_unique<FullDiskStore>();
        store = owned.get();
        Platform::Prefs::Install(std::move(owned));
        Platform::Prefs::SetRetrySecondsForTest(0);
    }
    void TearDown() override {
        Platform::Prefs::SetRetrySecondsForTest(Platform::Prefs::kRetrySeconds);
        GameWorld::TearDown();
        Platform::Prefs::Install(nullptr);
    }
    FullDiskStore* store = nullptr;
};

}  // namespace

TEST_F(SaveNoticeTest, ShowsWhileAChangeIsUnsavedInThePlayersLanguageAndNeverBlocksPlay) {
    Install();
    ASSERT_NO_FATAL_FAILURE(Open(true));
    ASSERT_NE(SaveNotice::instance, nullptr);
    EXPECT_FALSE(SaveNotice::instance->IsShowing());
    EXPECT_FALSE(Shown(kNotice) && SaveNotice::instance->IsShowing());

    store->full = true;
    EXPECT_FALSE(Platform::Prefs::SetInt("HighestMapIdAvailable", 8));
    Frames(1);
    EXPECT_TRUE(SaveNotice::instance->IsShowing());
    EXPECT_EQ(TextOf(std::string(kNotice) + "/Text"), "progress can't be saved");
    SaveFrame("save-notice");
    ASSERT_TRUE(Platform::Localization::LoadTables());
    ASSERT_TRUE(Platform::Localization::SetCurrentLanguage("French"));
    Frames(1);
    EXPECT_EQ(TextOf(std::string(kNotice) + "/Text"), "Impossible d'enregistrer la progression");

    // The note takes no press, and play goes on under it.
    const Platform::CanvasGroup* group = Object(kNotice).GetComponent<Platform::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(group->blocksRaycasts);
    ASSERT_NO_FATAL_FAILURE(PlayFromHome());
    EXPECT_TRUE(SaveNotice::instance->IsShowing());
    SaveFrame("save-notice-play");

    // The disk has room again: the retry of the next frame saves it and the note goes.
    store->full = false;
    Frames(1);
    EXPECT_FALSE(Platform::Prefs::Unsaved());
    Frames(1);
    EXPECT_FALSE(SaveNotice::instance->IsShowing());
}
