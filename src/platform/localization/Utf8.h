#pragma once
// Checks and decodes UTF-8 text (language tables, language files, glyph checks).

#include <string>
#include <string_view>

namespace Platform::Utf8 {

// True when `s` is well-formed UTF-8: no overlong forms, surrogates or values past U+10FFFF.
bool IsValid(std::string_view s);
// True when `s` is valid and holds no control character other than tab, line feed and carriage return.
bool IsCleanText(std::string_view s);
// The code points of valid UTF-8; each malformed byte decodes as U+FFFD.
std::u32string Decode(std::string_view s);
// UTF-8 of one code point (nothing for surrogates or values past U+10FFFF).
std::string Encode(char32_t codePoint);

}  // namespace Platform::Utf8
