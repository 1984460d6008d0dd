#pragma once

// Turns a parsed XML tree into property-list values, the same way whichever XML library parsed it
// (pugixml natively, rapidxml in the browser). Only the readers PlistPugi.cpp and PlistRapidXml.cpp
// include this. `Xml` names the tree's node type and says of a node:
//   Node, firstChild(n), next(n), exists(n), isElement(n), name(n) (text), text(n) (its first text)

#include <cstddef>
#include <cstring>
#include <string>

#include "engine/resources/Plist.h"

namespace engine::plist_xml {

// Deeper nesting than any real list has; a bound keeps a hostile file from exhausting the stack.
inline constexpr int kMaxDepth = 200;

struct ScalarTag {
    const char* element;
    PlistValue::Type type;
};

inline constexpr ScalarTag kScalarTags[] = {
    {"string", PlistValue::Type::String}, {"integer", PlistValue::Type::Integer},
    {"real", PlistValue::Type::Real},     {"date", PlistValue::Type::String},
    {"data", PlistValue::Type::String},
};

template <class Xml>
bool convert(typename Xml::Node node, int depth, PlistValue& out, std::string& error);

// How many elements `node` holds: the room its values take, made once.
template <class Xml>
std::size_t countElements(typename Xml::Node node) {
    std::size_t count = 0;
    for (typename Xml::Node child = Xml::firstChild(node); Xml::exists(child); child = Xml::next(child)) {
        count += Xml::isElement(child) ? 1 : 0;
    }
    return count;
}

template <class Xml>
bool convertDictionary(typename Xml::Node node, int depth, PlistValue& out, std::string& error) {
    PlistValue::Entries entries;
    entries.reserve(countElements<Xml>(node) / 2);
    const char* key = nullptr;  // the key waiting for its value
    for (typename Xml::Node child = Xml::firstChild(node); Xml::exists(child); child = Xml::next(child)) {
        if (!Xml::isElement(child)) {
            continue;
        }
        if (std::strcmp(Xml::name(child), "key") == 0) {
            if (key != nullptr) {
                error = std::string("key \"") + key + "\" has no value";
                return false;
            }
            key = Xml::text(child);
            continue;
        }
        if (key == nullptr) {
            error = std::string("<") + Xml::name(child) + "> in a dict without a key";
            return false;
        }
        // The value is read into its place; should it fail, the whole list is dropped anyway.
        entries.emplace_back(key, PlistValue());
        key = nullptr;
        if (!convert<Xml>(child, depth + 1, entries.back().second, error)) {
            return false;
        }
    }
    if (key != nullptr) {
        error = std::string("key \"") + key + "\" has no value";
        return false;
    }
    out = PlistValue::dictionary(std::move(entries));
    return true;
}

template <class Xml>
bool convertArray(typename Xml::Node node, int depth, PlistValue& out, std::string& error) {
    PlistValue::Items items;
    items.reserve(countElements<Xml>(node));
    for (typename Xml::Node child = Xml::firstChild(node); Xml::exists(child); child = Xml::next(child)) {
        if (!Xml::isElement(child)) {
            continue;
        }
        items.emplace_back();
        if (!convert<Xml>(child, depth + 1, items.back(), error)) {
            return false;
        }
    }
    out = PlistValue::array(std::move(items));
    return true;
}

template <class Xml>
bool convert(typename Xml::Node node, int depth, PlistValue& out, std::string& error) {
    if (depth > kMaxDepth) {
        error = "nested too deeply";
        return false;
    }
    const char* name = Xml::name(node);
    // Texts first: they are most of any list.
    for (const ScalarTag& tag : kScalarTags) {
        if (std::strcmp(name, tag.element) == 0) {
            out = PlistValue::scalar(tag.type, Xml::text(node));
            return true;
        }
    }
    if (std::strcmp(name, "dict") == 0) {
        return convertDictionary<Xml>(node, depth, out, error);
    }
    if (std::strcmp(name, "array") == 0) {
        return convertArray<Xml>(node, depth, out, error);
    }
    if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
        out = PlistValue::scalar(PlistValue::Type::Boolean, name);
        return true;
    }
    error = std::string("unknown element <") + name + ">";
    return false;
}

// The list in `root` (the document's first element): the value inside <plist>, or the root itself.
template <class Xml>
PlistValue convertRoot(typename Xml::Node root, std::string& error) {
    if (Xml::exists(root) && std::strcmp(Xml::name(root), "plist") == 0) {
        typename Xml::Node child = Xml::firstChild(root);
        while (Xml::exists(child) && !Xml::isElement(child)) {
            child = Xml::next(child);
        }
        root = child;
    }
    if (!Xml::exists(root)) {
        error = "no value in the list";
        return {};
    }
    PlistValue result;
    if (!convert<Xml>(root, 0, result, error)) {
        return {};
    }
    return result;
}

}  // namespace engine::plist_xml
