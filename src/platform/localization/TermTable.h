#pragma once
// The translation tables file of the localization package (assets/localization/terms.csv): a header row
// "term,<language>,<language>..." and one row per term with its text in each language.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

struct TermTable {
    std::vector<std::string> languages;                               // in the header's order
    std::map<std::string, std::map<std::string, std::string>> texts;  // language -> term -> text

    // Limits on a file, so a broken or hostile one cannot exhaust memory.
    static constexpr size_t kMaxBytes = 1 << 20;
    static constexpr size_t kMaxLanguages = 32;
    static constexpr size_t kMaxTerms = 10000;
    static constexpr size_t kMaxTextBytes = 4096;

    // Comma-separated values (RFC 4180 quoting: "a, b" and "say ""hi"""; quoted cells may span lines).
    // Lines starting with '#' and blank lines are skipped; a UTF-8 byte-order mark is allowed. An empty
    // cell means the term has no text in that language. False with `error` ("line N: reason") on a
    // malformed file, a header not starting with "term", a repeated language or term, a row whose cell
    // count differs from the header's, text that is not valid UTF-8, or past a limit; `table` is then
    // left empty.
    static bool Parse(std::string_view text, TermTable& table, std::string& error);
};

}  // namespace Platform
