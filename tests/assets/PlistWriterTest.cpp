/*
 * Builds a small property tree, serialises it with writePlist and parses the result with pugixml,
 * so escaping and element names are judged by an independent parser instead of by comparing raw
 * text.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "PlistWriter.h"

namespace {

using namespace assetgen;

TEST(PlistWriter, EscapesTextAndReadsBackAsTheSameTree) {
    PlistNode list;
    list.type = PlistNode::Type::Array;
    list.items = {plistString("fish & <chips>"), plistInteger(-3), plistReal(0.8), plistBool(true),
                  plistBool(false)};
    const PlistNode root = plistDict({{"small_y ", plistInteger(50)}, {"a&b", list}});
    const std::string xml = writePlist(root);

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(xml.c_str())) << xml;
    ASSERT_TRUE(doc.child("plist"));
    EXPECT_STREQ(doc.child("plist").attribute("version").value(), "1.0");
    const pugi::xml_node dict = doc.child("plist").child("dict");
    pugi::xml_node key = dict.child("key");
    // The key keeps its trailing space, and it comes first although "a&b" would sort before it, so
    // entries must stay in insertion order.
    EXPECT_STREQ(key.text().get(), "small_y ");
    EXPECT_STREQ(key.next_sibling().name(), "integer");
    key = key.next_sibling("key");
    EXPECT_STREQ(key.text().get(), "a&b");
    const pugi::xml_node array = key.next_sibling();
    ASSERT_STREQ(array.name(), "array");
    std::vector<std::string> seen;
    // Booleans are written as elements without text, hence "true:" with nothing after the colon.
    for (pugi::xml_node item : array.children()) {
        seen.push_back(std::string(item.name()) + ":" + item.text().get());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"string:fish & <chips>", "integer:-3", "real:0.8",
                                              "true:", "false:"}));
}

}  // namespace
