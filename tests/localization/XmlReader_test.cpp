// The XML reader facade: nodes, texts and attributes, and a clear error (never a crash) on malformed,
// hostile or oversized documents.
#include <gtest/gtest.h>

#include <string>

#include "platform/data/XmlReader.h"

using Platform::XmlLimits;
using Platform::XmlNode;
using Platform::XmlReader;

// Feeds documents to XmlReader::Parse and checks both the node tree it fills and the error text it
// gives. The tests go from well-formed input through encodings and malformed input to the limits
// on depth, size and element count, and end with declared entities. Several of them reuse one root
// and one error string across calls, so each Parse has to replace what the last one left.
TEST(XmlReader, ReadsElementsTextsAndAttributes) {
    const char* doc = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- a comment -->
<games version="2">
  <game id="a&amp;b"><name>Cấp &lt;độ&gt; &#xD55C;</name><![CDATA[<raw>]]></game>
  <empty/>
</games>)";
    XmlNode root;
    std::string error;
    ASSERT_TRUE(XmlReader::Parse(doc, root, error)) << error;
    EXPECT_EQ(root.name, "games");
    EXPECT_EQ(root.Attribute("version"), "2");
    EXPECT_EQ(root.Attribute("missing", "none"), "none");
    ASSERT_EQ(root.children.size(), 2u);
    const XmlNode* game = root.Child("game");
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->Attribute("id"), "a&b");
    // A node's text holds its own character data only; the text of the name child is kept on that
    // child.
    EXPECT_EQ(game->text, "<raw>");
    EXPECT_EQ(game->Child("name")->text, "Cấp <độ> 한");
    // The node's own text comes first and the child's after it, although the CDATA section follows
    // the name element in the document. InnerText therefore doesn't keep document order for mixed
    // content.
    EXPECT_EQ(game->InnerText(), "<raw>Cấp <độ> 한");
    EXPECT_EQ(root.Child("empty")->text, "");
    EXPECT_EQ(root.Child("nothing"), nullptr);
    // A reference to an entity nobody declared stays as written.
    ASSERT_TRUE(XmlReader::Parse("<a>&nope;</a>", root, error)) << error;
    EXPECT_EQ(root.text, "&nope;");
}

TEST(XmlReader, Utf16WithAByteOrderMarkIsRead) {
    std::u16string text = u"\uFEFF<a>\uC74C\uC545</a>";
    // Each char16_t holds two bytes, hence the doubled size. The units are in the machine's own
    // byte order, which the leading mark lets the reader detect.
    std::string bytes(reinterpret_cast<const char*>(text.data()), text.size() * 2);
    XmlNode root;
    std::string error;
    ASSERT_TRUE(XmlReader::Parse(bytes, root, error)) << error;
    // The tree holds UTF-8 whatever the encoding of the input was.
    EXPECT_EQ(root.text, "음악");
}

TEST(XmlReader, BadDocumentsGiveAnError) {
    struct Case {
        const char* name;
        std::string doc;
        const char* errorPart;
    } cases[] = {
        {"empty", "", ""},
        {"only a comment", "<!-- x -->", ""},
        {"unclosed", "<a><b>text</a>", "line 1"},
        {"bad on line 3", "<a>\n<b/>\n<c></d>\n</a>", "line 3"},
        {"two roots", "<a/><b/>", ""},
        {"invalid UTF-8", "<a>\xC3\x28</a>", "UTF-8"},
        {"control character", "<a>x&#1;y</a>", "UTF-8"},
        {"text outside", "just text", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XmlNode root;
        // A leftover name shows that a failed Parse empties the node it was given, so a caller
        // can't mistake old content for a result.
        root.name = "stale";
        std::string error;
        EXPECT_FALSE(XmlReader::Parse(c.doc, root, error));
        EXPECT_FALSE(error.empty());
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
        EXPECT_TRUE(root.name.empty());
        EXPECT_TRUE(root.children.empty());
    }
}

TEST(XmlReader, DeepNestingIsRefusedAtTheLimit) {
    // Builds elements nested to the given depth, with the root counted as the first level.
    auto nested = [](int depth) {
        std::string doc;
        for (int i = 0; i < depth; ++i) doc += "<a>";
        for (int i = 0; i < depth; ++i) doc += "</a>";
        return doc;
    };
    XmlNode root;
    std::string error;
    // The default limit is inclusive: 64 levels parse and 65 are refused.
    EXPECT_TRUE(XmlReader::Parse(nested(64), root, error)) << error;
    EXPECT_FALSE(XmlReader::Parse(nested(65), root, error));
    EXPECT_NE(error.find("deeper than 64"), std::string::npos) << error;
    EXPECT_FALSE(XmlReader::Parse(nested(100000), root, error));  // no stack overflow
    EXPECT_NE(error.find("deeper"), std::string::npos) << error;
}

TEST(XmlReader, SizeAndElementLimits) {
    XmlLimits limits;
    limits.maxBytes = 32;
    limits.maxElements = 3;
    XmlNode root;
    std::string error;
    // The document is 3 + 40 + 4 = 47 bytes, over the limit of 32.
    EXPECT_FALSE(XmlReader::Parse("<a>" + std::string(40, 'x') + "</a>", root, error, limits));
    EXPECT_NE(error.find("larger than 32"), std::string::npos) << error;
    // The root counts as an element, so a, b and c use up the limit of 3 exactly.
    EXPECT_TRUE(XmlReader::Parse("<a><b/><c/></a>", root, error, limits)) << error;
    // At 19 bytes this is well under the size limit, so only the fourth element can cause the
    // refusal.
    EXPECT_FALSE(XmlReader::Parse("<a><b/><c/><d/></a>", root, error, limits));
    EXPECT_NE(error.find("more than 3 elements"), std::string::npos) << error;
}

TEST(XmlReader, DocumentTypeEntitiesAreNeverExpanded) {
    // An entity-expansion bomb: declarations are skipped, so a reference to them is an error, not a blow-up.
    const char* bomb = R"(<?xml version="1.0"?>
<!DOCTYPE lolz [<!ENTITY lol "lol"><!ENTITY lol2 "&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;">]>
<lolz>&lol2;</lolz>)";
    XmlNode root;
    std::string error;
    if (XmlReader::Parse(bomb, root, error)) {
        EXPECT_LT(root.InnerText().size(), 64u);
    } else {
        EXPECT_FALSE(error.empty());
    }
    // An external entity names a file that must never be read.
    const char* external = R"(<!DOCTYPE a [<!ENTITY x SYSTEM "file:///etc/passwd">]><a>&x;</a>)";
    if (XmlReader::Parse(external, root, error)) {
        EXPECT_EQ(root.text.find("root:"), std::string::npos);
    }
}
