// The game's own text mechanism: the language chosen at start (stored number or device language), the
// shipped language files, English in place of a missing or malformed file, and switching languages.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "LocFixture.h"
#include "localization/Key.h"
#include "localization/LanguageFile.h"
#include "localization/LocalizationManager.h"
#include "localization/LocalizedText.h"
#include "platform/core/GameObject.h"
#include "platform/gui/Text.h"

using namespace Assets::Larkspan::Script;
using Platform::Prefs;

namespace {

// LocalizationManager keeps its one instance in a static pointer that outlives the engine's
// objects, so this fixture clears it on top of what the shared one resets.
class ManagerTest : public LocTest::LocFixture {
  protected:
    // The base class goes first: it resets the engine and points the assets root away from the
    // temporary folder before that folder is deleted. A pointer left in `instance` would make the
    // next test's manager look like a second one.
    void TearDown() override {
        LocFixture::TearDown();
        LocalizationManager::instance = nullptr;
        if (!tempRoot.empty()) std::filesystem::remove_all(tempRoot);
    }

    // The tests read the language and texts right after this call, so choosing and loading have to
    // be finished by the time AddComponent returns. Stored numbers, device languages and files
    // must therefore be set up before it.
    LocalizationManager* StartManager() {
        return Platform::GameObject::Create("Localization")->AddComponent<LocalizationManager>();
    }
    void Device(std::vector<std::string> locales) {
        Platform::DeviceLocale::SetPreferredLocalesForTest(std::move(locales));
    }
    // An assets folder holding only the given language files (name -> XML text).
    void UseFiles(const std::map<std::string, std::string>& files) {
        // The process id and the test's name together keep the folder apart from those of other
        // test programs and other tests.
        tempRoot = std::filesystem::temp_directory_path() /
                   ("longarm_lang_" + std::to_string(::getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A test may call this several times, once for each of its cases; clearing the folder
        // first keeps a file of the last case from being read in the next.
        std::filesystem::remove_all(tempRoot);
        std::filesystem::create_directories(tempRoot / "Localize");
        for (const auto& [name, text] : files) std::ofstream(tempRoot / "Localize" / (name + ".xml")) << text;
        Platform::Assets::SetRoot(tempRoot.string() + "/");
    }

    std::filesystem::path tempRoot;
};

const char* kEnglishFile = "<texts><level>Level</level><ok>OK</ok></texts>";

}  // namespace

TEST_F(ManagerTest, FirstStartOnABrazilianDeviceStoresPortuguese) {
    Device({"pt_BR", "en_US"});
    LocalizationManager* m = StartManager();
    EXPECT_EQ(LocalizationManager::instance, m);
    // The default of -1 is no language's number, so a start that stored nothing cannot pass for
    // one that did.
    EXPECT_EQ(Prefs::GetInt("GameLanguage", -1), 2);
    EXPECT_EQ(m->language, LanguageChoose::Portuguese);
    EXPECT_TRUE(m->GetIsReady());
    EXPECT_EQ(m->GetLocalizedValue(Key::setting), "Configurações");
    EXPECT_EQ(m->loadedLanguage(), LanguageChoose::Portuguese);
    EXPECT_EQ(Problems(), 0u);
}

// The region does not matter, so fr_CA gives French and both forms of zh give the one Chinese.
// Indonesian is known by its code "id" and by the older "in". Polish, which the game does not
// have, and an empty locale give English.
TEST_F(ManagerTest, FirstStartMapsTheDeviceLanguage) {
    struct Case {
        const char* locale;
        LanguageChoose language;
    } cases[] = {
        {"pl_PL", LanguageChoose::English},      {"", LanguageChoose::English},
        {"en_GB", LanguageChoose::English},      {"ar_EG", LanguageChoose::Arabic},
        {"zh_Hans_CN", LanguageChoose::Chinese}, {"zh_TW", LanguageChoose::Chinese},
        {"fr_CA", LanguageChoose::French},       {"de", LanguageChoose::German},
        {"id_ID", LanguageChoose::Indonesian},   {"in_ID", LanguageChoose::Indonesian},
        {"it_IT", LanguageChoose::Italian},      {"ja_JP", LanguageChoose::Japanese},
        {"ko_KR", LanguageChoose::Korean},       {"ru_RU", LanguageChoose::Russian},
        {"es_ES", LanguageChoose::Spanish},      {"tr_TR", LanguageChoose::Turkish},
        {"vi_VN", LanguageChoose::Vietnamese},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        // Both resets are needed for a first start in each round: a number stored by the case
        // before would win over the device language, and an instance left in place would make the
        // new manager a second one.
        Prefs::Install(nullptr);
        LocalizationManager::instance = nullptr;
        Device({c.locale});
        LocalizationManager* m = StartManager();
        EXPECT_EQ(m->language, c.language);
        EXPECT_EQ(Prefs::GetInt("GameLanguage", -1), static_cast<int>(c.language));
        EXPECT_TRUE(m->GetIsReady());
        // The object is destroyed at once and not queued, so no manager from this case is still
        // alive when the next one starts.
        Platform::GameObject::DestroyImmediate(&m->gameObject());
    }
}

TEST_F(ManagerTest, LaterStartLoadsTheStoredLanguageWhateverTheDevice) {
    Device({"vi_VN"});
    Prefs::SetInt("GameLanguage", 7);
    // The stored 7 wins over the Vietnamese device, and the start leaves the number as it was.
    LocalizationManager* m = StartManager();
    EXPECT_EQ(m->language, LanguageChoose::Korean);
    EXPECT_EQ(m->GetLocalizedValue(Key::music), "음악");
    EXPECT_EQ(Prefs::GetInt("GameLanguage"), 7);
    bool announced = false;
    for (const auto& l : lines)
        if (l.text == "====================> Language choose: Korean/ Id= 7") announced = true;
    EXPECT_TRUE(announced);
}

// 99 lies outside the 14 languages, which are numbered 0 to 13.
TEST_F(ManagerTest, ADamagedStoredNumberReadsAsEnglish) {
    Prefs::SetInt("GameLanguage", 99);
    LocalizationManager* m = StartManager();
    EXPECT_EQ(m->language, LanguageChoose::English);
    EXPECT_EQ(m->GetLocalizedValue(Key::level), "Level");
}

TEST_F(ManagerTest, LanguageListAndIndexLookups) {
    LocalizationManager* m = StartManager();
    ASSERT_EQ(m->lstLanguage.size(), 14u);
    // A language's place in the list equals its enum value, and that number is what gets stored.
    // Reordering the list or the enum would turn a player's saved choice into another language.
    for (int i = 0; i < 14; ++i) EXPECT_EQ(m->GetLanguage(i), static_cast<LanguageChoose>(i));
    EXPECT_EQ(m->GetLanguage(14), LanguageChoose::English);
    EXPECT_EQ(m->GetLanguage(-1), LanguageChoose::English);
    Prefs::SetInt("GameLanguage", 5);
    // GetCurrentLanguage goes by the stored number, not by what is loaded: 5 reads as German
    // although no German file has been asked for, and with the number deleted the answer is
    // English.
    EXPECT_EQ(m->GetCurrentLanguage(), LanguageChoose::German);
    Prefs::DeleteKey("GameLanguage");
    EXPECT_EQ(m->GetCurrentLanguage(), LanguageChoose::English);
}

TEST_F(ManagerTest, ASecondManagerRemovesItsObject) {
    LocalizationManager* first = StartManager();
    LocalizationManager* second = StartManager();
    EXPECT_EQ(LocalizationManager::instance, first);
    // The removal is only pending here, so `second` can still be read; the first manager stays the
    // instance.
    EXPECT_TRUE(second->gameObject().destroyPending());
}

TEST_F(ManagerTest, EveryShippedLanguageFileHoldsEveryKeyAndNoOther) {
    int files = 0;
    for (int i = 0; i < kLanguageChooseCount; ++i) {
        std::string name = NameOf(static_cast<LanguageChoose>(i));
        Platform::AssetData file = Platform::Assets::Read(LanguageFile::PathOf(name));
        // A missing file is passed over here and shows up in the count after the loop.
        if (!file) continue;
        ++files;
        SCOPED_TRACE(name);
        std::map<std::string, std::string> entries;
        std::string error;
        ASSERT_TRUE(LanguageFile::Parse(file.data, entries, error)) << error;
        for (Key key : kAllKeys) {
            // The check with count has to be fatal and come first: operator[] on the next line
            // would add an empty entry for a missing key and so spoil the size compared below.
            ASSERT_TRUE(entries.count(NameOf(key))) << NameOf(key);
            EXPECT_FALSE(entries[NameOf(key)].empty()) << NameOf(key);
        }
        // With all the known keys found above, an equal size means that the file has no key beyond
        // them.
        EXPECT_EQ(entries.size(), std::size(kAllKeys));
    }
    EXPECT_EQ(files, kLanguageChooseCount);
    // Spelling the names out ties the file names down apart from NameOf, which the loop above
    // relies on.
    for (const char* name : {"English", "Vietnamese", "Portuguese", "Spanish", "French", "German", "Italian",
                             "Korean", "Russian", "Turkish", "Indonesian"})
        EXPECT_TRUE(Platform::Assets::Exists(LanguageFile::PathOf(name))) << name;
}

TEST_F(ManagerTest, ALanguageWithoutAFileLeavesTheManagerNotReady) {
    UseFiles({{"English", kEnglishFile}});
    Prefs::SetInt("GameLanguage", static_cast<int>(LanguageChoose::Japanese));
    lines.clear();
    LocalizationManager* m = StartManager();
    // The chosen language stays Japanese although nothing could be loaded for it. The English file
    // is there but is not read in its place, so lookups give the fixed "not found" text.
    EXPECT_EQ(m->language, LanguageChoose::Japanese);
    EXPECT_FALSE(m->GetIsReady());
    EXPECT_TRUE(m->localizedText.empty());
    EXPECT_EQ(m->GetLocalizedValue(Key::level), "Localized text not found");
    EXPECT_EQ(Problems(), 1u);
}

TEST_F(ManagerTest, AMalformedFileGivesOneLogLineAndLeavesTheManagerNotReady) {
    // These 70 nested elements are properly closed, so what gets the text refused is its depth and
    // not its form.
    std::string deep;
    for (int i = 0; i < 70; ++i) deep += "<a>";
    for (int i = 0; i < 70; ++i) deep += "</a>";
    struct Case {
        const char* name;
        std::string xml;
        // Entries are kept as they are read, so a failure later in the file does not take back
        // earlier ones. With <level> given twice, "Stufe" is in the map when "Ebene" is refused,
        // which leaves one entry; in the other cases the failure comes before an entry is
        // complete.
        size_t kept;  // entries read before the failure
    } cases[] = {
        {"not XML", "level = Stufe", 0},
        {"unclosed", "<texts><level>Stufe</texts>", 0},
        {"two entries of one key", "<texts><level>Stufe</level><level>Ebene</level></texts>", 1},
        {"empty", "", 0},
        {"not UTF-8", "<texts><level>\xFF</level></texts>", 0},
        {"too deep", deep, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseFiles({{"English", kEnglishFile}, {"German", c.xml}});
        Prefs::SetInt("GameLanguage", static_cast<int>(LanguageChoose::German));
        LocalizationManager::instance = nullptr;
        lines.clear();
        LocalizationManager* m = StartManager();
        EXPECT_EQ(Problems(), 1u);
        EXPECT_FALSE(m->GetIsReady());
        EXPECT_EQ(m->localizedText.size(), c.kept);
        // The manager is not ready in any of these cases, yet a lookup still answers from the
        // entries that were kept.
        EXPECT_EQ(m->GetLocalizedValue(Key::level), c.kept ? "Stufe" : "Localized text not found");
        Platform::GameObject::DestroyImmediate(&m->gameObject());
    }
}

TEST_F(ManagerTest, WithoutAnyFileTheManagerIsNotReady) {
    UseFiles({});
    lines.clear();
    LocalizationManager* m = StartManager();
    // English gets no special treatment: without its file the manager has no built-in texts to
    // show.
    EXPECT_FALSE(m->GetIsReady());
    EXPECT_TRUE(m->localizedText.empty());
    EXPECT_EQ(m->GetLocalizedValue(Key::ok), "Localized text not found");
    EXPECT_EQ(Problems(), 1u);
}

TEST_F(ManagerTest, ChooseLanguageReloadsTellsTextsAndStoresTheIndex) {
    LocalizationManager* m = StartManager();
    Platform::GameObject* label = Platform::GameObject::Create("Label");
    auto* text = label->AddComponent<Platform::Text>();
    auto* localized = label->AddComponent<LocalizedText>();
    // The key is set before Start, which looks up the text to show. Start is called by hand
    // because no frame runs in this test to call it.
    localized->key = Key::selectLevel;
    localized->Start();
    EXPECT_EQ(text->text, "Select level");
    // The label changes within this call, with no frame in between: the file is loaded, the texts
    // are told and the number is stored.
    m->ChooseLanguage("Korean");
    EXPECT_EQ(text->text, "레벨 선택");
    EXPECT_EQ(text->font, Platform::Localization::kCjkFont);  // Hangul needs the CJK face
    EXPECT_EQ(Prefs::GetInt("GameLanguage"), 7);
    m->ChooseLanguage("Vietnamese");
    EXPECT_EQ(text->text, "Chọn màn");
    EXPECT_EQ(text->font, Platform::Localization::kLatinFont);
    EXPECT_EQ(Prefs::GetInt("GameLanguage"), 1);
    // A name that is not one of the 14 never becomes a file path: the language in use stays, shown and
    // stored, and the failure is said once.
    lines.clear();
    m->ChooseLanguage("../settings");
    // The second call with the same bad name must add no log line, which is why the count below is
    // 1 and not 2.
    m->ChooseLanguage("../settings");
    EXPECT_EQ(text->text, "Chọn màn");
    EXPECT_EQ(m->loadedLanguage(), LanguageChoose::Vietnamese);
    EXPECT_TRUE(m->GetIsReady());
    EXPECT_EQ(Prefs::GetInt("GameLanguage", -1), 1);
    EXPECT_EQ(Problems(), 1u);
}
