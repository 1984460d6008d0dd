#include <rapidxml/rapidxml.hpp>

#include <string>
#include <vector>

#include "engine/resources/Plist.h"
#include "engine/resources/PlistConvert.h"

namespace engine {
namespace {

struct RapidTree {
    using Node = const rapidxml::xml_node<char>*;
    static Node firstChild(Node n) { return n->first_node(); }
    static Node next(Node n) { return n->next_sibling(); }
    static bool exists(Node n) { return n != nullptr; }
    static bool isElement(Node n) { return n->type() == rapidxml::node_element; }
    static const char* name(Node n) { return n->name(); }
    // rapidxml gives an element the text of its first text child as its value.
    static const char* text(Node n) { return n->value(); }
};

}  // namespace

PlistValue parsePlist(std::string_view xml, std::string* error) {
    std::string reason;
    PlistValue result;
    // rapidxml parses in place, in a text that ends with a zero.
    std::vector<char> text(xml.begin(), xml.end());
    text.push_back('\0');
    rapidxml::xml_document<char> doc;
    try {
        doc.parse<rapidxml::parse_default>(text.data());
        const rapidxml::xml_node<char>* root = doc.first_node();
        result = plist_xml::convertRoot<RapidTree>(root, reason);
    } catch (const rapidxml::parse_error& failed) {
        reason = std::string("not valid XML (") + failed.what() + " at byte " +
                 std::to_string(failed.where<char>() - text.data()) + ")";
    }
    if (!reason.empty()) {
        if (error != nullptr) {
            *error = reason;
        }
        return {};
    }
    return result;
}

}  // namespace engine
