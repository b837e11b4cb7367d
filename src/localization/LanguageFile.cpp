/*
 * Builds a language file's path and turns the file's XML into key-to-text pairs. Parsing checks
 * the limits first, then copies the root's children one by one into the caller's map.
 */
#include "localization/LanguageFile.h"

#include "platform/data/XmlReader.h"

namespace Assets::Larkspan::Script {

std::string LanguageFile::PathOf(const std::string& languageName) {
    return "Localize/" + languageName + ".xml";
}

bool LanguageFile::Parse(std::string_view text, std::map<std::string, std::string>& entries,
                         std::string& error) {
    Platform::XmlLimits limits;
    limits.maxBytes = kMaxBytes;
    limits.maxDepth = kMaxDepth;
    // 4096 * 4 = 16384 leaves room for elements nested inside entries; the entries themselves are
    // counted below.
    limits.maxElements = kMaxEntries * 4;
    Platform::XmlNode root;
    if (!Platform::XmlReader::Parse(text, root, error, limits)) return false;
    if (root.children.size() > kMaxEntries) {
        error = "more than " + std::to_string(kMaxEntries) + " entries";
        return false;
    }
    for (const Platform::XmlNode& entry : root.children) {
        // Keys already in the caller's map count as duplicates too, so it should be empty at the
        // start.
        if (entries.count(entry.name)) {
            error = "the key '" + entry.name + "' appears twice";
            return false;
        }
        entries.emplace(entry.name, entry.InnerText());
    }
    return true;
}

}  // namespace Assets::Larkspan::Script
