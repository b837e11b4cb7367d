#pragma once
// The localization package: translations of interface terms in the current language, and upper-casing by the
// rules of that language (ICU; never byte-wise toupper).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class Localization {
  public:
    Localization() = delete;

    // The term's text in the current language; nothing when the term is unknown (callers then show the term).
    static std::optional<std::string> GetTerm(const std::string& term);
    // Language by name ("English", "Vietnamese", ...). Setting an unknown name changes nothing and is false.
    static const std::string& CurrentLanguage();
    static bool SetCurrentLanguage(const std::string& name);
    // Names of the languages that have a table, in the package's order (English first).
    static std::vector<std::string> Languages();
    // Adds or replaces one translation (language files, tests); a new language name adds a language.
    static void SetTerm(const std::string& language, const std::string& term, const std::string& text);
    // Restores the built-in tables and English (tests).
    static void Reset();

    // UTF-8 text upper-cased by the current language's rules ("i" becomes "İ" in Turkish).
    static std::string ToUpper(std::string_view utf8);
    // The same with an explicit ICU locale id ("en", "tr", "vi").
    static std::string ToUpper(std::string_view utf8, const std::string& localeId);
    // The ICU locale id of a language name; "en" for names it does not know.
    static std::string LocaleOf(const std::string& language);
};

}  // namespace Platform
