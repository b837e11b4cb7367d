/*
 * Parses XML with pugixml and copies the result into plain XmlNode trees, so callers never touch
 * the library's types. XmlReader::Parse checks the size, parses, insists on a single root element
 * and then lets Converter copy the tree recursively while it enforces the depth and element limits
 * and checks names and texts. The lookup methods of XmlNode work on that copy alone.
 */
#include "platform/data/XmlReader.h"

#include <pugixml.hpp>

#include <algorithm>

#include "platform/localization/Utf8.h"

namespace Platform {

namespace {

// "line L, column C" of a byte offset (both from 1).
std::string Where(std::string_view text, ptrdiff_t offset) {
    // Clamped to the text, so a negative or too large offset still gives a position.
    size_t end = std::min(text.size(), static_cast<size_t>(std::max<ptrdiff_t>(offset, 0)));
    size_t line = 1, column = 1;
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

struct Converter {
    const XmlLimits& limits;
    std::string& error;
    // Counts over the whole tree, not per level, as one Converter serves the entire recursion.
    size_t elements = 0;

    // Copies `from` (an element at `depth`) into `to`; false with `error` set.
    bool Element(const pugi::xml_node& from, XmlNode& to, int depth) {
        // Checked before going further down, which bounds the recursion: with a limit of 64 the
        // element at depth 65 is refused.
        if (depth > limits.maxDepth) {
            error = "elements nest deeper than " + std::to_string(limits.maxDepth);
            return false;
        }
        if (++elements > limits.maxElements) {
            error = "more than " + std::to_string(limits.maxElements) + " elements";
            return false;
        }
        to.name = from.name();
        if (!Utf8::IsCleanText(to.name)) return Bad("element name");
        for (const pugi::xml_attribute& a : from.attributes()) {
            to.attributes.emplace_back(a.name(), a.value());
            if (!Utf8::IsCleanText(to.attributes.back().first) ||
                !Utf8::IsCleanText(to.attributes.back().second))
                return Bad("attribute of <" + to.name + ">");
        }
        for (const pugi::xml_node& child : from.children()) {
            switch (child.type()) {
                case pugi::node_pcdata:
                case pugi::node_cdata:
                    // Pieces are joined without regard to the children between them: "a<b/>c"
                    // gives the text "ac".
                    to.text += child.value();
                    break;
                case pugi::node_element: {
                    to.children.emplace_back();
                    // This reference stays valid during the call, because the recursion adds to
                    // inner.children and not to the vector that holds inner.
                    XmlNode& inner = to.children.back();
                    if (!Element(child, inner, depth + 1)) return false;
                    break;
                }
                default:  // comments, processing instructions
                    break;
            }
        }
        if (!Utf8::IsCleanText(to.text)) return Bad("text of <" + to.name + ">");
        return true;
    }

    bool Bad(const std::string& what) {
        error = what + " is not valid UTF-8 text";
        return false;
    }
};

}  // namespace

const XmlNode* XmlNode::Child(std::string_view childName) const {
    for (const XmlNode& c : children)
        if (c.name == childName) return &c;
    return nullptr;
}

// In mixed content the own text comes first: "a<b>x</b>c" gives "acx".
std::string XmlNode::InnerText() const {
    std::string out = text;
    for (const XmlNode& c : children) out += c.InnerText();
    return out;
}

// When a name occurs twice, the first value wins.
std::string XmlNode::Attribute(std::string_view attributeName, std::string_view fallback) const {
    for (const auto& [key, value] : attributes)
        if (key == attributeName) return value;
    return std::string(fallback);
}

// The root is emptied before anything else, so old content never survives a failure. The error
// string is written only on failure.
bool XmlReader::Parse(std::string_view text, XmlNode& root, std::string& error, const XmlLimits& limits) {
    root = XmlNode{};
    if (text.size() > limits.maxBytes) {
        error = "document is larger than " + std::to_string(limits.maxBytes) + " bytes";
        return false;
    }
    pugi::xml_document doc;
    // Default options without DOCTYPE nodes: pugixml skips the declaration and expands no entities of it.
    pugi::xml_parse_result result =
        doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_auto);
    if (!result) {
        error = Where(text, result.offset) + ": " + result.description();
        return false;
    }
    pugi::xml_node element = doc.document_element();
    if (!element) {
        error = "no root element";
        return false;
    }
    // Without this check the second element of "<a/><b/>" would be dropped silently. Comments
    // after the root are allowed.
    for (pugi::xml_node n = element.next_sibling(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_element || n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
            error = "content after the root element <" + std::string(element.name()) + ">";
            return false;
        }
    }
    Converter converter{limits, error};
    if (!converter.Element(element, root, 1)) {
        // Throws away the part copied before the fault.
        root = XmlNode{};
        return false;
    }
    return true;
}

}  // namespace Platform
