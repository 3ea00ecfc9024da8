/*
 * Checks the writer's layout, its escaping, and that a failure yields an empty document.
 */
#include "documents/xml_writer.h"

#include <gtest/gtest.h>

#include <new>

namespace tavrin {
namespace {

TEST(XmlWriter, WritesOneNodeALineIndentedByTabs) {
  const std::string document = writeDocument("a", [](XmlElement& root) {
    root.add("closed").addAttributes({{"z", ""}, {"absent", {}}, {"b", true}});
    // The path creates x and y, and the next line finds the same x again. An empty value is
    // written, while an absent one is skipped.
    root.findOrAdd("x/y").addLeaves({{"empty", ""}, {"absent", {}}});
    root.findOrAdd("x").addLeaves({{"byte", std::uint8_t{200}}});
  });
  EXPECT_EQ(document,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<a>\n"
            "\t<closed z=\"\" b=\"yes\"/>\n"
            "\t<x>\n"
            "\t\t<y>\n"
            "\t\t\t<empty></empty>\n"
            "\t\t</y>\n"
            "\t\t<byte>200</byte>\n"
            "\t</x>\n"
            "</a>\n");
}

// An ampersand is escaped even where it already begins an entity. Double quotes, tabs, line feeds
// and control characters are escaped in attributes only, and the lone byte 0xE9 passes through in
// both.
TEST(XmlWriter, EscapesMarkupAndLeavesEightBitBytes) {
  const std::string document = writeDocument("a", [](XmlElement& root) {
    const char* text = "&amp;<>\"'\t\n\x01\xE9";
    root.addAttributes({{"b", text}}).setText(text);
  });
  EXPECT_EQ(document,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<a b=\"&amp;amp;&lt;&gt;&quot;'&#9;&#10;&#1;\xE9\">"
            "&amp;amp;&lt;&gt;\"'\t\n\x01\xE9</a>\n");
}

// The exception comes after a node was added, and must not reach the caller.
TEST(XmlWriter, GivesNoPartOfADocumentThatFailed) {
  const auto fail = [](XmlElement& root) {
    root.add("b");
    throw std::bad_alloc();
  };
  EXPECT_EQ(writeDocument("a", fail), "");
  EXPECT_TRUE(writeSecretDocument("a", fail).empty());
}

}  // namespace
}  // namespace tavrin
