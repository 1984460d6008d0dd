#include "engine/resources/Plist.h"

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

// Up to this many keys a dictionary checks for a repeated key by comparing them pairwise.
constexpr std::size_t kFewKeys = 64;

// One shared null that lives as long as the program, so at and operator[] can return a reference
// even when there is nothing to refer to.
const PlistValue& nullValue() {
    static const PlistValue value;
    return value;
}

// Only `a` is lowered, so `b` must be given in lower case.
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
    // Most dictionaries are a few keys (a frame, a particle's settings): comparing each key with
    // those before it is cheaper than a map, and with no key repeated the list is taken as it is.
    if (entries.size() <= kFewKeys) {
        bool repeated = false;
        for (std::size_t i = 1; i < entries.size() && !repeated; ++i) {
            for (std::size_t j = 0; j < i && !repeated; ++j) {
                repeated = entries[i].first == entries[j].first;
            }
        }
        if (!repeated) {
            v.entries_ = std::move(entries);
            return v;
        }
    }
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
    // The number test goes through asDouble, so "0.5" is true although asInt gives 0 for it; "no",
    // "0" and an empty text are false.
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

// Only arrays fill items_, so on a dictionary every index gives null even though size counts its
// entries; walk those with entries().
const PlistValue& PlistValue::at(std::size_t index) const {
    return index < items_.size() ? items_[index] : nullValue();
}

const PlistValue* PlistValue::find(std::string_view key) const {
    for (const auto& [name, value] : entries_) {
        if (name == key) {
            return &value;
        }
    }
    return nullptr;
}

const PlistValue& PlistValue::operator[](std::string_view key) const {
    const PlistValue* value = find(key);
    return value != nullptr ? *value : nullValue();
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
