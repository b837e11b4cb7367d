/*
 * Lists the preferred locales as names and reduces a name to its language code. An installed
 * override takes the place of the SDL list, and SystemLanguageCode follows it too because it goes
 * through PreferredLocales.
 */
#include "platform/device/DeviceLocale.h"

#include <SDL.h>

#include <cctype>

namespace Platform {

namespace {

// The optional tells "no override" from an override with an empty list, which stands for a system
// that names no language.
std::optional<std::vector<std::string>>& Override() {
    static std::optional<std::vector<std::string>> locales;
    return locales;
}

}  // namespace

std::vector<std::string> DeviceLocale::PreferredLocales() {
    if (Override()) return *Override();
    std::vector<std::string> out;
    // SDL reads the system settings (LANGUAGE, LC_ALL, LANG on Linux; the configuration on Android).
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        for (const SDL_Locale* l = locales; l->language; ++l) {
            std::string name = l->language;
            if (l->country) name += std::string("_") + l->country;
            out.push_back(std::move(name));
        }
        // One call frees the whole array; the names were copied into strings before this.
        SDL_free(locales);
    }
    return out;
}

std::string DeviceLocale::SystemLanguageCode() {
    std::vector<std::string> locales = PreferredLocales();
    return locales.empty() ? std::string() : LanguageCodeOf(locales.front());
}

std::string DeviceLocale::LanguageCodeOf(std::string_view localeName) {
    std::string code;
    for (char c : localeName) {
        // Also cuts a codeset or modifier: "de.UTF-8" and "sr@latin" give "de" and "sr".
        if (c == '_' || c == '-' || c == '.' || c == '@') break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return code;
}

void DeviceLocale::SetPreferredLocalesForTest(std::optional<std::vector<std::string>> locales) {
    Override() = std::move(locales);
}

}  // namespace Platform
