#pragma once
// The device's preferred languages, most preferred first, as the system reports them (SDL), or as a test
// sets them.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class DeviceLocale {
  public:
    DeviceLocale() = delete;

    // Locale names in the system's order: a language code, then "_" and a country code when the system
    // gives one ("vi_VN", "vi", "en"). Empty when the system names none.
    static std::vector<std::string> PreferredLocales();
    // The lower-case language code of the first preferred locale ("pt" for "pt_BR"); empty when none.
    static std::string SystemLanguageCode();
    // The lower-case language part of a locale name: "pt_BR", "pt-BR" and "PT" all give "pt".
    static std::string LanguageCodeOf(std::string_view localeName);

    // Replaces the system's list until cleared with std::nullopt (tests, the first-start choice in a tool).
    static void SetPreferredLocalesForTest(std::optional<std::vector<std::string>> locales);
};

}  // namespace Platform
