/*
 * Parses property-list text with pugixml: the text is loaded into a tree, PugiTree tells the
 * shared converter how to walk it, and the texts are copied into values that outlive the tree.
 * Both steps report failure through one reason string, and a non-empty reason turns the result
 * into null.
 */
#include <pugixml.hpp>

#include <string>

#include "engine/resources/Plist.h"
#include "engine/resources/PlistConvert.h"

namespace engine {
namespace {

struct PugiTree {
    using Node = pugi::xml_node;
    static Node firstChild(Node n) { return n.first_child(); }
    static Node next(Node n) { return n.next_sibling(); }
    // Past the last child or sibling pugixml gives an empty node, which converts to false and ends
    // the converter's loops.
    static bool exists(Node n) { return static_cast<bool>(n); }
    static bool isElement(Node n) { return n.type() == pugi::node_element; }
    static const char* name(Node n) { return n.name(); }
    static const char* text(Node n) { return n.child_value(); }
};

}  // namespace

PlistValue parsePlist(std::string_view xml, std::string* error) {
    std::string reason;
    PlistValue result;
    pugi::xml_document doc;
    // Keep a text made only of spaces when it is all an element holds: "<string> </string>" is " ".
    const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;
    const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size(), options);
    if (!parsed) {
        reason = std::string("not valid XML (") + parsed.description() + " at byte " +
                 std::to_string(parsed.offset) + ")";
    } else {
        result = plist_xml::convertRoot<PugiTree>(doc.document_element(), reason);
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
