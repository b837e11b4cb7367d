#pragma once
// Upper, lower, title and first-letter casing of UTF-8 text by a language's rules (ICU; never byte-wise
// toupper, which leaves "ấ" and Cyrillic alone).

#include <string>
#include <string_view>

namespace Platform {

class TextCase {
  public:
    TextCase() = delete;

    // `localeId` is an ICU locale id ("en", "vi", "tr", "en_US"); an unknown id gets the root rules.
    // Invalid UTF-8 bytes come out as U+FFFD.
    static std::string ToUpper(std::string_view utf8, const std::string& localeId);
    static std::string ToLower(std::string_view utf8, const std::string& localeId);
    // Each word with a capital first letter and the rest in lower case, except that a word written wholly
    // in capitals stays so (an acronym): "hELLO wORLD OK" -> "Hello World OK".
    static std::string ToTitle(std::string_view utf8, const std::string& localeId);
    // The text in lower case with its first character in upper case; empty stays empty.
    static std::string FirstLetterUpper(std::string_view utf8, const std::string& localeId);
};

}  // namespace Platform
