#pragma once
// Numbers written the way the device writes them: the decimal mark of the current locale, shortest
// round-trip.

#include <string>
#include <string_view>

namespace Platform {

class NumberFormat {
  public:
    // The device's decimal mark ("." or "," ...). Taken once from the C locale variables (LC_ALL, LC_NUMERIC,
    // LANG), else from the preferred locales; "." when neither names a locale. Main thread only.
    static const std::string& DecimalMark();
    // Overrides the device's mark (tests, a language picked in the game); an empty mark goes back to the
    // device's.
    static void SetDecimalMark(std::string mark);

    // The mark a locale name writes ("de_DE.UTF-8", "pt-BR", "vi"); empty when the language is not in our
    // table.
    static std::string DecimalMarkForLocale(std::string_view localeName);

    // Shortest text that reads back as the same float, in general notation: fixed ("19.5", "9", "0.1",
    // "16777216") unless the exponent is large or small ("1E+07", "1E-05"); "NaN", "Infinity", "-Infinity".
    static std::string Format(float value);
    static std::string Format(float value, std::string_view decimalMark);
};

}  // namespace Platform
