// The skin catalogue: the shipped asset, stored states as the store holds them, wearing skins, the worn
// skin's sprites, and catalogues that are missing, empty or name sprites that are not there.
#include "skins/SkinController.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/data/Resources.h"
#include "platform/prefs/Prefs.h"

using namespace Assets::Larkspan::Script;
using Platform::Prefs;
using SC = SkinController;
using State = SC::SkinState;
using Name = SC::SkinName;

namespace {

// Runs the skin controller against the shipped catalogue or a temporary one, with stored states
// kept in a fresh Prefs. The controller's state is static, so Unload marks the borders between
// tests and also plays the part of a restart. The usual course is to choose a catalogue, let
// ConfigAll combine it with the stored states, change something through the controller, then check
// both the records and the stored texts. Log lines of level Warn and above are collected in
// errors, which lets a test demand silence or exactly one complaint.
class SkinTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Prefs::Install(nullptr);
        Platform::Assets::SetRoot(LONGARM_ASSETS_DIR "/");
        Platform::Log::SetSink(
            [](Platform::Log::Level level, std::string_view line, void* self) {
                if (level >= Platform::Log::Level::Warn)
                    static_cast<SkinTest*>(self)->errors.emplace_back(line);
            },
            this);
        // Drops whatever an earlier test loaded, so that the next access reads the catalogue again
        // with the root and store set above.
        SC::Unload();
    }
    void TearDown() override {
        SC::Unload();
        Platform::Resources::SetFolder("");
        Platform::Log::SetSink(nullptr, nullptr);
        Platform::Assets::SetRoot("");
        Prefs::Install(nullptr);
        // Only UseCatalogue sets the folder; tests on the shipped asset have nothing to delete.
        if (!folder.empty()) std::filesystem::remove_all(folder);
    }
    // A resources folder of its own holding `json` as the catalogue (nothing written for an empty text).
    void UseCatalogue(const std::string& json) {
        // mkdtemp writes the final name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/longarm-skins-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        // The temporary stream closes at the end of this statement, so the text is complete on
        // disk before anything loads it.
        if (!json.empty()) std::ofstream(folder / "SkinController.json") << json;
        Platform::Resources::SetFolder(folder.string() + "/");
    }
    // Loads every skin's state from the store, as the shop does at start.
    static void ConfigAll() {
        // An empty catalogue gives no passes at all, which lets the bad-catalogue test call this
        // too.
        for (int i = 0; i < static_cast<int>(SC::GetListSkinInfo().size()); ++i) SC::ConfigSkinInfo(i);
    }

    std::filesystem::path folder;
    std::vector<std::string> errors;
};

}  // namespace

TEST_F(SkinTest, TheShippedCatalogueHoldsTheElevenSkinsInOrderWithTheirArt) {
    const auto& list = SC::GetListSkinInfo();
    const std::vector<std::string> names = {"classic", "thorn",      "noel", "robot",  "chopstick", "crab",
                                            "hook",    "chickenLeg", "bone", "zombie", "ironMan"};
    // Fatal on purpose: the loop below indexes names by the list's size and would run past its end
    // if the list were longer.
    ASSERT_EQ(list.size(), names.size());
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(SC::NameOf(list[i].skinName), names[i]);
        // Exactly one skin may start as worn; the other ten start locked behind videos.
        EXPECT_EQ(list[i].skinStateOrigin, i == 0 ? State::isUse : State::isLockAds) << names[i];
        EXPECT_TRUE(Platform::Assets::Exists(list[i].skinSpr)) << list[i].skinSpr;
        EXPECT_TRUE(Platform::Assets::Exists(list[i].skinUISpr)) << list[i].skinUISpr;
    }
    EXPECT_EQ(SC::Catalogue().lastSkinUsed, Name::classic);
    // The message is built only when the check fails, so front() is not called on an empty vector.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(SkinTest, ANewPlayerWearsTheSkinWhoseOriginIsInUse) {
    ConfigAll();
    for (const SC::SkinInfo& skin : SC::GetListSkinInfo()) EXPECT_EQ(skin.skinState, skin.skinStateOrigin);
    EXPECT_EQ(SC::GetSkinUsedSpr(), SC::kDefaultHandSprite);
    EXPECT_EQ(SC::GetSecondSkinSpr(), SC::kDefaultHandSecondSprite);
    EXPECT_FALSE(Prefs::HasKey("classic"));  // reading writes nothing
}

TEST_F(SkinTest, StoredStatesReadAsWritten) {
    struct Case {
        const char* stored;
        State state;
        int adsWatched;
    };
    // noel's origin is isLockAds; a text that is no state reads as it.
    const Case cases[] = {
        {"isUnlock", State::isUnlock, 0},
        {"isUse", State::isUse, 0},
        {"isLockStar", State::isLockStar, 0},
        {"isNotOffer", State::isNotOffer, 0},
        {"isLockAds_3", State::isLockAds, 3},
        {"isLockAds", State::isLockAds, 0},
        {"isLockAds_x", State::isLockAds, 0},
        {"isUnlock_7", State::isUnlock, 0},
        {"2", State::isLockStar, 0},
        {"0", State::isUnlock, 0},
        {"9", State::isLockAds, 0},
        {"unlocked", State::isLockAds, 0},
        {"", State::isLockAds, 0},
        {"IsUse", State::isLockAds, 0},
    };
    // The cases show the reading rules: a count after the underscore matters only for isLockAds, a
    // bare number is taken as a state's value ("2" is isLockStar), and "9", a wrong capital or an
    // unknown word falls back to the origin.
    for (const Case& c : cases) {
        Prefs::SetString("noel", c.stored);
        // Cleared for each case so that the 3 read from "isLockAds_3" cannot carry over into the
        // cases after it.
        SC::GetSkinInfo(2).adsWatched = 0;
        SC::ConfigSkinInfo(2);
        EXPECT_EQ(SC::GetSkinInfo(2).skinState, c.state) << "'" << c.stored << "'";
        EXPECT_EQ(SC::GetSkinInfo(2).adsWatched, c.adsWatched) << "'" << c.stored << "'";
    }
    // The lookup goes by key, so a name that belongs to no skin is allowed and counts as zero.
    EXPECT_EQ(SC::GetAdsWatched("nothing stored"), 0);
    Prefs::SetString("crab", "isLockAds_12");
    // Crab's record was not configured here, so the 12 can only come from the stored text; it also
    // shows that more than one digit is read.
    EXPECT_EQ(SC::GetAdsWatched("crab"), 12);
}

TEST_F(SkinTest, WearingASkinUnlocksTheOneWornBeforeAndStoresBoth) {
    ConfigAll();
    // Two changes in a row: the first releases classic, the second releases robot. A single change
    // would not show that the worn skin is tracked after the first one.
    SC::SetSkinToUsed(Name::robot);
    SC::SetSkinToUsed(Name::zombie);
    EXPECT_EQ(Prefs::GetString("classic"), "isUnlock");
    EXPECT_EQ(Prefs::GetString("robot"), "isUnlock");
    EXPECT_EQ(Prefs::GetString("zombie"), "isUse");
    EXPECT_EQ(SC::GetSkinUsedSpr(), "sprites/skin_zombie.svg");
    EXPECT_EQ(SC::GetSkinUsedUISpr(), "sprites/skin_zombie.svg");
    EXPECT_EQ(SC::GetSecondSkinSpr(), "sprites/skin_zombie.svg");  // no second sprite: the hand itself
    // Counts over the loaded records, since the stored texts alone would not reveal a second skin
    // still marked as worn in memory.
    int used = 0;
    for (const SC::SkinInfo& skin : SC::GetListSkinInfo()) used += skin.skinState == State::isUse;
    EXPECT_EQ(used, 1);

    // After a restart the stored isUse names the worn skin again.
    SC::Unload();
    ConfigAll();
    // The shipped catalogue names classic here, so zombie must have been set by ConfigSkinInfo
    // when it met the stored isUse.
    EXPECT_EQ(SC::Catalogue().lastSkinUsed, Name::zombie);
    EXPECT_EQ(SC::GetSkinUsedSpr(), "sprites/skin_zombie.svg");
}

TEST_F(SkinTest, AVideoCountIsStoredWithTheStateAndASetStateOverwritesIt) {
    SC::GetSkinInfo(5).adsWatched = 2;
    // Index 5 is crab in catalogue order. State and count share one stored text, so 2 videos
    // become "isLockAds_2".
    SC::SetAdsWatched(5);
    EXPECT_EQ(Prefs::GetString("crab"), "isLockAds_2");
    SC::ConfigSkinInfo(5);
    EXPECT_EQ(SC::GetSkinInfo(5).skinState, State::isLockAds);
    // Writing a plain state replaces the whole text, and the video count in the store goes with
    // it.
    SC::SetSkinToUnlocked(Name::crab);
    EXPECT_EQ(Prefs::GetString("crab"), "isUnlock");
    EXPECT_EQ(SC::GetSkinInfo(5).skinState, State::isUnlock);
}

TEST_F(SkinTest, OfferIdsAreStoredWithTheirDefaults) {
    EXPECT_EQ(SC::CurrentSkinOfferId(), 1);
    EXPECT_EQ(SC::CurrentSkinHalloweenOfferId(), 16);
    SC::SetCurrentSkinOfferId(4);
    SC::SetCurrentSkinHalloweenOfferId(3);
    // The two keys begin with different capitals. Saved games hold them in this spelling, so
    // changing one would lose the player's stored value.
    EXPECT_EQ(Prefs::GetInt("currentSkinOffer"), 4);
    EXPECT_EQ(Prefs::GetInt("CurrentSkinHalloweenOfferId"), 3);
}

TEST_F(SkinTest, AWornNameThatNoSkinHasFallsBackToSkinZero) {
    ConfigAll();
    // The cast makes a value that matches no entry of the list, as a damaged catalogue could.
    SC::Catalogue().lastSkinUsed = static_cast<Name>(42);
    EXPECT_EQ(SC::GetSkinUsedSpr(), SC::GetSkinInfo(0).skinSpr);
    // Skin 0's hand sprite is expected here, unlike a properly worn classic, which answers with
    // kDefaultHandSecondSprite.
    EXPECT_EQ(SC::GetSecondSkinSpr(), SC::GetSkinInfo(0).skinSpr);
    EXPECT_EQ(SC::GetSkinUsedUISpr(), SC::GetSkinInfo(0).skinUISpr);
}

TEST_F(SkinTest, BadCataloguesGiveOneLineAndTheClassicHand) {
    struct Case {
        const char* what;
        std::string json;
        size_t skins;
    };
    const Case cases[] = {
        {"missing", "", 0},
        {"not JSON", "{\"listSkinInfo\": [", 0},
        {"empty", "{\"listSkinInfo\": [], \"lastSkinUsed\": 0}", 0},
        {"a sprite that is not there",
         R"({"listSkinInfo": [{"skinName": 0, "skinStateOrigin": 1, "skinSpr": "sprites/none.svg",
             "skinUISpr": "sprites/hand_default.svg"},
            {"skinName": 3, "skinStateOrigin": 3, "skinSpr": "sprites/skin_robot.svg", "skinUISpr": ""}]})",
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseCatalogue(c.json);
        // Emptied per case, so the single line demanded below belongs to this catalogue alone.
        errors.clear();
        ConfigAll();
        EXPECT_EQ(SC::GetListSkinInfo().size(), c.skins);
        // The first three catalogues have no skin to ask. In the last one the worn skin exists but
        // its file does not, and the answer is the same default hand.
        EXPECT_EQ(SC::GetSkinUsedSpr(), SC::kDefaultHandSprite);
        // The results do not matter; these calls only give the controller further chances to
        // complain again.
        SC::GetSkinUsedUISpr();
        SC::GetSecondSkinSpr();
        EXPECT_EQ(errors.size(), 1u);  // said once, however often the catalogue is asked
        if (c.skins == 2) {
            EXPECT_EQ(SC::GetSkinInfo(1).skinUISpr, SC::kDefaultHandSprite);  // the shop shows what it can
            // Only the unusable sprite is replaced; the good one in the same record stays.
            EXPECT_EQ(SC::GetSkinInfo(1).skinSpr, "sprites/skin_robot.svg");
        }
        // Without this the next case would still see the catalogue already loaded. The folder is
        // cleared last, so TearDown can still delete it if a case ends early.
        SC::Unload();
        std::filesystem::remove_all(folder);
        folder.clear();
    }
}
