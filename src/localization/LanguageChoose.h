#pragma once
// The languages of the game's own text mechanism; the number is what "GameLanguage" stores.

#include <optional>
#include <string>
#include <string_view>

namespace Assets::Larkspan::Script {

enum class LanguageChoose : int {
    English = 0,
    Vietnamese = 1,
    Portuguese = 2,
    Spanish = 3,
    French = 4,
    German = 5,
    Italian = 6,
    Korean = 7,
    Russian = 8,
    Arabic = 9,
    Indonesian = 10,
    Chinese = 11,
    Turkish = 12,
    Japanese = 13,
};

inline constexpr int kLanguageChooseCount = 14;

// The value's name ("Spanish"); "English" for a number outside the enumeration.
std::string NameOf(LanguageChoose language);
// The value of a name, exactly as NameOf writes it; nothing for other names.
std::optional<LanguageChoose> LanguageFromName(std::string_view name);
// The language that a device language code gives at first start ("pt" -> Portuguese, "zh" -> Chinese);
// English for every other code, an empty one included.
LanguageChoose LanguageFromDeviceCode(std::string_view languageCode);
// The ICU locale id that cases the language's texts ("vi", "tr").
std::string LocaleIdOf(LanguageChoose language);

}  // namespace Assets::Larkspan::Script
