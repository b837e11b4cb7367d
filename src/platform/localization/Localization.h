#pragma once
// The localization package: translations of interface terms in the current language, the stored and
// first-start choice of that language, the font that writes it, and upper-casing by its rules (ICU).

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class Localization {
  public:
    Localization() = delete;

    // The preference key of the remembered language (its name, "Spain" for Spanish).
    static constexpr const char* kPrefKey = "InterfaceLanguage";
    // The translation tables file (TermTable.h gives its form).
    static constexpr const char* kTablesPath = "localization/terms.csv";

    // Reads the tables file, then picks the language: the remembered one when it is a language of the
    // tables, else the first of the device's preferred languages that the tables have (English when none),
    // which is then remembered. Returns the language chosen.
    static std::string Start();
    // Starts reading and checking the tables file on a thread; the next Start (or LoadTables of the same
    // file) takes its result, with the same log line on a failure, instead of reading the file itself.
    static void ReadTablesInBackground(const std::string& assetPath = kTablesPath);
    // Replaces the tables with those of an asset file (languages in the file's column order). A missing or
    // malformed file gives one log line and leaves the tables as they were; false then.
    static bool LoadTables(const std::string& assetPath = kTablesPath);
    // The same from text; `source` names it in the log line.
    static bool LoadTablesFromText(std::string_view csv, const std::string& source);

    // The term's text in the current language; nothing when the term is unknown (callers then show the term).
    static std::optional<std::string> GetTerm(const std::string& term);
    // Language by name ("English", "Vietnamese", "Portuguese", "Spain", ...).
    static const std::string& CurrentLanguage();
    // Switches to a language of the tables, remembers it and re-translates every managed text; an unknown
    // name changes nothing and is false.
    static bool SetCurrentLanguage(const std::string& name);
    // The same for this run only: the remembered choice stays (the --lang option).
    static bool UseLanguageForRun(const std::string& name);
    // Names of the languages that have a table, in the package's order (English first).
    static std::vector<std::string> Languages();
    // Adds or replaces one translation (tests, tools); a new language name adds a language.
    static void SetTerm(const std::string& language, const std::string& term, const std::string& text);
    // Restores the built-in English table and English (tests); listeners stay.
    static void Reset();

    // The language a device's preferred-locale list asks for: the first locale whose language the tables
    // have ("pt_BR" -> "Portuguese", "es" -> "Spain"); "English" when none does.
    static std::string LanguageForLocales(const std::vector<std::string>& locales);
    // The interface language of a two-letter code (en, vi, pt, es, fr, de, it, ko); nothing for others.
    static std::optional<std::string> LanguageOfCode(std::string_view code);
    // The codes LanguageOfCode accepts, in the package's order.
    static std::vector<std::string> InterfaceCodes();
    // The ICU locale id of a language name; "en" for names it does not know.
    static std::string LocaleOf(const std::string& language);
    // The asset path of the font that writes a language: the Korean CJK face for Korean, the Japanese and
    // Chinese faces for those, the Arabic face (right to left) for Arabic, the Latin face for the others.
    // Text elements without a font of their own follow the current language's.
    static std::string FontFor(const std::string& language);
    // True for one of the faces FontFor gives.
    static bool IsLanguageFont(const std::string& assetPath);
    static constexpr const char* kLatinFont = "fonts/NotoSans-Game.ttf";
    static constexpr const char* kCjkFont = "fonts/NotoSansCJKKR-Game.otf";
    static constexpr const char* kJapaneseFont = "fonts/NotoSansCJKJP-Game.otf";
    static constexpr const char* kChineseFont = "fonts/NotoSansCJKSC-Game.otf";
    static constexpr const char* kArabicFont = "fonts/NotoSansArabic-Game.ttf";

    // Called after every change of the current language (texts that the package manages re-translate).
    using Listener = std::function<void()>;
    static int AddListener(Listener listener);  // an id for RemoveListener
    static void RemoveListener(int id);

    // UTF-8 text upper-cased by the current language's rules ("i" becomes "İ" in Turkish).
    static std::string ToUpper(std::string_view utf8);
    // The same with an explicit ICU locale id ("en", "tr", "vi").
    static std::string ToUpper(std::string_view utf8, const std::string& localeId);
};

}  // namespace Platform
