/*
 * Changes the case of UTF-8 text by way of ICU's UTF-16 strings: each public method converts the
 * text, maps it by the rules of the given locale and converts it back. The mapping may change the
 * length, as when "ß" becomes "SS" in upper case. Title case is worked out word by word, so that
 * words in capitals can be left alone.
 */
#include "platform/localization/TextCase.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <memory>

namespace Platform {

namespace {

icu::UnicodeString FromUtf8(std::string_view utf8) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
}

std::string ToUtf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

// True when the piece has a cased letter and none of its letters is lower or title case.
bool AllCapitals(const icu::UnicodeString& piece) {
    bool cased = false;
    for (int32_t i = 0; i < piece.length();) {
        UChar32 c = piece.char32At(i);
        if (u_islower(c) || u_istitle(c)) return false;
        if (u_isupper(c)) cased = true;
        // A character outside the 16-bit range takes two units, so the step is its own length.
        i += U16_LENGTH(c);
    }
    // False for a piece with no cased letter, such as a space or "123"; lower-casing it then
    // changes nothing.
    return cased;
}

}  // namespace

std::string TextCase::ToUpper(std::string_view utf8, const std::string& localeId) {
    icu::UnicodeString text = FromUtf8(utf8);
    text.toUpper(icu::Locale(localeId.c_str()));
    return ToUtf8(text);
}

std::string TextCase::ToLower(std::string_view utf8, const std::string& localeId) {
    icu::UnicodeString text = FromUtf8(utf8);
    text.toLower(icu::Locale(localeId.c_str()));
    return ToUtf8(text);
}

std::string TextCase::ToTitle(std::string_view utf8, const std::string& localeId) {
    icu::UnicodeString text = FromUtf8(utf8);
    icu::Locale locale(localeId.c_str());
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> words(icu::BreakIterator::createWordInstance(locale, status));
    if (U_FAILURE(status) || !words) {
        // Without a word iterator ICU's own title casing does the work, and it does not spare
        // words in capitals.
        text.toTitle(nullptr, locale);
        return ToUtf8(text);
    }
    words->setText(text);
    icu::UnicodeString out;
    int32_t start = words->first();
    // The pieces between boundaries include spaces and punctuation, so joining them all keeps the
    // whole text.
    for (int32_t end = words->next(); end != icu::BreakIterator::DONE; start = end, end = words->next()) {
        icu::UnicodeString piece(text, start, end - start);
        if (!AllCapitals(piece)) {
            piece.toLower(locale);
            // The first cased character of the piece becomes title case; the rest stays lower.
            for (int32_t i = 0; i < piece.length();) {
                UChar32 c = piece.char32At(i);
                int32_t n = U16_LENGTH(c);
                // Skips leading digits and signs, so "3d" becomes "3D".
                if (u_hasBinaryProperty(c, UCHAR_CASED)) {
                    icu::UnicodeString first(piece, i, n);
                    first.toTitle(nullptr, locale,
                                  U_TITLECASE_NO_LOWERCASE | U_TITLECASE_NO_BREAK_ADJUSTMENT);
                    piece.replace(i, n, first);
                    break;
                }
                i += n;
            }
        }
        out += piece;
    }
    return ToUtf8(out);
}

std::string TextCase::FirstLetterUpper(std::string_view utf8, const std::string& localeId) {
    icu::UnicodeString text = FromUtf8(utf8);
    if (text.isEmpty()) return {};
    icu::Locale locale(localeId.c_str());
    // Acronyms are lowered too, unlike in ToTitle: "hELLO OK" gives "Hello ok".
    text.toLower(locale);
    // Only the very first character is raised, letter or not, so "1st" stays "1st".
    int32_t n = U16_LENGTH(text.char32At(0));
    icu::UnicodeString first(text, 0, n);
    first.toUpper(locale);
    text.replace(0, n, first);
    return ToUtf8(text);
}

}  // namespace Platform
