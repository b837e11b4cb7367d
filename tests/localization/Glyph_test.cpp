// Every character of every text a language shows (the package's tables and the game's language files, as
// written and in upper and lower case) must have a glyph in that language's font: a missing glyph can draw
// as a silent blank.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "LocFixture.h"
#include "localization/LanguageChoose.h"
#include "localization/LanguageFile.h"
#include "platform/localization/TermTable.h"
#include "platform/localization/TextCase.h"
#include "platform/localization/Utf8.h"
#include "platform/render/Font.h"
#include "platform/render/backend/AssetFile.h"

using namespace Assets::Larkspan::Script;
using Platform::Localization;

namespace {

class GlyphTest : public LocTest::LocFixture {
  protected:
    void SetUp() override {
        LocFixture::SetUp();
        Platform::Backend::SetAssetRoot(LONGARM_ASSETS_DIR "/");  // fonts are read by the drawing layer
    }
    void TearDown() override {
        fonts.clear();
        Platform::Backend::SetAssetRoot("");
        LocFixture::TearDown();
    }
    Platform::Font& FontOf(const std::string& language) {
        std::string path = Localization::FontFor(language);
        auto& font = fonts[path];
        if (!font) {
            font = std::make_unique<Platform::Font>();
            std::string error;
            EXPECT_TRUE(font->Open(path, 24, error)) << error;
        }
        return *font;
    }

    // Adds the text, its upper and its lower case to the characters `language` must write.
    void Need(const std::string& language, const std::string& text) {
        std::string locale = Localization::LocaleOf(language);
        for (const std::string& form :
             {text, Platform::TextCase::ToUpper(text, locale), Platform::TextCase::ToLower(text, locale)})
            for (char32_t cp : Platform::Utf8::Decode(form))
                if (cp >= 0x20) needed[language].insert(cp);
    }

    // "language: U+1EBF 'ế', ..." for every character its font lacks.
    std::string Missing() {
        std::ostringstream out;
        for (const auto& [language, chars] : needed) {
            Platform::Font& font = FontOf(language);
            if (!font.IsOpen()) continue;
            std::string list;
            for (char32_t cp : chars) {
                if (font.HasGlyph(cp)) continue;
                char code[16];
                std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
                list +=
                    std::string(list.empty() ? "" : ", ") + code + " '" + Platform::Utf8::Encode(cp) + "'";
            }
            if (!list.empty())
                out << language << " (" << Localization::FontFor(language) << "): " << list << "\n";
        }
        return out.str();
    }

    std::map<std::string, std::unique_ptr<Platform::Font>> fonts;
    std::map<std::string, std::set<char32_t>> needed;
};

}  // namespace

TEST_F(GlyphTest, TheFontOfEachLanguageWritesAllItsTexts) {
    Platform::AssetData tables = Platform::Assets::Read(Localization::kTablesPath);
    ASSERT_TRUE(tables) << tables.error;
    Platform::TermTable table;
    std::string error;
    ASSERT_TRUE(Platform::TermTable::Parse(tables.data, table, error)) << error;
    ASSERT_EQ(table.languages.size(), 8u);
    for (const auto& [language, texts] : table.texts)
        for (const auto& [term, text] : texts) {
            Need(language, text);
            Need(language, term);  // shown as written when a language lacks the term
        }

    int files = 0;
    for (int i = 0; i < kLanguageChooseCount; ++i) {
        std::string name = NameOf(static_cast<LanguageChoose>(i));
        Platform::AssetData file = Platform::Assets::Read(LanguageFile::PathOf(name));
        if (!file) continue;
        ++files;
        std::map<std::string, std::string> entries;
        ASSERT_TRUE(LanguageFile::Parse(file.data, entries, error)) << name << ": " << error;
        for (const auto& [key, text] : entries) Need(name, text);
    }
    EXPECT_EQ(files, kLanguageChooseCount);  // every language of the game's own texts has its file
    EXPECT_EQ(Missing(), "");
}

TEST_F(GlyphTest, TheCheckSeesAMissingGlyph) {
    // Hangul is not in the Latin face: the same check must report it.
    Need("German", "레벨");
    Need("German", "Größe");
    std::string missing = Missing();
    EXPECT_NE(missing.find("U+B808"), std::string::npos) << missing;
    EXPECT_EQ(missing.find("U+00F6"), std::string::npos) << missing;
}

TEST_F(GlyphTest, ArabicIsShapedRightToLeftAndHanAndKanaHaveTheirRegionalFaces) {
    EXPECT_EQ(Localization::FontFor("Arabic"), Localization::kArabicFont);
    EXPECT_EQ(Localization::FontFor("Japanese"), Localization::kJapaneseFont);
    EXPECT_EQ(Localization::FontFor("Chinese"), Localization::kChineseFont);
    Platform::Font& arabic = FontOf("Arabic");
    ASSERT_TRUE(arabic.IsOpen());
    EXPECT_TRUE(arabic.RightToLeft());
    EXPECT_EQ(arabic.Script(), "Arab");
    EXPECT_FALSE(FontOf("German").RightToLeft());
    // Joined letters take their narrow connected forms: the word is narrower than its letters set apart.
    const std::string word = "\u0627\u0644\u0645\u0633\u062A\u0648\u0649";  // the level
    int apart = 0;
    for (char32_t cp : Platform::Utf8::Decode(word))
        apart += arabic.Measure(Platform::Utf8::Encode(cp)).width;
    EXPECT_LT(arabic.Measure(word).width, apart * 9 / 10);
    // Kana and the Han of each file are in their own faces, and the Korean face is not asked for them.
    EXPECT_TRUE(FontOf("Japanese").HasGlyph(U'\u30BF'));  // katakana TA
    EXPECT_TRUE(FontOf("Japanese").HasGlyph(U'\u3042'));  // hiragana A
    EXPECT_TRUE(FontOf("Chinese").HasGlyph(U'\u5173'));   // the level's first character
}
