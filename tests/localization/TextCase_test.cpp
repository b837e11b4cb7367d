// Casing by a language's rules: lower, title (capitals kept in acronyms) and first-letter casing; and the
// text element that the package keeps translated.
#include <gtest/gtest.h>

#include "LocFixture.h"
#include "platform/core/GameObject.h"
#include "platform/gui/Text.h"
#include "platform/localization/TermText.h"
#include "platform/localization/TextCase.h"

using Platform::TextCase;

// Checks the casing functions against a table of texts and locales, then the TermText component
// that writes a translated term into the Text beside it. The casing tests need no set-up. The
// component tests load the localization tables first and then switch languages to see when the
// shown text changes.
TEST(TextCase, LowerTitleAndFirstLetter) {
    struct Case {
        const char* text;
        const char* locale;
        const char* lower;
        const char* title;
        const char* first;
    } cases[] = {
        {"hELLO wORLD", "en_US", "hello world", "Hello World", "Hello world"},
        {"OK go", "en_US", "ok go", "OK Go", "Ok go"},  // a word in capitals stays in title case
        {"let's revenge!", "en_US", "let's revenge!", "Let's Revenge!", "Let's revenge!"},
        {"ĐỂ SAU nhé", "vi", "để sau nhé", "ĐỂ SAU Nhé", "Để sau nhé"},
        {"ÉLÈVE", "fr", "élève", "ÉLÈVE", "Élève"},
        {"İSTANBUL", "tr", "istanbul", "İSTANBUL", "İstanbul"},
        {"레벨 선택", "ko", "레벨 선택", "레벨 선택", "레벨 선택"},
        {"  two  spaces", "en_US", "  two  spaces", "  Two  Spaces", "  two  spaces"},
        {"", "en_US", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextCase::ToLower(c.text, c.locale), c.lower);
        // Title casing works word by word. "OK go" gives "OK Go" because the first word is all
        // capitals, whereas the mixed "hELLO wORLD" is lowered to "Hello World".
        EXPECT_EQ(TextCase::ToTitle(c.text, c.locale), c.title);
        // Only the very first character counts: "  two  spaces" begins with a space and so comes
        // back unchanged, though title casing turns it into "  Two  Spaces".
        EXPECT_EQ(TextCase::FirstLetterUpper(c.text, c.locale), c.first);
    }
}

TEST(TextCase, BrokenUtf8BecomesReplacementCharacters) {
    // The literal is split because b is a hex digit: written together, \xFFb would be read as one
    // escape. The byte FF can't occur in UTF-8, so it alone is replaced and its neighbours are
    // still upper-cased.
    EXPECT_EQ(TextCase::ToUpper("a\xFF"
                                "b",
                                "en"),
              "A\uFFFDB");
}

namespace {

class TermTextTest : public LocTest::LocFixture {
  protected:
    void SetUp() override {
        LocFixture::SetUp();
        // A fatal assertion, since the expected translations below depend on loaded tables.
        ASSERT_TRUE(Platform::Localization::LoadTables());
        object = Platform::GameObject::Create("Label");
        text = object->AddComponent<Platform::Text>();
    }
    Platform::GameObject* object = nullptr;
    Platform::Text* text = nullptr;
};

}  // namespace

TEST_F(TermTextTest, FollowsTheLanguageWhileEnabled) {
    auto* term = object->AddComponent<Platform::TermText>();
    term->term = "settings";
    term->upperCase = true;
    // The term and the casing are set after AddComponent, so an explicit refresh applies them to
    // the text.
    term->Refresh();
    EXPECT_EQ(text->text, "SETTINGS");
    Platform::Localization::SetCurrentLanguage("Vietnamese");
    EXPECT_EQ(text->text, "CÀI ĐẶT");
    object->SetActive(false);
    // The language changes while the object is inactive, so the text keeps its Vietnamese wording
    // until the object is activated again.
    Platform::Localization::SetCurrentLanguage("German");
    EXPECT_EQ(text->text, "CÀI ĐẶT");  // disabled: not managed
    object->SetActive(true);
    EXPECT_EQ(text->text, "EINSTELLUNGEN");  // enabled again: shown in the current language
    Platform::GameObject::DestroyImmediate(object);
    Platform::Localization::SetCurrentLanguage("Korean");  // a destroyed element is not touched
}

TEST_F(TermTextTest, AnUnknownTermShowsItself) {
    auto* term = object->AddComponent<Platform::TermText>();
    term->term = "Custom remark";
    term->Refresh();
    EXPECT_EQ(text->text, "Custom remark");
    // A language change must not blank or alter a term that has no translation.
    Platform::Localization::SetCurrentLanguage("French");
    EXPECT_EQ(text->text, "Custom remark");
}
