// The settings pop-up and the developer panel through the shipped screens: switches and their side
// effects, the language list re-rendering what is on screen, the hidden taps, and every developer operation.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GameWorld.h"
#include "level/MapChallengeController.h"
#include "localization/LanguageChoose.h"
#include "localization/LocalizationManager.h"
#include "platform/console/Console.h"
#include "platform/core/Log.h"
#include "platform/device/DeviceInfo.h"
#include "platform/gui/Dropdown.h"
#include "platform/gui/Image.h"
#include "platform/gui/InputField.h"
#include "platform/gui/Text.h"
#include "platform/localization/Localization.h"
#include "platform/prefs/Prefs.h"
#include "progress/VariableController.h"
#include "skins/SkinController.h"
#include "ui/BackKey.h"
#include "ui/PanelHack.h"
#include "ui/PanelHome.h"
#include "ui/PanelSetting.h"

using namespace GameTest;
using namespace Assets::Larkspan::Script;
using Platform::Prefs;
using VC = VariableController;
using SC = SkinController;

namespace {

// Shown() is asked about the Content object of a pop-up, while its controls sit one level deeper
// under Card. Visibility checks therefore use kSettings and kHack, and paths to rows and buttons
// are built from kCard and kHackCard.
constexpr const char* kSettings = "Canvas/Settings/Content";
constexpr const char* kCard = "Canvas/Settings/Content/Card";
constexpr const char* kHack = "Canvas/Hack/Content";
constexpr const char* kHackCard = "Canvas/Hack/Content/Card";

// Fixture for the tests below. A test calls Open first, then OpenSettings or OpenHack, and then
// works on the screens by taps or through the helpers. Log lines of warning level and above are
// gathered in warnings for as long as the fixture is set up.
class Settings : public GameWorld {
  protected:
    void SetUp() override {
        GameWorld::SetUp();
        // Skin data is reached through static calls and so outlives a single test. It is dropped
        // here and again in TearDown, so that neither this test nor the next starts with another
        // one's skins.
        SC::Unload();
        VC::SetIsRate(true);
        // The sink takes a plain callback, so the lambda captures nothing and gets the fixture
        // back through self. The line arrives as a string_view and is copied into a std::string,
        // which stays valid after the call.
        Platform::Log::SetSink(
            [](Platform::Log::Level level, std::string_view line, void* self) {
                // Lower levels are dropped, because the font test expects exactly one entry and
                // ordinary log lines would spoil that count.
                if (level >= Platform::Log::Level::Warn)
                    static_cast<Settings*>(self)->warnings.emplace_back(line);
            },
            this);
    }
    void TearDown() override {
        // Detached before the rest of the teardown: the sink holds a raw pointer to this fixture,
        // which must not be used once the fixture is gone.
        Platform::Log::SetSink(nullptr, nullptr);
        SC::Unload();
        GameWorld::TearDown();
    }
    // Needs the home screen in view, since the button is on it. A failed ASSERT leaves only this
    // helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to end the test as well.
    void OpenSettings() {
        Tap("Canvas/Home/Content/Buttons/Settings");
        ASSERT_TRUE(Shown(kSettings));
    }
    // The switch state is read from the picture it shows, not from the stored setting, so a test
    // can tell when the two differ. The row must exist and its State object must carry an Image.
    std::string SwitchFace(const char* row) {
        return Object(std::string(kCard) + "/" + row + "/Switch/State")
            .GetComponent<Platform::Image>()
            ->sprite;
    }
    // Looked up anew on each call, so no reference to a dropdown of an earlier canvas is kept.
    Platform::Dropdown& Drop() {
        return *Object(std::string(kCard) + "/Drop").GetComponent<Platform::Dropdown>();
    }
    // Writes `text` into one of the developer panel's entries.
    void Write(const char* field, const std::string& text) {
        // The text is set directly, without key input. It takes effect only when the button that
        // reads the entry is tapped.
        Object(std::string(kHackCard) + "/" + field).GetComponent<Platform::InputField>()->SetText(text);
    }
    // The panel opens on the title, left and right taps in exactly this order, and the settings
    // close as it appears. It needs a fresh attempt: wrong taps made since the settings were
    // opened would still count.
    void OpenHack() {
        ASSERT_NO_FATAL_FAILURE(OpenSettings());
        for (const char* target : {"TapTitle", "TapLeft", "TapRight"}) Tap(std::string(kCard) + "/" + target);
        ASSERT_TRUE(Shown(kHack));
        ASSERT_FALSE(Shown(kSettings));
    }
    // Lines in the order they were logged. A test that counts them clears the list first, right
    // before the step it is interested in.
    std::vector<std::string> warnings;
};

}  // namespace

TEST_F(Settings, SwitchesAreStoredAtOnceWithTheirSideEffects) {
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(OpenSettings());
    EXPECT_EQ(SwitchFace("Music"), "sprites/ui_switch_on.svg");
    EXPECT_EQ(TextOf(std::string(kCard) + "/Version/Number"), Platform::DeviceInfo::ApplicationVersion());

    // Opening the game may already have asked for the home music, so the later check is against
    // this count plus one and not against a fixed number.
    const long homeMusic = Requests("PlayMusicHome");
    Tap(std::string(kCard) + "/Music/Switch");
    EXPECT_FALSE(VC::Music());
    // The default passed here is the opposite of the expected value, so a setting that was never
    // written reads as 1 and fails.
    EXPECT_EQ(Prefs::GetInt("Music", 1), 0);
    EXPECT_EQ(SwitchFace("Music"), "sprites/ui_switch_off.svg");
    EXPECT_EQ(Requests("StopMusic"), 1);
    Tap(std::string(kCard) + "/Music/Switch");
    EXPECT_TRUE(VC::Music());
    EXPECT_EQ(Requests("PlayMusicHome"), homeMusic + 1);  // the home screen is under the settings

    Tap(std::string(kCard) + "/Sound/Switch");
    EXPECT_FALSE(VC::Sound());
    EXPECT_EQ(SwitchFace("Sound"), "sprites/ui_switch_off.svg");
    EXPECT_GE(Requests("StopSound"), 1);
    Tap(std::string(kCard) + "/Vibrate/Switch");
    EXPECT_FALSE(VC::Vibrate());
    EXPECT_EQ(Prefs::GetInt("Vibrate", 1), 0);
    EXPECT_EQ(SwitchFace("Vibrate"), "sprites/ui_switch_off.svg");

    // Opened again, the faces follow the stored settings.
    Tap(std::string(kCard) + "/Close");
    EXPECT_FALSE(Shown(kSettings));
    // The setting is changed while the pop-up is closed, so the face can be right only if opening
    // reads it again. Vibrate was left off to show that opening does not simply turn every face
    // on.
    VC::SetSound(true);
    ASSERT_NO_FATAL_FAILURE(OpenSettings());
    EXPECT_EQ(SwitchFace("Sound"), "sprites/ui_switch_on.svg");
    EXPECT_EQ(SwitchFace("Vibrate"), "sprites/ui_switch_off.svg");

    // Without the home screen, music on starts the gameplay playlist.
    PanelHome::instance->Hide(false);
    // Music is on at this point, so the first call turns it off and the second turns it on again.
    // Only the second may start a playlist, hence the count of one.
    PanelSetting::instance->ButtonMusic();
    PanelSetting::instance->ButtonMusic();
    EXPECT_EQ(Requests("PlayMusicGameplay:"), 1);
    EXPECT_TRUE(BackKey::Press());
    EXPECT_FALSE(Shown(kSettings));
}

TEST_F(Settings, TheLanguageListSwitchesEveryVisibleTextAtOnceInItsFont) {
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_TRUE(Platform::Localization::LoadTables());
    ASSERT_NO_FATAL_FAILURE(OpenSettings());
    // The position of a name is its value in the dropdown: English is 0, German 5, Korean 7. The
    // count is compared here, and four of the values are tried by the cases below.
    const std::vector<std::string> order = {"English", "Vietnamese", "Portuguese", "Spain",
                                            "French",  "German",     "Italian",    "Korean"};
    ASSERT_EQ(Drop().options.size(), order.size());
    // Two names are kept for a language because the package and the game's own texts do not always
    // agree: value 3 is "Spain" for the one and "Spanish" for the other.
    struct Case {
        int value;
        const char* language;  // the package's
        const char* own;       // the game's own texts
        const char* music;     // the settings' music label
        const char* play;      // the home screen's Play, under the settings
        const char* level;     // the home screen's label of the level Play starts
        const char* font;
    };
    // Korean comes first because it needs another font than the rest. The step from Korean to
    // German then proves that the font also changes back.
    const Case cases[] = {
        {7, "Korean", "Korean", "음악", "플레이", "레벨 1", Platform::Localization::kCjkFont},
        {5, "German", "German", "Musik", "SPIELEN", "LEVEL 1", Platform::Localization::kLatinFont},
        {3, "Spain", "Spanish", "Música", "JUGAR", "NIVEL 1", Platform::Localization::kLatinFont},
        {0, "English", "English", "Music", "PLAY", "LEVEL 1", Platform::Localization::kLatinFont},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        Drop().SetValue(c.value);
        // No frame has run: the texts changed in the call.
        EXPECT_EQ(Platform::Localization::CurrentLanguage(), c.language);
        // The package, the settings panel, the localization manager and the stored preference each
        // hold the language on their own. All four are compared, so none can lag behind the
        // others.
        EXPECT_EQ(PanelSetting::instance->curLanguageString, c.language);
        EXPECT_EQ(NameOf(LocalizationManager::instance->loadedLanguage()), c.own);
        EXPECT_EQ(TextOf(std::string(kCard) + "/Music/Label"), c.music);
        EXPECT_EQ(TextOf("Canvas/Home/Content/Play/Label"), c.play);
        EXPECT_EQ(TextOf("Canvas/Home/Content/Level"), c.level);
        // Checked on a label that was on screen before the switch as well as on the default font,
        // since changing the default alone would not prove that existing texts follow.
        EXPECT_EQ(Object(std::string(kCard) + "/Music/Label").GetComponent<Platform::Text>()->font, c.font);
        EXPECT_EQ(Platform::Text::defaultFont, c.font);
        EXPECT_EQ(Prefs::GetString(Platform::Localization::kPrefKey), c.language);
    }
    // The list holds values 0 to 7. One past the end and one below the start both fall back to
    // English.
    EXPECT_EQ(PanelSetting::LanguageOfValue(8), "English");
    EXPECT_EQ(PanelSetting::LanguageOfValue(-1), "English");
}

TEST_F(Settings, ALanguageWhoseFontCannotBeReadKeepsThePreviousOneAndSaysSoOnce) {
    // This run's assets lack the CJK face.
    std::filesystem::remove(root / "fonts");
    // The remove above takes away only a link or an empty directory, not the files a link leads
    // to. A real directory then takes its place with a single font file linked into it. This has
    // to happen before Open, so the game starts with the reduced fonts.
    std::filesystem::create_directories(root / "fonts");
    std::filesystem::create_symlink(std::filesystem::path(LONGARM_ASSETS_DIR) / "fonts" / "NotoSans-Game.ttf",
                                    root / "fonts" / "NotoSans-Game.ttf");
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_TRUE(Platform::Localization::LoadTables());
    ASSERT_NO_FATAL_FAILURE(OpenSettings());
    Drop().SetValue(5);
    // Drops whatever opening the game and switching to German have logged, so the count below
    // covers only the two attempts at Korean.
    warnings.clear();
    // Asked for twice on purpose: a refusal puts the list back to 5, so the second 7 is a new
    // attempt. It must fail in the same way but add no second warning.
    Drop().SetValue(7);
    Drop().SetValue(7);
    EXPECT_EQ(Platform::Localization::CurrentLanguage(), "German");
    EXPECT_EQ(Drop().value, 5);  // the list shows the language in use again
    EXPECT_EQ(TextOf("Canvas/Home/Content/Play/Label"), "SPIELEN");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Korean"), std::string::npos);
}

TEST_F(Settings, TheHiddenTapsOpenTheDeveloperPanelOnlyInTheirOrder) {
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(OpenSettings());
    // The right three targets with the first two swapped, then one more tap on the title. The
    // extra tap shows that a wrong start is not forgotten while the settings stay open.
    for (const char* target : {"TapLeft", "TapTitle", "TapRight", "TapTitle"})
        Tap(std::string(kCard) + "/" + target);
    EXPECT_FALSE(Shown(kHack));
    EXPECT_EQ(PanelSetting::instance->hackCount.size(), 3u);  // the fourth tap is ignored
    Tap(std::string(kCard) + "/Close");
    ASSERT_NO_FATAL_FAILURE(OpenHack());  // closing allows a new attempt
    // The settings were closed when the developer panel opened, so closing the panel leads to the
    // home screen and not back to them.
    Tap(std::string(kHackCard) + "/Close");
    EXPECT_FALSE(Shown(kHack));
    EXPECT_FALSE(Shown(kSettings));
    EXPECT_TRUE(Shown("Canvas/Home/Content"));
}

TEST_F(Settings, DeveloperJumpsGoToTheLevelAndIgnoreWhatIsNoNumber) {
    struct Case {
        const char* button;
        const char* written;
        bool starts;
        int mapId;  // CurrentMapId (or CurrentMapChallengeId) afterwards; -1: the normal list's last index
        bool challenge;
    };
    // SetMap takes a level number counted from 1 and clamps it to the list: "3" gives index 2, "0"
    // and "-4" give 0, "999" gives the last. The Origin buttons look up a map id instead:
    // challenge id 11 is index 0 in the list {11, 12}, and an id that is not listed starts
    // nothing.
    const Case cases[] = {
        {"SetMap", "3", true, 2, false},
        {"SetMap", "0", true, 0, false},
        {"SetMap", "-4", true, 0, false},
        {"SetMap", "999", true, -1, false},
        {"SetMap", "", false, 5, false},
        {"SetMap", "-", false, 5, false},
        {"SetMapOrigin", "7", true, 6, false},
        {"SetMapOrigin", "150", false, 5, false},  // no map 150 in the list
        {"SetMapChallenge", "2", true, 1, true},
        {"SetMapChallenge", "9", true, 1, true},
        {"SetMapChallengeOrigin", "11", true, 0, true},
        {"SetMapChallengeOrigin", "3", false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " '" + c.written + "'");
        // The framework has already run SetUp for this test, so each row first ends the world
        // before it and then builds its own. The last world is ended by the framework, which keeps
        // the calls paired.
        TearDown();
        SetUp();
        ASSERT_NO_FATAL_FAILURE(Open());
        // Set after Open, on the running game's controller. With two entries the written "9"
        // clamps to index 1, and id 3 is absent.
        gc().listMapChallengeId = {11, 12};
        // A starting value that the rows which start no normal level must find unchanged.
        VC::SetCurrentMapId(5);
        ASSERT_NO_FATAL_FAILURE(OpenHack());
        Write("Map", c.written);
        Tap(std::string(kHackCard) + "/" + c.button);
        Frames(3);
        EXPECT_EQ(Shown(kHack), !c.starts);
        EXPECT_EQ(Shown("Canvas/Gameplay/Content"), c.starts);
        // The length of the list is known only once the game is open, so the table marks the last
        // index with -1 and it is worked out here.
        const int last = static_cast<int>(gc().listMapId.size()) - 1;
        EXPECT_EQ(c.challenge ? VC::CurrentMapChallengeId() : VC::CurrentMapId(),
                  c.mapId < 0 ? last : c.mapId);
        if (c.starts) {
            EXPECT_EQ(VC::ChallengeOnLastTime(), c.challenge);
        }
    }
}

TEST_F(Settings, DeveloperSwitchesAndTheResetToANewPlayer) {
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(OpenHack());
    // Reads the colour at the moment of the call, so the same helper serves before and after a
    // tap. White stands for off and red for on.
    auto colour = [this](const char* button) {
        return Object(std::string(kHackCard) + "/" + button).GetComponent<Platform::Image>()->color;
    };
    EXPECT_EQ(colour("HackLevelMode"), (Platform::Color{1, 1, 1, 1}));
    EXPECT_FALSE(Shown(std::string(kHackCard) + "/RopeSize"));
    // The rope size entry is hidden until this switch is on, so it has to be tapped before
    // anything can be written there.
    Tap(std::string(kHackCard) + "/RopeSizeOnOff");
    EXPECT_TRUE(VC::TurnOnIpfRopeSize());
    ASSERT_TRUE(Shown(std::string(kHackCard) + "/RopeSize"));
    // A comma is accepted as the decimal mark, so "0,25" gives 0.25. Letters and an empty entry
    // leave the last good size, which is why the two final rows still expect 0.25.
    for (const auto& [written, size] : std::vector<std::pair<std::string, float>>{
             {"0.3", 0.3f}, {"0,25", 0.25f}, {"x", 0.25f}, {"", 0.25f}}) {
        Write("RopeSize", written);
        Tap(std::string(kHackCard) + "/SetRopeSize");
        EXPECT_FLOAT_EQ(VC::RopeSize(), size) << written;
    }
    Tap(std::string(kHackCard) + "/HackLevelMode");
    EXPECT_TRUE(PanelHack::HackLevelMode());
    EXPECT_EQ(Prefs::GetInt("HackLevelMode"), 1);
    EXPECT_EQ(colour("HackLevelMode"), (Platform::Color{1, 0, 0, 1}));
    Tap(std::string(kHackCard) + "/FakeSexy");
    EXPECT_EQ(Prefs::GetInt("FakeSexyMap"), 1);
    EXPECT_EQ(colour("FakeSexy"), (Platform::Color{1, 0, 0, 1}));
    Tap(std::string(kHackCard) + "/DebugInGame");
    EXPECT_TRUE(VC::DebugInGame());
    EXPECT_TRUE(Platform::Console::PopupEnabled());
    Tap(std::string(kHackCard) + "/TurnLoading");
    EXPECT_TRUE(VC::TurnOffLoading());
    Tap(std::string(kHackCard) + "/Mediation");
    EXPECT_EQ(Prefs::GetInt("DebugMediation"), 1);
    EXPECT_EQ(TextOf(std::string(kHackCard) + "/Mediation/Label"), "DebuggerMed: On - vao lai game la dc");
    Tap(std::string(kHackCard) + "/Mediation");
    EXPECT_EQ(Prefs::GetInt("DebugMediation"), 1 - 1);
    EXPECT_EQ(TextOf(std::string(kHackCard) + "/Mediation/Label"), "DebuggerMed: Off - da tat debug");
    Object(std::string(kHackCard) + "/Event").GetComponent<Platform::Dropdown>()->SetValue(1);
    EXPECT_EQ(VC::EventID(), 1);

    // A player well into the game, then the reset.
    VC::SetCurrentMapId(7);
    // The values set here differ from what a new player has, so anything the reset forgets shows
    // up below. Music is the exception: it is turned off to prove that the reset leaves it alone.
    VC::SetCurrentMapChallengeId(1);
    VC::SetChallengeOnLastTime(true);
    VC::SetIsRate(true);
    VC::SetShowHintFirstTime(true);
    VC::SetCoinChallenge(300);
    VC::SetCountMatchShowPush(2);
    VC::SetMusic(false);
    SC::SetCurrentSkinOfferId(6);
    SC::SetSkinToUsed(SC::SkinName::crab);
    Prefs::SetString("bone", "isLockAds_2");
    const int challenges = static_cast<int>(MapChallengeController::GetListmapChallengeInfo().size());
    // Every challenge is opened first, so the check at the end sees the first one return to its
    // coin state and all the others lock again.
    for (int i = 0; i < challenges; ++i) MapChallengeController::SetState(i, MapChallengeState::isUnlock);
    Tap(std::string(kHackCard) + "/Reset");
    EXPECT_EQ(VC::CurrentMapId(), 0);
    EXPECT_EQ(VC::HighestMapIdAvailable(), 0);
    EXPECT_EQ(VC::CurrentMapChallengeId(), 0);
    EXPECT_FALSE(VC::ChallengeOnLastTime());
    EXPECT_FALSE(VC::IsRate());
    EXPECT_EQ(VC::CoinChallenge(), 0);
    EXPECT_EQ(VC::CountMatchShowPush(), 0);
    EXPECT_FALSE(VC::TurnOffLoading());
    EXPECT_EQ(SC::CurrentSkinOfferId(), 1);
    EXPECT_EQ(SC::CurrentSkinHalloweenOfferId(), 1);
    EXPECT_FALSE(VC::Music());  // settings are no progress
    // This switch survives the reset, although TurnOffLoading, set on the same panel, is cleared
    // by it.
    EXPECT_TRUE(PanelHack::HackLevelMode());
    // Wearing crab also stores a state for the skin taken off, so classic has a key to lose as
    // well as crab and bone.
    for (const char* skin : {"classic", "crab", "bone"}) EXPECT_FALSE(Prefs::HasKey(skin)) << skin;
    EXPECT_EQ(SC::Catalogue().lastSkinUsed, SC::SkinName::classic);
    EXPECT_EQ(SC::GetSkinInfo(5).skinState, SC::SkinState::isLockAds);
    for (int i = 0; i < challenges; ++i)
        EXPECT_EQ(MapChallengeController::GetState(i),
                  i == 0 ? MapChallengeState::isCoinRemain : MapChallengeState::isLock);
}

TEST_F(Settings, WithHackLevelModeTheDeveloperPanelOpensWithTheHomeScreen) {
    // Stored before Open, because the panel has to come up during start-up without any tap.
    PanelHack::SetHackLevelMode(true);
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_TRUE(Shown(kHack)) << "through start-up";
    Tap(std::string(kHackCard) + "/Close");
    EXPECT_FALSE(Shown(kHack));
    PlayFromHome();
    EXPECT_FALSE(Shown(kHack));
    // The panel was closed by hand earlier, yet going back to the home screen opens it again:
    // closing it lasts only until the next time the home screen is shown.
    Tap("Canvas/Gameplay/Content/Back");
    Frames(2);
    EXPECT_TRUE(Shown("Canvas/Home/Content"));
    EXPECT_TRUE(Shown(kHack));
}

// Saves pictures to be looked at and compares no pixels, so it fails only if a screen cannot be
// opened. The frames run before each picture let the new texts be drawn.
TEST_F(Settings, TheSettingsAndTheDeveloperPanelLookRight) {
    ASSERT_NO_FATAL_FAILURE(Open(true));
    ASSERT_TRUE(Platform::Localization::LoadTables());
    ASSERT_NO_FATAL_FAILURE(OpenSettings());
    for (const auto& [value, name] : std::vector<std::pair<int, std::string>>{
             {0, "settings_en"}, {7, "settings_ko"}, {5, "settings_de"}}) {
        Drop().SetValue(value);
        Frames(2);
        SaveFrame(name);
    }
    Drop().SetValue(0);
    Tap(std::string(kCard) + "/Close");
    ASSERT_NO_FATAL_FAILURE(OpenHack());
    Frames(2);
    SaveFrame("developer_panel");
}

TEST_F(Settings, TheGameOwnTextsOfAnArabicPlayerAreDrawnRightToLeftInTheArabicFace) {
    // The dropdown offers no Arabic, so the choice is written straight to the preferences, and
    // before Open because the language is loaded at start-up.
    Prefs::SetInt("GameLanguage", static_cast<int>(LanguageChoose::Arabic));  // chosen at a first start
    ASSERT_NO_FATAL_FAILURE(Open(true));
    ASSERT_TRUE(LocalizationManager::instance->GetIsReady());
    EXPECT_EQ(LocalizationManager::instance->loadedLanguage(), LanguageChoose::Arabic);
    ASSERT_NO_FATAL_FAILURE(OpenSettings());
    Frames(2);
    const auto* music = Object(std::string(kCard) + "/Music/Label").GetComponent<Platform::Text>();
    // The text keeps its letters in reading order, and turning them right to left is left to the
    // drawing. A reversed string here would be wrong even if it looked right on screen.
    EXPECT_EQ(music->text, "\u0627\u0644\u0645\u0648\u0633\u064A\u0642\u0649");
    EXPECT_EQ(music->font, Platform::Localization::kArabicFont);
    SaveFrame("settings_ar_own_texts");
}
