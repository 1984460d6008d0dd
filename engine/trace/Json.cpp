#include "engine/trace/Json.h"

#include <rapidjson/writer.h>

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/NumberText.h"

namespace engine {

namespace {

// rapidjson's output stream over the caller's string.
struct StringOut {
    using Ch = char;
    std::string& out;
    void Put(char c) { out.push_back(c); }
    void Flush() {}
};

// The writer's stack of open objects and arrays starts in room on the caller's stack, so that a
// line allocates nothing but its text; a deeper nesting (a node dump) goes on to the heap.
using StackRoom = rapidjson::MemoryPoolAllocator<>;
using Writer = rapidjson::Writer<StringOut, rapidjson::UTF8<>, rapidjson::UTF8<>, StackRoom>;
constexpr std::size_t kStackRoom = 1024;

// The length of the well-formed UTF-8 sequence at the start of `s`, or 0 when it is not one
// (a stray continuation byte, a cut-off sequence, an overlong form, a surrogate, beyond U+10FFFF).
std::size_t sequenceLength(std::string_view s) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (s.size() < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

// A trace line must stay valid UTF-8 whatever text the game hands it (a host answer, a downloaded
// file, a script line): each byte that starts no well-formed sequence becomes U+FFFD.
void writeString(Writer& writer, const std::string& s) {
    // Almost every text is clean: it is written as it stands, with no copy made.
    std::string_view rest(s);
    while (!rest.empty()) {
        const std::size_t length = sequenceLength(rest);
        if (length == 0) {
            break;
        }
        rest.remove_prefix(length);
    }
    if (rest.empty()) {
        writer.String(s.data(), static_cast<rapidjson::SizeType>(s.size()));
        return;
    }
    std::string cleaned(s.data(), s.size() - rest.size());
    while (!rest.empty()) {
        const std::size_t length = sequenceLength(rest);
        if (length == 0) {
            cleaned += "\xEF\xBF\xBD";
            rest.remove_prefix(1);
        } else {
            cleaned.append(rest.substr(0, length));
            rest.remove_prefix(length);
        }
    }
    writer.String(cleaned.data(), static_cast<rapidjson::SizeType>(cleaned.size()));
}

// Numbers in their shortest exact form (std::to_chars's), as the traces have always been written.
void writeNumber(Writer& writer, double v) {
    if (!std::isfinite(v)) {
        writer.Null();
        return;
    }
    if (v == 0) {
        writer.RawValue("0", 1, rapidjson::kNumberType);  // also for -0, which would only be noise in a trace
        return;
    }
    const std::string text = shortestText(v);
    writer.RawValue(text.data(), text.size(), rapidjson::kNumberType);
}

}  // namespace

// Walks a value into the writer (a friend of Json, so that the header shows no writer).
struct JsonWriting {
    static void write(Writer& w, const Json& value) {
        struct Visitor {
            Writer& w;
            void operator()(std::monostate) const { w.Null(); }
            void operator()(bool v) const { w.Bool(v); }
            void operator()(std::int64_t v) const { w.Int64(v); }
            void operator()(double v) const { writeNumber(w, v); }
            void operator()(const std::string& v) const { writeString(w, v); }
            void operator()(const Json::Array& v) const {
                w.StartArray();
                for (const Json& item : v) {
                    write(w, item);
                }
                w.EndArray();
            }
            void operator()(const Json::Object& v) const {
                w.StartObject();
                for (const auto& [key, item] : v) {
                    writeString(w, key);
                    write(w, item);
                }
                w.EndObject();
            }
        };
        std::visit(Visitor{w}, value.value_);
    }
};

Json& Json::set(std::string key, Json value) {
    if (isNull()) {
        value_ = Object{};
    }
    std::get<Object>(value_).emplace_back(std::move(key), std::move(value));
    return *this;
}

Json& Json::push(Json value) {
    if (isNull()) {
        value_ = Array{};
    }
    std::get<Array>(value_).push_back(std::move(value));
    return *this;
}

std::string Json::dump() const {
    std::string out;
    dumpTo(out);
    return out;
}

void Json::dumpTo(std::string& out) const {
    StringOut stream{out};
    alignas(std::max_align_t) char room[kStackRoom];
    StackRoom stack(room, sizeof room);
    Writer writer(stream, &stack);
    JsonWriting::write(writer, *this);
}

void Json::dumpObjectTo(std::initializer_list<const Object*> parts, std::string& out) {
    StringOut stream{out};
    alignas(std::max_align_t) char room[kStackRoom];
    StackRoom stack(room, sizeof room);
    Writer writer(stream, &stack);
    writer.StartObject();
    for (const Object* members : parts) {
        for (const auto& [key, item] : *members) {
            writeString(writer, key);
            JsonWriting::write(writer, item);
        }
    }
    writer.EndObject();
}

void Json::setText(std::string_view text) {
    if (auto* held = std::get_if<std::string>(&value_)) {
        held->assign(text);
    } else {
        value_ = std::string(text);
    }
}

}  // namespace engine
