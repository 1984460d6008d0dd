#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class FileUtils;
class Log;

// A value read from an XML property list. Scalars keep their text exactly as the file wrote it, so
// the game reads numbers as texts or as numbers as it pleases; dates and data are read as texts.
//
//   PlistValue list = readPlist(files, log, "s97InfoList.plist");
//   for (std::size_t i = 0; i < list.size(); ++i) {
//       const PlistValue& item = list.at(i);
//       std::string word = item["word"].text();
//       int price = item["price"].asInt();
//   }
//
// Looking up what is not there (a missing key, an index past the end, a key of an array) gives a
// null value rather than failing, so chains of look-ups are safe.
class PlistValue {
public:
    enum class Type { Null, String, Integer, Real, Boolean, Array, Dictionary };
    using Entries = std::vector<std::pair<std::string, PlistValue>>;
    using Items = std::vector<PlistValue>;

    PlistValue() = default;  // null
    static PlistValue scalar(Type type, std::string text);
    static PlistValue string(std::string text) { return scalar(Type::String, std::move(text)); }
    static PlistValue array(Items items);
    // Keys in the given order; a repeated key keeps its first place and its last value.
    static PlistValue dictionary(Entries entries);

    [[nodiscard]] Type type() const { return type_; }
    [[nodiscard]] bool isNull() const { return type_ == Type::Null; }
    [[nodiscard]] bool isArray() const { return type_ == Type::Array; }
    [[nodiscard]] bool isDictionary() const { return type_ == Type::Dictionary; }
    [[nodiscard]] bool isScalar() const;

    // The text of a scalar ("" for null, arrays and dictionaries).
    [[nodiscard]] const std::string& text() const { return text_; }
    // The whole number (at most int's range, its nearest end beyond) or atof of the text; a boolean
    // reads as 1 or 0.
    [[nodiscard]] int asInt() const;
    [[nodiscard]] float asFloat() const;
    [[nodiscard]] double asDouble() const;
    // A boolean's value; a text is true when it reads "true" or "yes" (any case) or a non-zero number.
    [[nodiscard]] bool asBool() const;

    // Arrays: their items; dictionaries: their number of entries.
    [[nodiscard]] std::size_t size() const;
    [[nodiscard]] const PlistValue& at(std::size_t index) const;
    [[nodiscard]] const Items& items() const { return items_; }

    [[nodiscard]] const PlistValue* find(std::string_view key) const;
    [[nodiscard]] const PlistValue& operator[](std::string_view key) const;
    [[nodiscard]] const Entries& entries() const { return entries_; }

private:
    Type type_ = Type::Null;
    std::string text_;
    Items items_;
    Entries entries_;
};

// Parses the text of an XML property list. On failure returns null and, when `error` is given,
// a one-line reason.
PlistValue parsePlist(std::string_view xml, std::string* error = nullptr);

// Reads and parses a property-list file (looked up through `files`). A missing or damaged file
// writes one log line naming the file and the reason, and gives a null value.
PlistValue readPlist(const FileUtils& files, Log& log, const std::string& name);

}  // namespace engine
