#pragma once
// Reads an XML document (language files, the more-games feed) into plain nodes, within size and depth limits.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform {

// One element: its name, attributes, the text inside it and its element children in document order.
struct XmlNode {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    // The element's own text and CDATA pieces joined in order (entities decoded), children's not included.
    std::string text;
    std::vector<XmlNode> children;

    // The own text followed by each child's inner text in turn (document order for elements without mixed
    // content).
    std::string InnerText() const;
    // The first child element with this name, or nullptr.
    const XmlNode* Child(std::string_view childName) const;
    // The attribute's value, or `fallback` when the element has none of that name.
    std::string Attribute(std::string_view attributeName, std::string_view fallback = {}) const;
};

// Bounds that keep hostile input from exhausting memory or the stack.
struct XmlLimits {
    size_t maxBytes = 1 << 20;  // document size
    int maxDepth = 64;          // element nesting, the root element at depth 1
    size_t maxElements = 100000;
};

class XmlReader {
  public:
    XmlReader() = delete;

    // Parses UTF-8 (or UTF-16 with a byte-order mark) text into `root`, the document element. False with
    // `error` set ("line L, column C: reason", or which limit was passed) on malformed input, on names or
    // texts that are not valid UTF-8, and past a limit; `root` is then left empty. Document type
    // declarations are skipped and their entities never expanded.
    static bool Parse(std::string_view text, XmlNode& root, std::string& error, const XmlLimits& limits = {});
};

}  // namespace Platform
