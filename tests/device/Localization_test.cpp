// Term lookup in the current language and upper-casing by the language's rules.
#include <gtest/gtest.h>

#include "platform/device/Localization.h"

using Platform::Localization;

namespace {
class LocalizationTest : public ::testing::Test {
  protected:
    void SetUp() override { Localization::Reset(); }
    void TearDown() override { Localization::Reset(); }
};
}  // namespace

TEST_F(LocalizationTest, KnownTermHasItsEnglishTextAndUnknownTermHasNone) {
    ASSERT_TRUE(Localization::GetTerm("level").has_value());
    EXPECT_EQ(*Localization::GetTerm("level"), "level");
    EXPECT_EQ(*Localization::GetTerm("Try harder next time T_T"), "Try harder next time T_T");
    EXPECT_FALSE(Localization::GetTerm("no such term").has_value());
}

TEST_F(LocalizationTest, SwitchingLanguageChangesTheTranslation) {
    Localization::SetTerm("Vietnamese", "level", "màn");
    EXPECT_FALSE(Localization::SetCurrentLanguage("Klingon"));
    EXPECT_EQ(Localization::CurrentLanguage(), "English");
    ASSERT_TRUE(Localization::SetCurrentLanguage("Vietnamese"));
    EXPECT_EQ(*Localization::GetTerm("level"), "màn");
    EXPECT_FALSE(Localization::GetTerm("used").has_value());  // no Vietnamese text for it yet
    EXPECT_EQ(Localization::Languages(), (std::vector<std::string>{"English", "Vietnamese"}));
}

TEST_F(LocalizationTest, UpperCasingFollowsUnicodeAndTheLocale) {
    struct Case {
        const char* text;
        const char* locale;
        const char* upper;
    } cases[] = {
        {"level", "en", "LEVEL"},
        {"màn chơi", "vi", "MÀN CHƠI"},       // accented letters upper-case too
        {"straße", "de", "STRASSE"},          // one letter becomes two
        {"istanbul", "tr", "\u0130STANBUL"},  // Turkish dotted capital I
        {"istanbul", "en", "ISTANBUL"},
        {"So pretty, but hurts T_T", "en", "SO PRETTY, BUT HURTS T_T"},
        {"", "en", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Localization::ToUpper(c.text, c.locale), c.upper);
    }
}

TEST_F(LocalizationTest, UpperCasingUsesTheCurrentLanguage) {
    Localization::SetTerm("Turkish", "level", "seviye");
    ASSERT_TRUE(Localization::SetCurrentLanguage("Turkish"));
    EXPECT_EQ(Localization::ToUpper("seviye"), "SEV\u0130YE");
}
