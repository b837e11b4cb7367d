/*
 * Writes floats as text with a chosen decimal mark. The mark is an override if one is set, else
 * the device's, which Detect works out from the environment, the language tables, the C++ locale
 * and SDL, and which is then cached. Format takes the shortest digits that read back as the same
 * float and lays them out in fixed or exponent notation.
 */
#include "platform/device/NumberFormat.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <locale>
#include <optional>

namespace Platform {
namespace {

std::optional<std::string>& overrideMark() {
    static std::optional<std::string> mark;
    return mark;
}

std::optional<std::string>& deviceMark() {
    static std::optional<std::string> mark;
    return mark;
}

// Neutral names say nothing about the user's habits, so Detect moves on to SDL's list. The prefix
// test covers names such as "C.UTF-8".
bool IsNeutralLocale(std::string_view name) {
    return name.empty() || name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0;
}

// Languages (ISO 639-1) that write a decimal comma in their common form; everything else in the table uses
// ".".
constexpr std::string_view kCommaLanguages[] = {
    "af", "az", "be", "bg", "bs", "ca", "cs", "da", "de", "el", "es", "et", "eu", "fi", "fo", "fr",
    "gl", "hr", "hu", "hy", "id", "is", "it", "ka", "kk", "ky", "lt", "lv", "mk", "mn", "nb", "nl",
    "nn", "no", "pl", "pt", "ro", "ru", "sk", "sl", "sq", "sr", "sv", "tr", "uk", "uz", "vi"};
// These are listed although "." is also the last default: a language in neither table gives an
// empty mark, which sends Detect on to its other sources.
constexpr std::string_view kDotLanguages[] = {"ar", "bn", "en", "fa", "fil", "ga", "he", "hi",
                                              "ja", "km", "ko", "lo", "ms",  "my", "ne", "si",
                                              "sw", "ta", "te", "th", "tl",  "ur", "zh"};
// Regions whose mark differs from their language's.
struct RegionMark {
    std::string_view language, region, mark;
};
constexpr RegionMark kRegionMarks[] = {
    {"de", "CH", "."}, {"de", "LI", "."}, {"it", "CH", "."}, {"es", "MX", "."},
    {"es", "US", "."}, {"es", "PR", "."}, {"es", "DO", "."}, {"es", "GT", "."},
    {"es", "HN", "."}, {"es", "NI", "."}, {"es", "PA", "."}, {"es", "SV", "."},
    {"en", "ZA", ","}, {"ar", "DZ", ","}, {"ar", "MA", ","}, {"ar", "TN", ","}};

std::string Detect() {
    // The C library's choice for LC_NUMERIC: the first of these that is set wins.
    std::string name;
    // An empty variable counts as unset. The first one with a value decides even if it is "C"; a
    // later variable is not consulted then.
    for (const char* var : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(var);
        if (value && *value) {
            name = value;
            break;
        }
    }
    if (!IsNeutralLocale(name)) {
        std::string mark = NumberFormat::DecimalMarkForLocale(name);
        if (!mark.empty()) return mark;
        try {
            // Only for a language the tables do not know. The constructor throws when the system
            // lacks the locale.
            std::locale loc(name);
            return std::string(1, std::use_facet<std::numpunct<char>>(loc).decimal_point());
        } catch (const std::exception&) {
            // Not installed on this system: fall through to the preferred locales.
        }
    }
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        std::string first;
        // Only the most preferred entry is looked at, and it is copied before the array is freed.
        if (locales[0].language) {
            first = locales[0].language;
            if (locales[0].country) first += std::string("_") + locales[0].country;
        }
        SDL_free(locales);
        std::string mark = IsNeutralLocale(first) ? std::string() : NumberFormat::DecimalMarkForLocale(first);
        if (!mark.empty()) return mark;
    }
    return ".";
}

// "E+07", "E-05", "E+38": sign and at least two digits.
std::string ExponentText(int e) {
    int magnitude = e < 0 ? -e : e;
    std::string text = e < 0 ? "E-" : "E+";
    if (magnitude < 10) text += '0';
    text += std::to_string(magnitude);
    return text;
}

}  // namespace

// The reference points into the stored mark. Copy it if SetDecimalMark may run while it is still
// in use.
const std::string& NumberFormat::DecimalMark() {
    if (overrideMark()) return *overrideMark();
    // Detection runs once; a changed system locale is noticed only after SetDecimalMark is called
    // with an empty mark.
    if (!deviceMark()) deviceMark() = Detect();
    return *deviceMark();
}

void NumberFormat::SetDecimalMark(std::string mark) {
    if (mark.empty()) {
        overrideMark().reset();
        deviceMark().reset();  // read the device again: its locale may have changed
    } else {
        overrideMark() = std::move(mark);
    }
}

std::string NumberFormat::DecimalMarkForLocale(std::string_view localeName) {
    // "ll_RR.codeset@modifier" or "ll-RR": language, then an optional region.
    std::string_view base = localeName.substr(0, localeName.find_first_of(".@"));
    size_t sep = base.find_first_of("_-");
    std::string language(base.substr(0, sep));
    // Two characters are enough for a country code: "de_CH.UTF-8" gives "de" and "CH".
    std::string region(sep == std::string_view::npos ? std::string_view() : base.substr(sep + 1, 2));
    std::transform(language.begin(), language.end(), language.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::transform(region.begin(), region.end(), region.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // Regions go first, as the language alone would give the wrong answer for them: "de_CH" finds
    // "." here, while "de_AT" matches no row and gets "," from its language.
    for (const RegionMark& r : kRegionMarks)
        if (r.language == language && r.region == region) return std::string(r.mark);
    for (std::string_view l : kCommaLanguages)
        if (l == language) return ",";
    for (std::string_view l : kDotLanguages)
        if (l == language) return ".";
    // An empty result means the language is unknown, which is different from a known ".".
    return {};
}

std::string NumberFormat::Format(float value) {
    return Format(value, DecimalMark());
}

std::string NumberFormat::Format(float value, std::string_view decimalMark) {
    // These have no digits or exponent for the code below to take apart.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";

    // Shortest round-trip digits and exponent: "-d.ddde+XX".
    char buf[64];
    auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string_view text(buf, static_cast<size_t>(result.ptr - buf));
    std::string out;
    // The sign is set aside so that only digits are counted; negative zero keeps it and becomes
    // "-0".
    if (!text.empty() && text.front() == '-') {
        out = "-";
        text.remove_prefix(1);
    }
    size_t ePos = text.find('e');
    std::string digits;
    for (char c : text.substr(0, ePos))
        if (c != '.') digits += c;
    int exponent = 0;
    std::string_view expText = text.substr(ePos + 1);
    // from_chars accepts a minus sign but not a plus.
    if (!expText.empty() && expText.front() == '+') expText.remove_prefix(1);
    std::from_chars(expText.data(), expText.data() + expText.size(), exponent);

    // The value is 0.DIGITS x 10^point. Fixed notation unless the point lies far outside the digits.
    const int count = static_cast<int>(digits.size());
    // to_chars puts the point after the first digit, this layout before it, hence the 1: 12.5 is
    // "1.25e+01", so the digits are "125" and the point is 2.
    const int point = exponent + 1;
    // Seven integer places always fit in fixed notation, and more if the digits fill them: 1000000
    // stays fixed, 10000000 has point 8 with one digit and becomes "1E+07". At the small end
    // 0.0001 has point -3 and stays fixed, while 0.00001 becomes "1E-05".
    if (point > std::max(count, 7) || point < -3) {
        out += digits[0];
        // A single digit takes no mark: "1E+10", but "1.5E+10".
        if (count > 1) out.append(decimalMark).append(digits, 1);
        return out + ExponentText(exponent);
    }
    if (point <= 0) {
        // Zeros fill the gap after the mark: 0.05 has digits "5" and point -1, giving "0", the
        // mark, one zero and "5".
        out.append("0").append(decimalMark).append(static_cast<size_t>(-point), '0').append(digits);
    } else if (point >= count) {
        // A whole number, padded up to the point and written without a mark: 1200 has digits "12"
        // and point 4, so two zeros follow.
        out.append(digits).append(static_cast<size_t>(point - count), '0');
    } else {
        // The point falls inside the digits: "125" with point 2 splits into "12" and "5".
        out.append(digits, 0, static_cast<size_t>(point))
            .append(decimalMark)
            .append(digits, static_cast<size_t>(point));
    }
    return out;
}

}  // namespace Platform
