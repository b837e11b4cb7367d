// LocalizedText: the key's text cased and framed by the scene's flags, put on the object's text element;
// failures keep the previous text.
#include <gtest/gtest.h>

#include <stdexcept>

#include "LocFixture.h"
#include "localization/LocalizationManager.h"
#include "localization/LocalizedText.h"
#include "localization/NotificationCenter.h"
#include "platform/core/GameObject.h"
#include "platform/gui/Text.h"

using namespace Assets::Larkspan::Script;

namespace {

// Checks how a localized label picks, cases and frames its text, and how it follows language
// changes through the notification centre. The fixture gives each test a manager and an inactive
// label that holds a text element and the component under test. Casing and framing tests set flags
// first and then call Show, which plants a string in the manager's table, drives SetLanguage and
// reads back the element's text. Registration tests activate the label instead. The manager is
// also held in a static pointer that outlives a test, so teardown resets it.
class LocalizedTextTest : public LocTest::LocFixture {
  protected:
    void SetUp() override {
        LocFixture::SetUp();
        manager = Platform::GameObject::Create("Localization")->AddComponent<LocalizationManager>();
        label = Platform::GameObject::Create("Label");
        text = label->AddComponent<Platform::Text>();
        text->text = "before";
        label->SetActive(false);  // tests enable it when they mean to
        localized = label->AddComponent<LocalizedText>();
    }
    void TearDown() override {
        LocFixture::TearDown();
        LocalizationManager::instance = nullptr;
    }
    // Shows `value` under the key "level" with the flags set on `localized`.
    std::string Show(const std::string& value) {
        manager->localizedText["level"] = value;
        localized->SetLanguage(Key::level);
        return text->text;
    }

    LocalizationManager* manager = nullptr;
    Platform::GameObject* label = nullptr;
    Platform::Text* text = nullptr;
    LocalizedText* localized = nullptr;
};

}  // namespace

// Row six shows the first-letter step lowering the rest: upper gives SELECT LEVEL NOW, which then
// becomes Select level now. In row seven lower runs before title, so LEVEL has lost its capitals
// and comes out as Level.
TEST_F(LocalizedTextTest, CasingFlags) {
    struct Case {
        bool upper, lower, first, title;
        const char* shown;
    } cases[] = {
        {false, false, false, false, "sElEct LEVEL nOw"}, {true, false, false, false, "SELECT LEVEL NOW"},
        {false, true, false, false, "select level now"},  {false, false, true, false, "Select level now"},
        {false, false, false, true, "Select LEVEL Now"},  // a word in capitals stays (en-US title rules)
        {true, false, true, false, "Select level now"},   // in order: upper, then first letter
        {false, true, false, true, "Select Level Now"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // The component is reused across rows, so all four flags are assigned; one left set would
        // leak into the next row.
        localized->isUpper = c.upper;
        localized->isLower = c.lower;
        localized->isUpperFrChar = c.first;
        localized->isUpperAllFrChar = c.title;
        EXPECT_EQ(Show("sElEct LEVEL nOw"), c.shown);
    }
}

TEST_F(LocalizedTextTest, CasingFollowsTheLoadedLanguage) {
    manager->ChooseLanguage("Vietnamese");
    localized->isUpper = true;
    EXPECT_EQ(Show("chọn màn"), "CHỌN MÀN");
    manager->ChooseLanguage("Turkish");
    EXPECT_EQ(Show("bölüm i"), "BÖLÜM \u0130");  // Turkish rules: dotted capital I
    manager->ChooseLanguage("English");          // English rules
    EXPECT_EQ(manager->loadedLanguage(), LanguageChoose::English);
    EXPECT_EQ(Show("bölüm i"), "BÖLÜM I");
}

TEST_F(LocalizedTextTest, StartAndEndStrings) {
    localized->isStartAddString = true;
    localized->keyStartString = "- ";
    localized->isEndAddString = true;
    localized->keyEndString = " 5";
    localized->isUpper = true;
    EXPECT_EQ(Show("level"), "- LEVEL 5");  // added after casing, as written
}

TEST_F(LocalizedTextTest, FailuresKeepThePreviousText) {
    localized->isUpperFrChar = true;
    EXPECT_EQ(Show(""), "before");  // empty text: no first letter
    // Called directly, the helper throws; the same empty text through SetLanguage above raised
    // nothing.
    EXPECT_THROW(LocalizedText::FirstLetterToUpperCase(""), std::invalid_argument);
    localized->isUpperFrChar = false;
    // Moves the label off "before", so the check without a manager has a distinct value to keep.
    EXPECT_EQ(Show("Level"), "Level");
    Platform::GameObject::DestroyImmediate(&manager->gameObject());
    manager = nullptr;
    localized->SetLanguage(Key::ok);  // no manager
    EXPECT_EQ(text->text, "Level");
    // SetLanguage must not have created a replacement manager.
    EXPECT_EQ(LocalizationManager::instance, nullptr);
}

TEST_F(LocalizedTextTest, AMissingKeyShowsTheMissingText) {
    localized->SetLanguage(static_cast<Key>(23));  // no value 23
    EXPECT_EQ(text->text, "Localized text not found");
}

TEST_F(LocalizedTextTest, RegistersOnceAndFollowsLanguageChanges) {
    // Set before activation, so the key is in place when the label registers and shows its text.
    localized->key = Key::music;
    label->SetActive(true);
    localized->Start();  // a second registration is ignored
    EXPECT_EQ(text->text, "Music");
    EXPECT_EQ(NotificationCenter::DefaultCenter()->ObserverCount("ChangeLanguage"), 1u);
    // Nothing is called on localized here; the new text has to arrive through its registration.
    manager->ChooseLanguage("German");
    EXPECT_EQ(text->text, "Musik");
}

TEST_F(LocalizedTextTest, NotLocalizedDoesNothing) {
    localized->isNotLocalize = true;
    label->SetActive(true);
    localized->Start();
    EXPECT_EQ(text->text, "before");
    EXPECT_EQ(NotificationCenter::DefaultCenter()->ObserverCount("ChangeLanguage"), 0u);
}

TEST_F(LocalizedTextTest, DestroyedTextsAreDroppedAtTheNextChange) {
    label->SetActive(true);
    Platform::GameObject::DestroyImmediate(label);
    // From here label, text and localized point at destroyed objects, so only the manager may be
    // used. The count is read after the change because that is when stale registrations go.
    manager->ChooseLanguage("French");
    EXPECT_EQ(NotificationCenter::DefaultCenter()->ObserverCount("ChangeLanguage"), 0u);
}
