#include "engine/resources/Plist.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/resources/FileUtils.h"

namespace engine {

namespace {

const PlistValue& nullValue() {
    static const PlistValue value;
    return value;
}

// Deeper nesting than any real list has; a bound keeps a hostile file from exhausting the stack.
constexpr int kMaxDepth = 200;

struct ScalarTag {
    const char* element;
    PlistValue::Type type;
};

constexpr ScalarTag kScalarTags[] = {
    {"string", PlistValue::Type::String}, {"integer", PlistValue::Type::Integer},
    {"real", PlistValue::Type::Real},     {"date", PlistValue::Type::String},
    {"data", PlistValue::Type::String},
};

bool convert(const pugi::xml_node& node, int depth, PlistValue& out, std::string& error);

bool convertDictionary(const pugi::xml_node& node, int depth, PlistValue& out, std::string& error) {
    PlistValue::Entries entries;
    std::string key;
    bool haveKey = false;
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() != pugi::node_element) {
            continue;
        }
        if (std::strcmp(child.name(), "key") == 0) {
            if (haveKey) {
                error = "key \"" + key + "\" has no value";
                return false;
            }
            key = child.child_value();
            haveKey = true;
            continue;
        }
        if (!haveKey) {
            error = std::string("<") + child.name() + "> in a dict without a key";
            return false;
        }
        PlistValue value;
        if (!convert(child, depth + 1, value, error)) {
            return false;
        }
        entries.emplace_back(std::move(key), std::move(value));
        key.clear();
        haveKey = false;
    }
    if (haveKey) {
        error = "key \"" + key + "\" has no value";
        return false;
    }
    out = PlistValue::dictionary(std::move(entries));
    return true;
}

bool convertArray(const pugi::xml_node& node, int depth, PlistValue& out, std::string& error) {
    PlistValue::Items items;
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() != pugi::node_element) {
            continue;
        }
        PlistValue value;
        if (!convert(child, depth + 1, value, error)) {
            return false;
        }
        items.push_back(std::move(value));
    }
    out = PlistValue::array(std::move(items));
    return true;
}

bool convert(const pugi::xml_node& node, int depth, PlistValue& out, std::string& error) {
    if (depth > kMaxDepth) {
        error = "nested too deeply";
        return false;
    }
    const char* name = node.name();
    if (std::strcmp(name, "dict") == 0) {
        return convertDictionary(node, depth, out, error);
    }
    if (std::strcmp(name, "array") == 0) {
        return convertArray(node, depth, out, error);
    }
    if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
        out = PlistValue::scalar(PlistValue::Type::Boolean, name);
        return true;
    }
    for (const ScalarTag& tag : kScalarTags) {
        if (std::strcmp(name, tag.element) == 0) {
            out = PlistValue::scalar(tag.type, node.child_value());
            return true;
        }
    }
    error = std::string("unknown element <") + name + ">";
    return false;
}

bool equalsIgnoringCase(const std::string& a, const char* b) {
    const std::size_t n = std::strlen(b);
    if (a.size() != n) {
        return false;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

PlistValue PlistValue::scalar(Type type, std::string text) {
    PlistValue v;
    v.type_ = type;
    v.text_ = std::move(text);
    return v;
}

PlistValue PlistValue::array(Items items) {
    PlistValue v;
    v.type_ = Type::Array;
    v.items_ = std::move(items);
    return v;
}

PlistValue PlistValue::dictionary(Entries entries) {
    PlistValue v;
    v.type_ = Type::Dictionary;
    v.entries_.reserve(entries.size());
    // Where each key already sits, so a list of many keys reads in linear time; a repeated key
    // keeps its first place and takes the last value.
    std::unordered_map<std::string_view, std::size_t> placeOf;
    placeOf.reserve(entries.size());
    for (auto& entry : entries) {
        const auto known = placeOf.find(entry.first);
        if (known != placeOf.end()) {
            v.entries_[known->second].second = std::move(entry.second);
            continue;
        }
        v.entries_.push_back(std::move(entry));
        // A view of the key where it now lives: the list is reserved, so it does not move.
        placeOf.emplace(v.entries_.back().first, v.entries_.size() - 1);
    }
    return v;
}

bool PlistValue::isScalar() const {
    return type_ == Type::String || type_ == Type::Integer || type_ == Type::Real || type_ == Type::Boolean;
}

int PlistValue::asInt() const {
    if (type_ == Type::Boolean) {
        return text_ == "true" ? 1 : 0;
    }
    // Not atoi: a number beyond int would be undefined there. A file's count or place past int's
    // range is taken as its nearest end, as a whole-number reading of any number text is.
    const long long read = std::strtoll(text_.c_str(), nullptr, 10);
    return static_cast<int>(
        std::clamp<long long>(read, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

float PlistValue::asFloat() const {
    return static_cast<float>(asDouble());
}

double PlistValue::asDouble() const {
    if (type_ == Type::Boolean) {
        return text_ == "true" ? 1.0 : 0.0;
    }
    return std::atof(text_.c_str());
}

bool PlistValue::asBool() const {
    if (type_ == Type::Boolean) {
        return text_ == "true";
    }
    return equalsIgnoringCase(text_, "true") || equalsIgnoringCase(text_, "yes") || asDouble() != 0.0;
}

std::size_t PlistValue::size() const {
    if (type_ == Type::Array) {
        return items_.size();
    }
    if (type_ == Type::Dictionary) {
        return entries_.size();
    }
    return 0;
}

const PlistValue& PlistValue::at(std::size_t index) const {
    return index < items_.size() ? items_[index] : nullValue();
}

const PlistValue* PlistValue::find(const std::string& key) const {
    for (const auto& [name, value] : entries_) {
        if (name == key) {
            return &value;
        }
    }
    return nullptr;
}

const PlistValue& PlistValue::operator[](const std::string& key) const {
    const PlistValue* value = find(key);
    return value != nullptr ? *value : nullValue();
}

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
        pugi::xml_node root = doc.document_element();
        if (std::strcmp(root.name(), "plist") == 0) {
            root = root.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; });
        }
        if (!root) {
            reason = "no value in the list";
        } else {
            convert(root, 0, result, reason);
        }
    }
    if (!reason.empty()) {
        if (error != nullptr) {
            *error = reason;
        }
        return {};
    }
    return result;
}

PlistValue readPlist(const FileUtils& files, Log& log, const std::string& name) {
    const FileRead read = files.read(name);
    if (!read.data) {
        log.line("plist: cannot read " + name + ": " +
                 (files.exists(name) ? "it " + read.problem : std::string("file not found")));
        return {};
    }
    std::string error;
    PlistValue value = parsePlist(*read.data, &error);
    if (!error.empty()) {
        log.line("plist: cannot read " + name + ": " + error);
        return {};
    }
    return value;
}

}  // namespace engine
