/*
 * Builds property list nodes and turns a tree of them into XML text. The plist helpers each fill
 * one node, storing scalars as ready-made text; writePlist adds the document frame and lets write
 * walk the tree recursively, appending to a single string. A node's type decides which of text,
 * items or entries is read.
 */
#include "PlistWriter.h"

#include <cstdio>

namespace assetgen {

namespace {

// Works in one pass, so an ampersand it has just added isn't escaped again: a<b&c becomes
// a&lt;b&amp;c. Quotes stay as they are, which XML allows in element content, the one place this
// text goes.
std::string escaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

void write(const PlistNode& n, int depth, std::string& out) {
    const std::string indent(static_cast<std::size_t>(depth), '\t');
    switch (n.type) {
        case PlistNode::Type::String:
            out += indent + "<string>" + escaped(n.text) + "</string>\n";
            break;
        case PlistNode::Type::Integer:
            // Numbers go out unescaped, so a node built by hand must hold plain digits here.
            out += indent + "<integer>" + n.text + "</integer>\n";
            break;
        case PlistNode::Type::Real:
            out += indent + "<real>" + n.text + "</real>\n";
            break;
        case PlistNode::Type::Boolean:
            // Any text other than exactly "true" is written as false.
            out += indent + (n.text == "true" ? "<true/>\n" : "<false/>\n");
            break;
        case PlistNode::Type::Array:
            out += indent + "<array>\n";
            for (const auto& item : n.items) {
                write(item, depth + 1, out);
            }
            out += indent + "</array>\n";
            break;
        case PlistNode::Type::Dictionary:
            out += indent + "<dict>\n";
            // Entries keep the order of the vector, and a repeated key would be written twice.
            for (const auto& [key, value] : n.entries) {
                out += indent + "\t<key>" + escaped(key) + "</key>\n";
                write(value, depth + 1, out);
            }
            out += indent + "</dict>\n";
            break;
    }
}

}  // namespace

std::string writePlist(const PlistNode& root) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n";
    // The root starts at depth 0, level with the plist tag.
    write(root, 0, out);
    out += "</plist>\n";
    return out;
}

PlistNode plistString(std::string text) {
    PlistNode n;
    n.type = PlistNode::Type::String;
    n.text = std::move(text);
    return n;
}

PlistNode plistInteger(long long value) {
    PlistNode n;
    n.type = PlistNode::Type::Integer;
    n.text = std::to_string(value);
    return n;
}

PlistNode plistReal(double value) {
    PlistNode n;
    n.type = PlistNode::Type::Real;
    char buf[64];
    // %g keeps six significant digits and drops trailing zeros: 0.50 becomes 0.5, and 1234567
    // becomes 1.23457e+06. The result fits the buffer easily.
    std::snprintf(buf, sizeof buf, "%g", value);
    n.text = buf;
    return n;
}

PlistNode plistBool(bool value) {
    PlistNode n;
    n.type = PlistNode::Type::Boolean;
    n.text = value ? "true" : "false";
    return n;
}

PlistNode plistDict(std::vector<PlistEntry> entries) {
    PlistNode n;
    n.type = PlistNode::Type::Dictionary;
    n.entries = std::move(entries);
    return n;
}

}  // namespace assetgen
