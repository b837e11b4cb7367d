/*
 * One constant table ties each language number to its name and locale code, and the functions here
 * read it in both directions. Number to text goes by index, text to number by a scan from the top.
 */
#include "localization/LanguageChoose.h"

#include <array>

namespace Assets::Larkspan::Script {

namespace {

struct LanguageInfo {
    const char* name;
    const char* locale;  // ISO 639-1, as devices report the language and ICU takes it
};

// Rows stand in the order of the enum numbers, because the index is the number. A missing row
// would still compile and leave null pointers in the last element.
constexpr std::array<LanguageInfo, kLanguageChooseCount> kLanguages = {{
    {"English", "en"},
    {"Vietnamese", "vi"},
    {"Portuguese", "pt"},
    {"Spanish", "es"},
    {"French", "fr"},
    {"German", "de"},
    {"Italian", "it"},
    {"Korean", "ko"},
    {"Russian", "ru"},
    {"Arabic", "ar"},
    {"Indonesian", "id"},
    {"Chinese", "zh"},
    {"Turkish", "tr"},
    {"Japanese", "ja"},
}};

const LanguageInfo& InfoOf(LanguageChoose language) {
    int n = static_cast<int>(language);
    // Both -1 and 14 read row 0, so a bad number cannot index past the table.
    return kLanguages[(n >= 0 && n < kLanguageChooseCount) ? n : 0];
}

}  // namespace

std::string NameOf(LanguageChoose language) {
    return InfoOf(language).name;
}

std::optional<LanguageChoose> LanguageFromName(std::string_view name) {
    for (int i = 0; i < kLanguageChooseCount; ++i)
        if (name == kLanguages[i].name) return static_cast<LanguageChoose>(i);
    return std::nullopt;
}

LanguageChoose LanguageFromDeviceCode(std::string_view languageCode) {
    if (languageCode == "in") return LanguageChoose::Indonesian;  // the older code some systems still report
    // The comparison is exact and case-sensitive: "pt" matches, while "pt-BR" falls through to
    // English.
    for (int i = 0; i < kLanguageChooseCount; ++i)
        if (languageCode == kLanguages[i].locale) return static_cast<LanguageChoose>(i);
    return LanguageChoose::English;
}

std::string LocaleIdOf(LanguageChoose language) {
    return InfoOf(language).locale;
}

}  // namespace Assets::Larkspan::Script
