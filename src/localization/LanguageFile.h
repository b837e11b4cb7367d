#pragma once
// Reads one language file of the game's own text mechanism: an XML document whose root element's child
// elements are the entries (element name = key, inner text = translation).

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace Assets::Larkspan::Script {

class LanguageFile {
  public:
    LanguageFile() = delete;

    // The asset path of a language's file: "Localize/" + the language's name + ".xml".
    static std::string PathOf(const std::string& languageName);

    // Limits on one file: its size, the number of entries and the nesting depth of its elements.
    static constexpr size_t kMaxBytes = 256 * 1024;
    static constexpr size_t kMaxEntries = 4096;
    static constexpr int kMaxDepth = 64;

    // Adds the file's entries to `entries`. False with `error` set on malformed XML (or past a limit:
    // nothing added) and on an entry whose key came before (the entries before it stay added).
    static bool Parse(std::string_view text, std::map<std::string, std::string>& entries, std::string& error);
};

}  // namespace Assets::Larkspan::Script
