#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// A small JSON value for the trace and the node dump. Objects keep their keys in insertion order so
// that a trace line always reads the same way.
class Json {
public:
    using Array = std::vector<Json>;
    using Object = std::vector<std::pair<std::string, Json>>;

    Json() = default;  // null
    Json(std::nullptr_t) {}
    Json(bool v) : value_(v) {}
    Json(int v) : value_(static_cast<std::int64_t>(v)) {}
    Json(unsigned v) : value_(static_cast<std::int64_t>(v)) {}
    Json(long v) : value_(static_cast<std::int64_t>(v)) {}
    Json(long long v) : value_(static_cast<std::int64_t>(v)) {}
    Json(double v) : value_(v) {}
    Json(float v) : value_(static_cast<double>(v)) {}
    Json(const char* v) : value_(std::string(v)) {}
    Json(std::string v) : value_(std::move(v)) {}
    Json(std::string_view v) : value_(std::string(v)) {}
    Json(Array v) : value_(std::move(v)) {}
    Json(Object v) : value_(std::move(v)) {}

    static Json array(Array items = {}) { return Json(std::move(items)); }
    static Json object(Object members = {}) { return Json(std::move(members)); }

    // Adds a member to an object (turning a null into an empty object first).
    Json& set(std::string key, Json value);
    // Appends to an array (turning a null into an empty array first).
    Json& push(Json value);

    [[nodiscard]] bool isNull() const { return std::holds_alternative<std::monostate>(value_); }
    [[nodiscard]] const Object* asObject() const { return std::get_if<Object>(&value_); }
    [[nodiscard]] const Array* asArray() const { return std::get_if<Array>(&value_); }
    [[nodiscard]] const std::string* asString() const { return std::get_if<std::string>(&value_); }

    // Compact text, one line, valid UTF-8 (bytes that are not become U+FFFD), control characters
    // escaped. Numbers are written in their shortest exact form; non-finite numbers (never
    // meaningful in a trace) are written as null to keep the line valid JSON.
    [[nodiscard]] std::string dump() const;
    void dumpTo(std::string& out) const;
    // Appends one object made of the members of all `parts`, in order, to `out`, as a Json of
    // them joined would dump itself, without copying or taking them.
    static void dumpObjectTo(std::initializer_list<const Object*> parts, std::string& out);
    // Makes this the string `text`, in the room of the string it holds (if it holds one): a field
    // kept and filled again for each event allocates nothing for a text it has had room for.
    void setText(std::string_view text);

private:
    friend struct JsonWriting;
    std::variant<std::monostate, bool, std::int64_t, double, std::string, Array, Object> value_;
};

}  // namespace engine
