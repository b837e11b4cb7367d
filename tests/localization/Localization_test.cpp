// The localization package: term lookup per language from the shipped tables, the stored and first-start
// choice, run-only choice, listeners, fonts per language and upper-casing by the language's rules.
#include <gtest/gtest.h>

#include "LocFixture.h"
#include "platform/gui/Text.h"
#include "platform/localization/Localization.h"
#include "platform/localization/TermTable.h"

using Platform::Localization;
using Platform::Prefs;

namespace {

// The order counts: the list is compared whole with Languages() and matched by position with the
// command-line codes.
const std::vector<std::string> kEight = {"English", "Vietnamese", "Portuguese", "Spain",
                                         "French",  "German",     "Italian",    "Korean"};

// These tests begin with the built-in table, in which English is the current language; those that
// need more add terms or load a table themselves.
class LocalizationTest : public LocTest::LocFixture {};

// These tests begin with the shipped tables loaded. If loading fails, the fatal check in SetUp
// keeps the test body from running against the built-in table.
class ShippedTables : public LocTest::LocFixture {
  protected:
    void SetUp() override {
        LocFixture::SetUp();
        ASSERT_TRUE(Localization::LoadTables());
    }
};

}  // namespace

TEST_F(LocalizationTest, BuiltInEnglishKnowsTheTermsOfTheGameCode) {
    // Reading an empty optional with * is undefined, so the value is checked for first.
    ASSERT_TRUE(Localization::GetTerm("level").has_value());
    EXPECT_EQ(*Localization::GetTerm("level"), "level");
    EXPECT_EQ(*Localization::GetTerm("Try harder next time T_T"), "Try harder next time T_T");
    EXPECT_FALSE(Localization::GetTerm("no such term").has_value());
}

TEST_F(LocalizationTest, TermsAddLanguagesAndUnknownNamesChangeNothing) {
    // Setting a term for a language not yet known adds that language, and from then on it can be
    // chosen.
    Localization::SetTerm("Vietnamese", "level", "màn");
    EXPECT_FALSE(Localization::SetCurrentLanguage("Klingon"));
    EXPECT_EQ(Localization::CurrentLanguage(), "English");
    ASSERT_TRUE(Localization::SetCurrentLanguage("Vietnamese"));
    EXPECT_EQ(*Localization::GetTerm("level"), "màn");
    // A term without a text in the current language gives nothing, even though English has it;
    // what to show instead is left to the caller.
    EXPECT_FALSE(Localization::GetTerm("used").has_value());  // no Vietnamese text for it here
    EXPECT_EQ(Localization::Languages(), (std::vector<std::string>{"English", "Vietnamese"}));
}

TEST_F(ShippedTables, HoldTheEightInterfaceLanguagesInTheSettingsOrder) {
    EXPECT_EQ(Localization::Languages(), kEight);
}

TEST_F(ShippedTables, EveryTermHasATextInEveryLanguage) {
    // The English column lists the terms (their texts are the terms themselves, but for "ok").
    Platform::TermTable table;
    // The file is parsed a second time on its own because GetTerm answers for one known term in
    // the current language, while this test needs the list of all terms to walk through.
    std::string error;
    Platform::AssetData file = Platform::Assets::Read(Localization::kTablesPath);
    ASSERT_TRUE(file) << file.error;
    ASSERT_TRUE(Platform::TermTable::Parse(file.data, table, error)) << error;
    const auto& english = table.texts.at("English");
    // A lower limit on the number of terms, so that a table that shrank to a few rows cannot pass
    // the loops below with next to nothing to check.
    EXPECT_GE(english.size(), 60u);
    for (const std::string& language : kEight) {
        // GetTerm looks in the current language, so each round switches to the language under test
        // before it asks.
        ASSERT_TRUE(Localization::SetCurrentLanguage(language));
        size_t asInEnglish = 0;
        for (const auto& [term, text] : english) {
            SCOPED_TRACE(language + ": " + term);
            std::optional<std::string> found = Localization::GetTerm(term);
            ASSERT_TRUE(found.has_value());
            EXPECT_FALSE(found->empty());
            if (*found == text) ++asInEnglish;
        }
        // Words such as "version" or "OK" may be written alike; a table copied from English may not.
        if (language != "English") {
            // Fewer than one text in ten may equal the English one. With 60 terms, 5 alike pass
            // (50 < 60) and 6 do not (60 < 60 is false). Multiplying keeps the sum in whole
            // numbers, with nothing lost to rounding.
            EXPECT_LT(asInEnglish * 10, english.size()) << language;
        }
    }
}

// The French "thank you!" has a no-break space before the exclamation mark, so a table with a
// plain space there would fail.
TEST_F(ShippedTables, LookUpTermsOfTheScreensAndRemarks) {
    struct Case {
        const char* language;
        const char* term;
        const char* text;
    } cases[] = {
        {"English", "unlock after level 5", "unlock after level 5"},
        {"Vietnamese", "level", "màn"},
        {"Vietnamese", "oh my god!!", "trời ơi!!"},
        {"Portuguese", "use it", "usar"},
        {"Spain", "hint", "pista"},
        {"Spain", "Ouch...it hurts!", "¡Ay... cómo duele!"},
        {"French", "settings", "paramètres"},
        {"French", "thank you!", "merci\u00a0!"},
        {"German", "close", "schließen"},
        {"Italian", "get", "ottieni"},
        {"Korean", "settings", "설정"},
        {"Korean", "Try harder next time T_T", "다음엔 더 열심히 해 봐 T_T"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + ": " + c.term);
        ASSERT_TRUE(Localization::SetCurrentLanguage(c.language));
        EXPECT_EQ(Localization::GetTerm(c.term).value_or("<none>"), c.text);
        EXPECT_FALSE(Localization::GetTerm("a term nobody wrote").has_value());
    }
}

TEST_F(ShippedTables, ABrokenTablesFileKeepsTheTablesAndLogsOneLine) {
    // German is chosen because its text for "level" is "Level" with a capital, unlike the built-in
    // "level", so the lookup in the loop can tell the kept German table from a fall back to
    // English.
    ASSERT_TRUE(Localization::SetCurrentLanguage("German"));
    struct Case {
        const char* name;
        const char* csv;
    } cases[] = {
        {"empty", ""},
        {"header without term", "word,English\nlevel,level\n"},
        {"header without language", "term\nlevel\n"},
        {"language twice", "term,English,English\nlevel,a,b\n"},
        {"term twice", "term,English\nlevel,a\nlevel,b\n"},
        {"too few cells", "term,English,German\nlevel,level\n"},
        {"too many cells", "term,English\nlevel,level,Level\n"},
        {"quote not closed", "term,English\n\"level,level\n"},
        {"stray quote", "term,English\nlev\"el,level\n"},
        {"text after a quote", "term,English\n\"level\"x,level\n"},
        {"empty term", "term,English\n,level\n"},
        {"not UTF-8", "term,English\nlevel,\xC3\x28\n"},
        {"control character", "term,English\nlevel,le\x01vel\n"},
    };
    // Loading is all or nothing: though several of these texts start with a sound header or row,
    // none of it may reach the tables in use. In the "not UTF-8" case \xC3 opens a two-byte
    // character that \x28 cannot complete. The log is cleared in each round so that the count of
    // one belongs to that case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lines.clear();
        EXPECT_FALSE(Localization::LoadTablesFromText(c.csv, "broken.csv"));
        EXPECT_EQ(Problems(), 1u);
        EXPECT_EQ(Localization::CurrentLanguage(), "German");
        EXPECT_EQ(Localization::GetTerm("level").value_or("<none>"), "Level");
        EXPECT_EQ(Localization::Languages(), kEight);
    }
    lines.clear();
    // A file that is not there is handled like a broken one: false, one log line and the old
    // tables kept.
    EXPECT_FALSE(Localization::LoadTables("localization/missing.csv"));
    EXPECT_EQ(Problems(), 1u);
    EXPECT_EQ(Localization::Languages(), kEight);
}

TEST_F(LocalizationTest, TablesReadOnAThreadServeTheNextStart) {
    Platform::DeviceLocale::SetPreferredLocalesForTest(std::vector<std::string>{"ko_KR"});
    Localization::ReadTablesInBackground();
    // Start follows at once, while the thread may still be reading, and must give the same result
    // whether or not the read has finished.
    EXPECT_EQ(Localization::Start(), "Korean");
    EXPECT_EQ(Localization::GetTerm("level").value_or(""), "레벨");
    EXPECT_EQ(Localization::Languages(), kEight);
    // A file that cannot be read: the same one log line as read on the frame thread, the tables kept.
    lines.clear();
    Localization::ReadTablesInBackground("localization/missing.csv");
    // The path must match the one given to the background read for its result to be used. The
    // failure is told once, not once by the thread and again here.
    EXPECT_FALSE(Localization::LoadTables("localization/missing.csv"));
    EXPECT_EQ(Problems(), 1u);
    EXPECT_EQ(Localization::Languages(), kEight);
    // A read of another file is not taken for this one.
    Localization::ReadTablesInBackground("localization/missing.csv");
    // Without an argument LoadTables reads the shipped tables, so the failed read of the other
    // file, still waiting to be collected, must not make this call fail.
    EXPECT_TRUE(Localization::LoadTables());
    EXPECT_EQ(Localization::Languages(), kEight);
}

TEST_F(LocalizationTest, TablesFileQuotingCommentsAndEmptyCells) {
    // The text packs the odd but valid forms together: a byte order mark before a comment, both
    // kinds of line break, an empty line, a comma and a line break inside quotes, and an empty
    // last cell. In the quoted cell a doubled quote stands for one, so "say ""hi""" reads as say
    // "hi".
    const char* csv =
        "\xEF\xBB\xBF# a comment line\r\n"
        "term,English,Vietnamese\r\n"
        "\r\n"
        "\"a, b\",\"a, b\",\"say \"\"hi\"\"\"\r\n"
        "two lines,\"one\ntwo\",\n"
        "# another comment\n"
        "last,last,cuối";  // no final line break
    ASSERT_TRUE(Localization::LoadTablesFromText(csv, "inline.csv"));
    EXPECT_EQ(Localization::Languages(), (std::vector<std::string>{"English", "Vietnamese"}));
    // No language has been chosen yet, so this lookup is in English; the line break inside the
    // quotes is kept as part of the text.
    EXPECT_EQ(Localization::GetTerm("two lines").value_or(""), "one\ntwo");
    ASSERT_TRUE(Localization::SetCurrentLanguage("Vietnamese"));
    EXPECT_EQ(Localization::GetTerm("a, b").value_or(""), "say \"hi\"");
    EXPECT_EQ(Localization::GetTerm("last").value_or(""), "cuối");
    EXPECT_FALSE(Localization::GetTerm("two lines").has_value());  // empty cell: not translated
    // A file without the current language falls back to its first language.
    ASSERT_TRUE(Localization::LoadTablesFromText("term,English\nlevel,level\n", "small.csv"));
    EXPECT_EQ(Localization::CurrentLanguage(), "English");
}

// The language part alone decides: the region, the separator ("es-MX" or "vi_VN"), an ending such
// as ".UTF-8" and capital letters make no difference. Entries are tried in order, so Polish, which
// the tables lack, is passed over for the German after it. If nothing fits, the result is English.
TEST_F(LocalizationTest, FirstStartChoosesFromTheDeviceLanguagesAndRemembersIt) {
    struct Case {
        std::vector<std::string> locales;
        const char* language;
    } cases[] = {
        {{"vi_VN", "vi", "en"}, "Vietnamese"},
        {{"pt_BR"}, "Portuguese"},
        {{"es-MX"}, "Spain"},
        {{"FR"}, "French"},
        {{"de_AT.UTF-8"}, "German"},
        {{"it"}, "Italian"},
        {{"ko_KR"}, "Korean"},
        {{"pl_PL", "de_DE"}, "German"},  // the first preferred language that the tables have
        {{"pl"}, "English"},
        {{"zh_CN", "ja"}, "English"},
        {{}, "English"},
        {{"", "_"}, "English"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // Both resets are needed to make each round a first start: the store would otherwise still
        // hold the choice of the case before, and the package its current language.
        Prefs::Install(nullptr);
        Localization::Reset();
        Platform::DeviceLocale::SetPreferredLocalesForTest(c.locales);
        EXPECT_EQ(Localization::Start(), c.language);
        EXPECT_EQ(Localization::CurrentLanguage(), c.language);
        // The choice is stored even when it is the English used for want of a match, so with sound
        // tables a first start leaves a remembered language.
        EXPECT_EQ(Prefs::GetString(Localization::kPrefKey), c.language);
    }
}

TEST_F(LocalizationTest, LaterStartsKeepTheRememberedLanguage) {
    Platform::DeviceLocale::SetPreferredLocalesForTest(std::vector<std::string>{"vi_VN"});
    Prefs::SetString(Localization::kPrefKey, "Korean");
    EXPECT_EQ(Localization::Start(), "Korean");
    EXPECT_EQ(Localization::GetTerm("level").value_or(""), "레벨");
    // A damaged stored value is chosen again from the device and overwritten.
    Prefs::SetString(Localization::kPrefKey, "Klingon");
    lines.clear();
    // An unknown name is handled as on a first start, so the Vietnamese device decides, but it is
    // also logged, since a value was there and could not be used.
    EXPECT_EQ(Localization::Start(), "Vietnamese");
    EXPECT_EQ(Prefs::GetString(Localization::kPrefKey), "Vietnamese");
    EXPECT_EQ(Problems(), 1u);
}

TEST_F(LocalizationTest, ABrokenTablesFileNeverReplacesTheRememberedLanguage) {
    // The temporary folder holds nothing but an empty tables file, so loading fails in Start. The
    // object puts the real assets folder back in its destructor too, should the test end early.
    LocTest::TempAssets broken(std::map<std::string, std::string>{{Localization::kTablesPath, ""}});
    Prefs::SetString(Localization::kPrefKey, "French");
    Platform::DeviceLocale::SetPreferredLocalesForTest(std::vector<std::string>{"de_DE"});
    EXPECT_EQ(Localization::Start(), "English");  // the built-in table is all there is this run
    // The English of this run must not be stored: it would overwrite the player's French because
    // of a fault in a file.
    EXPECT_EQ(Prefs::GetString(Localization::kPrefKey), "French");
    // The next run with good tables is French again.
    broken.Restore();
    // Restore has to come before the next Start, which reads the tables from the assets root.
    // Reset clears the package's own state but leaves the preferences, so the stored French is
    // still there to be found.
    Localization::Reset();
    EXPECT_EQ(Localization::Start(), "French");
}

TEST_F(LocalizationTest, AFirstStartWithBrokenTablesRemembersNothing) {
    LocTest::TempAssets broken(
        std::map<std::string, std::string>{{Localization::kTablesPath, "not,a\ntable"}});
    Platform::DeviceLocale::SetPreferredLocalesForTest(std::vector<std::string>{"fr_FR"});
    EXPECT_EQ(Localization::Start(), "English");
    // Had the English of this run been stored, the next start would take it for a choice and no
    // longer ask the device, which wants French.
    EXPECT_FALSE(Prefs::HasKey(Localization::kPrefKey));
    broken.Restore();
    Localization::Reset();
    EXPECT_EQ(Localization::Start(), "French");
    EXPECT_EQ(Prefs::GetString(Localization::kPrefKey), "French");
}

TEST_F(ShippedTables, RunOnlyChoiceLeavesTheRememberedOne) {
    // SetCurrentLanguage both switches and stores, while UseLanguageForRun just switches; the
    // stored Italian is what a later start would find.
    ASSERT_TRUE(Localization::SetCurrentLanguage("Italian"));
    EXPECT_EQ(Prefs::GetString(Localization::kPrefKey), "Italian");
    ASSERT_TRUE(Localization::UseLanguageForRun("Korean"));
    EXPECT_EQ(Localization::CurrentLanguage(), "Korean");
    EXPECT_EQ(Prefs::GetString(Localization::kPrefKey), "Italian");
    EXPECT_FALSE(Localization::UseLanguageForRun("Spanish"));  // the package calls it "Spain"
    EXPECT_EQ(Localization::CurrentLanguage(), "Korean");
}

TEST_F(ShippedTables, CodesOfTheCommandLine) {
    EXPECT_EQ(Localization::InterfaceCodes(),
              (std::vector<std::string>{"en", "vi", "pt", "es", "fr", "de", "it", "ko"}));
    const std::vector<std::string> codes = Localization::InterfaceCodes();
    // The codes are matched with kEight by position and checked in both directions, from code to
    // name and from name back to the same code.
    for (size_t i = 0; i < codes.size(); ++i) {
        SCOPED_TRACE(codes[i]);
        ASSERT_TRUE(Localization::LanguageOfCode(codes[i]).has_value());
        EXPECT_EQ(*Localization::LanguageOfCode(codes[i]), kEight[i]);
        EXPECT_EQ(Localization::LocaleOf(kEight[i]), codes[i]);
    }
    // A code has to match exactly: capitals, longer forms and single letters are refused, and so
    // is "tr", a real code but not for one of the eight interface languages.
    for (const char* bad : {"", "EN", "tr", "eng", "e"})
        EXPECT_FALSE(Localization::LanguageOfCode(bad)) << bad;
}

TEST_F(ShippedTables, ListenersHearEveryChangeUntilRemoved) {
    int calls = 0;
    std::string seen;
    // The callback holds references to local variables, so it has to be removed before they go out
    // of scope. It runs after the switch, which is why `seen` holds the new language and not the
    // old one.
    int id = Localization::AddListener([&] {
        ++calls;
        seen = Localization::CurrentLanguage();
    });
    Localization::SetCurrentLanguage("French");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, "French");
    Localization::SetCurrentLanguage("Klingon");  // refused: no call
    // A choice for this run alone tells the listeners too, which makes two calls: French and
    // German.
    Localization::UseLanguageForRun("German");
    EXPECT_EQ(calls, 2);
    Localization::RemoveListener(id);
    Localization::SetCurrentLanguage("English");
    EXPECT_EQ(calls, 2);
    // A listener that removes another during a change: the removed one is not called.
    int second = 0, other = 0;
    int otherId = 0;
    // The first callback needs the id of a listener that is added after it, so it captures
    // `otherId` by reference; the value is filled in below, before a change can call it.
    int firstId = Localization::AddListener([&] {
        ++second;
        Localization::RemoveListener(otherId);
    });
    otherId = Localization::AddListener([&] { ++other; });
    // Listeners are called in the order they were added, so the first takes the second out of the
    // list while the package is still going through it.
    Localization::SetCurrentLanguage("Korean");
    EXPECT_EQ(second, 1);
    EXPECT_EQ(other, 0);
    Localization::RemoveListener(firstId);
}

TEST_F(ShippedTables, EachLanguageIsWrittenInItsFont) {
    for (const std::string& language : kEight) {
        SCOPED_TRACE(language);
        std::string font = Localization::FontFor(language);
        // Korean is the one language of the eight that needs the CJK face; the others share the
        // Latin one.
        EXPECT_EQ(font, language == "Korean" ? Localization::kCjkFont : Localization::kLatinFont);
        ASSERT_TRUE(Localization::SetCurrentLanguage(language));
        EXPECT_EQ(Platform::Text::defaultFont, font);  // texts without a font of their own follow
        EXPECT_TRUE(Platform::Assets::Exists(font));
    }
}

TEST_F(LocalizationTest, UpperCasingFollowsUnicodeAndTheLocale) {
    struct Case {
        const char* text;
        const char* locale;
        const char* upper;
    } cases[] = {
        {"level", "en", "LEVEL"},
        {"cấp độ", "vi", "CẤP ĐỘ"},
        {"đang dùng", "vi", "ĐANG DÙNG"},
        {"größe", "de", "GRÖSSE"},  // one letter becomes two
        {"haÿ œuvre élève", "fr", "HAŸ ŒUVRE ÉLÈVE"},
        {"¡ay, cómo duele!", "es", "¡AY, CÓMO DUELE!"},
        {"레벨 선택", "ko", "레벨 선택"},     // Hangul has no case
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
    // Turkish is not in the built-in table, and a language that is not known cannot be chosen, so
    // adding one term makes it available.
    Localization::SetTerm("Turkish", "level", "seviye");
    ASSERT_TRUE(Localization::SetCurrentLanguage("Turkish"));
    // Without a locale argument the current language supplies it, so the i of "seviye" becomes the
    // dotted capital, as it would with "tr" passed in.
    EXPECT_EQ(Localization::ToUpper("seviye"), "SEV\u0130YE");
}
