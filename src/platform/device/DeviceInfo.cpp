/*
 * Answers questions about the application and the device, drawing on settings, a stored
 * preference, SDL, the environment, system files and the C library. The device id, the locale
 * parts and the zone names are checked by helpers in the unnamed namespace, and a value that fails
 * gives way to the next source or to a default. No result is cached here, so a changed locale or
 * time zone can show at the next call.
 */
#include "platform/device/DeviceInfo.h"

#include <SDL.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <random>
#include <string_view>
#include <vector>

#include "BuildInfo.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/prefs/Prefs.h"

namespace Platform {
namespace {

constexpr const char* kDeviceIdKey = "DeviceId";

bool IsDeviceId(const std::string& id) {
    if (id.size() != 32) return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// Joins four 32-bit draws into 128 bits. The zero padding matters: without it a small draw such as
// 0x1f would give "1f" instead of "0000001f", and IsDeviceId would reject the shortened id at the
// next read.
std::string NewDeviceId() {
    std::random_device random;  // the kernel's random source on Linux and Android
    std::string id;
    for (int i = 0; i < 4; ++i) {
        char part[9];
        std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(random()));
        id += part;
    }
    return id;
}

struct LocaleParts {
    std::string language;
    std::string country;
};

// A language of 2-3 letters and a country of 2 letters from one SDL locale entry; empty parts otherwise.
LocaleParts Clean(const char* language, const char* country) {
    LocaleParts p;
    // The two parts are judged separately, so a malformed country does not cost the entry its
    // language.
    if (language) {
        std::string l = language;
        bool letters = l.size() >= 2 && l.size() <= 3;
        for (char c : l) letters = letters && std::isalpha(static_cast<unsigned char>(c));
        if (letters)
            for (char c : l) p.language += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (country) {
        std::string c = country;
        if (c.size() == 2 && std::isalpha(static_cast<unsigned char>(c[0])) &&
            std::isalpha(static_cast<unsigned char>(c[1])))
            for (char ch : c) p.country += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    }
    return p;
}

std::vector<LocaleParts> PreferredLocales() {
    std::vector<LocaleParts> out;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return out;
    // SDL ends the array with an entry whose language is null. An entry that fails Clean still
    // goes in, with empty parts, and the callers skip it.
    for (SDL_Locale* l = locales; l->language; ++l) out.push_back(Clean(l->language, l->country));
    SDL_free(locales);
    return out;
}

// Keeps the characters a zone name may hold; anything else (a path trick, control bytes) empties it.
std::string CleanZone(std::string zone) {
    if (!zone.empty() && zone[0] == ':') zone.erase(0, 1);
    const auto at = zone.find("zoneinfo/");
    // The 9 is the length of "zoneinfo/", so "/usr/share/zoneinfo/Europe/Berlin" becomes
    // "Europe/Berlin". An absolute path without that part keeps its leading slash and is turned
    // down below.
    if (at != std::string::npos) zone.erase(0, at + 9);
    if (zone.empty() || zone.size() > 64 || zone.find("..") != std::string::npos || zone[0] == '/') return "";
    for (char c : zone)
        if (!std::isalnum(static_cast<unsigned char>(c)) &&
            std::string_view("/_+-:,.").find(c) == std::string_view::npos)
            return "";
    return zone;
}

}  // namespace

std::string DeviceInfo::ApplicationId() {
    return Settings::GetString("applicationId", "");
}

std::string DeviceInfo::ApplicationVersion() {
    return Settings::GetString("applicationVersion", LONGARM_VERSION);
}

std::string DeviceInfo::DeviceId() {
    std::string id = Prefs::GetString(kDeviceIdKey, "");
    // A missing id comes back as "" and fails this check too, but only a malformed one is worth a
    // warning.
    if (IsDeviceId(id)) return id;
    if (!id.empty()) Log::Warn("DeviceInfo: the stored device id is malformed; a new one is made");
    id = NewDeviceId();
    if (!Prefs::SetString(kDeviceIdKey, id))
        Log::Warn("DeviceInfo: the new device id is kept in memory only");
    return id;
}

std::string DeviceInfo::Language() {
    for (const LocaleParts& p : PreferredLocales())
        if (!p.language.empty()) return p.language;
    return "en";
}

// May take the country from a later entry than Language uses: with "vi" followed by "en_US", the
// language is "vi" and the region "US".
std::string DeviceInfo::Region() {
    for (const LocaleParts& p : PreferredLocales())
        if (!p.country.empty()) return p.country;
    return "";
}

std::string DeviceInfo::TimeZoneName() {
    if (const char* tz = std::getenv("TZ"); tz && *tz) {
        std::string zone = CleanZone(tz);
        if (!zone.empty()) return zone;
    }
    char link[256];
    // readlink writes no terminator, so one byte of the buffer is held back for it. It returns -1
    // when the path is missing or is not a link, and the next source is tried.
    ssize_t n = readlink("/etc/localtime", link, sizeof link - 1);
    if (n > 0) {
        link[n] = '\0';
        std::string zone = CleanZone(link);
        if (!zone.empty()) return zone;
    }
    std::ifstream file("/etc/timezone");
    std::string line;
    if (file && std::getline(file, line)) {
        std::string zone = CleanZone(line);
        if (!zone.empty()) return zone;
    }
    return "UTC";
}

int DeviceInfo::TimeZoneOffsetMinutes() {
    // localtime_r need not read TZ itself, so the zone is loaded first.
    tzset();
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return 0;
    // tm_gmtoff is in seconds and includes daylight saving time: 19800 gives 330.
    return static_cast<int>(local.tm_gmtoff / 60);
}

std::string DeviceInfo::PlatformName() {
    return SDL_GetPlatform();
}

}  // namespace Platform
