#pragma once

#include <rapidjson/document.h>

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

namespace pantrio::test {

// One trace line, parsed. Copies share the parsed document.
//
//   Event e(R"({"t":0.5,"ev":"effect","file":"pubclick.mp3"})");
//   e.ev();             // "effect"
//   e.str("file");      // "pubclick.mp3"
class Event {
public:
    explicit Event(std::string line);

    [[nodiscard]] const std::string& line() const { return *line_; }
    // False when the line is not a JSON object (then every field reads as missing).
    [[nodiscard]] bool valid() const;
    [[nodiscard]] double t() const { return number("t"); }
    [[nodiscard]] std::string ev() const { return str("ev"); }

    [[nodiscard]] bool has(const char* key) const;
    // A field; a null value when it is missing.
    [[nodiscard]] const rapidjson::Value& operator[](const char* key) const;
    // Typed reads; a missing field or one of another type reads as "", 0 or false.
    [[nodiscard]] std::string str(const char* key) const;
    [[nodiscard]] double number(const char* key) const;
    [[nodiscard]] long long integer(const char* key) const;
    [[nodiscard]] bool boolean(const char* key) const;

    [[nodiscard]] const rapidjson::Document& json() const { return *doc_; }
    // The document, shared, for views into it that must outlive this copy.
    [[nodiscard]] std::shared_ptr<const rapidjson::Document> sharedJson() const { return doc_; }

private:
    std::shared_ptr<const std::string> line_;
    std::shared_ptr<const rapidjson::Document> doc_;
};

// Gtest prints an event as its line.
std::ostream& operator<<(std::ostream& out, const Event& event);

// The number of a JSON value as a double (0 when it is not a number).
[[nodiscard]] double asNumber(const rapidjson::Value& value);

}  // namespace pantrio::test
