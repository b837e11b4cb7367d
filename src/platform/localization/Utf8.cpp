/*
 * Walks UTF-8 one code point at a time: the two checks and Decode share Next, which gives them the
 * value and how far to step. The checks stop at the first malformed sequence, while Decode puts a
 * replacement character and goes on. Encode is the reverse for a single code point.
 */
#include "platform/localization/Utf8.h"

namespace Platform::Utf8 {

namespace {

// Decodes the code point at `i`; false (with `length` 1) for a malformed sequence.
bool Next(std::string_view s, size_t i, char32_t& cp, size_t& length) {
    length = 1;
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
        cp = c;
        return true;
    }
    size_t extra = 0;
    // The high bits of the lead byte tell how many bytes follow and its low bits begin the value:
    // C3 A9 starts with 3, then 3 << 6 | 0x29 gives 0xE9.
    if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        // A continuation byte with no lead before it, or a byte from F8 up.
        return false;
    }
    // The last byte needed is at i + extra, so this keeps the reads below inside the text.
    if (i + extra >= s.size()) return false;
    for (size_t k = 1; k <= extra; ++k) {
        unsigned char d = static_cast<unsigned char>(s[i + k]);
        if ((d & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (d & 0x3F);
    }
    // The smallest value that needs each number of extra bytes: C0 80 decodes to 0, below 0x80,
    // and is refused as overlong.
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    length = extra + 1;
    return true;
}

}  // namespace

bool IsValid(std::string_view s) {
    char32_t cp;
    size_t length;
    for (size_t i = 0; i < s.size(); i += length)
        if (!Next(s, i, cp, length)) return false;
    return true;
}

bool IsCleanText(std::string_view s) {
    char32_t cp;
    size_t length;
    for (size_t i = 0; i < s.size(); i += length) {
        if (!Next(s, i, cp, length)) return false;
        if ((cp < 0x20 && cp != '\t' && cp != '\n' && cp != '\r') || cp == 0x7F) return false;
    }
    return true;
}

std::u32string Decode(std::string_view s) {
    std::u32string out;
    char32_t cp;
    size_t length;
    // A failed Next steps one byte, so a cut-off E2 82 gives two U+FFFD.
    for (size_t i = 0; i < s.size(); i += length) out.push_back(Next(s, i, cp, length) ? cp : U'\uFFFD');
    return out;
}

std::string Encode(char32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        if (cp >= 0xD800 && cp <= 0xDFFF) return out;
        // U+20AC splits into 2, 02 and 2C, which gives E2 82 AC.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp <= 0x10FFFF) {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

}  // namespace Platform::Utf8
