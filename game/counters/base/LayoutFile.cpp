/*
 * Turns a property list file into named lists of points and one list of pictures, then answers
 * lookups by name and index. read walks the root dictionary, and EntryNumbers takes each entry's
 * numbers through wholeNumber and remembers whether one failed. A bad point keeps its place and is
 * marked broken, so the indexes of its list still match the file; a bad picture is left out.
 * Lookups on a missing list give an empty result or the caller's fallback.
 */
#include "game/counters/base/LayoutFile.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/engine/Engine.h"
#include "engine/resources/Plist.h"
#include "engine/resources/PlistCache.h"

namespace pantrio {
namespace {

// The whole text of a scalar as a number (a sign, digits, a fraction), cut to a whole number;
// nothing for a text that is not one, a boolean, a list, or a number past the range of an int.
std::optional<int> wholeNumber(const engine::PlistValue& value) {
    if (!value.isScalar() || value.type() == engine::PlistValue::Type::Boolean) {
        return std::nullopt;
    }
    std::string_view text = value.text();
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    double number = 0;
    // The limits are one past the int range on either side because the cast cuts towards zero:
    // 2147483647.9 still becomes 2147483647, while 2147483648 is refused. Converting a number
    // outside these limits would be undefined behaviour.
    if (text.empty() || engine::readDouble(text, number) != std::errc() || !std::isfinite(number) ||
        number <= static_cast<double>(std::numeric_limits<int>::min()) - 1 ||
        number >= static_cast<double>(std::numeric_limits<int>::max()) + 1) {
        return std::nullopt;
    }
    // Cuts rather than rounds: 12.7 becomes 12 and -12.7 becomes -12.
    return static_cast<int>(number);
}

// Reads the numbers of one entry of a list; the first that is not one is logged, once for the entry.
class EntryNumbers {
public:
    // Keeps references, not copies, so the file name, list name and entry must outlive this
    // object; read makes a new one for each entry.
    EntryNumbers(const std::string& file, const std::string& list, std::size_t index,
                 const engine::PlistValue& entry)
        : file_(file), list_(list), index_(index), entry_(entry) {}

    int operator()(const char* key) {
        const engine::PlistValue& value = entry_[key];
        const std::optional<int> number = wholeNumber(value);
        if (number) {
            return *number;
        }
        if (ok_) {
            engine::log(
                file_ + ": \"" + list_ + "\" entry " + std::to_string(index_) + ": \"" + key + "\" " +
                (value.isNull() ? std::string("is missing") : "is not a number (\"" + value.text() + "\")"));
        }
        // Stays false for the rest of the entry. The 0 returned is only a filler, so callers check
        // ok() after reading all the numbers they need.
        ok_ = false;
        return 0;
    }
    [[nodiscard]] bool ok() const { return ok_; }

private:
    const std::string& file_;
    const std::string& list_;
    std::size_t index_;
    const engine::PlistValue& entry_;
    bool ok_ = true;
};

}  // namespace

LayoutFile LayoutFile::read(const std::string& file) {
    LayoutFile layout;
    layout.file_ = file;
    engine::Engine& engine = *engine::Engine::current();
    const engine::PlistValue& root = engine.plists().read(file);
    if (root.isNull()) {
        return layout;  // the reader has said why
    }
    if (!root.isDictionary()) {
        engine::log(file + ": not a dictionary, so no layout");
        return layout;
    }
    // Set for any dictionary, even one without a usable list; broken entries do not clear it.
    layout.loaded_ = true;
    for (const auto& [key, value] : root.entries()) {
        // A key whose value is not an array is passed over without a log line, and has() then
        // answers false for it.
        if (!value.isArray()) {
            continue;
        }
        if (key == kPictures) {
            // Records that the list exists, even if it is empty or none of its entries can be
            // used.
            layout.hasPictures_ = true;
            for (std::size_t i = 0; i < value.size(); ++i) {
                const engine::PlistValue& entry = value.at(i);
                EntryNumbers number(file, key, i, entry);
                Picture picture;
                picture.tag = number("tag");
                // Braces evaluate from left to right, so img_x is read, and if need be logged,
                // before img_y.
                picture.position = {static_cast<float>(number("img_x")), static_cast<float>(number("img_y"))};
                picture.z = number("zOrder");
                picture.frame = entry["img"].text();
                // Only the four numbers decide; the frame name is not checked here. After a
                // dropped entry, later pictures have a lower index than in the file.
                if (number.ok()) {
                    layout.pictures_.push_back(std::move(picture));
                }
            }
            continue;
        }
        List list{key, {}, {}};
        list.points.reserve(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) {
            EntryNumbers number(file, key, i, value.at(i));
            const int x = number("xx");
            const int y = number("yy");
            // One bad number voids the pair: xx = 120 with yy missing is stored as (0, 0) and
            // marked broken, not as (120, 0).
            list.points.emplace_back(number.ok() ? static_cast<float>(x) : 0,
                                     number.ok() ? static_cast<float>(y) : 0);
            // Pushed once for each point, so broken and points stay the same length and share
            // their indexes.
            list.broken.push_back(!number.ok());
        }
        layout.lists_.push_back(std::move(list));
    }
    return layout;
}

const LayoutFile::List* LayoutFile::find(std::string_view list) const {
    for (const List& l : lists_) {
        if (l.name == list) {
            return &l;
        }
    }
    return nullptr;
}

bool LayoutFile::has(std::string_view list) const {
    // Pictures are kept apart from lists_, so find never sees them and their presence needs a flag
    // of its own.
    return list == kPictures ? hasPictures_ : find(list) != nullptr;
}

const std::vector<engine::Point>& LayoutFile::points(std::string_view list) const {
    // Static, so the returned reference stays valid when no list was found.
    static const std::vector<engine::Point> kNone;
    const List* found = find(list);
    return found != nullptr ? found->points : kNone;
}

engine::Point LayoutFile::point(std::string_view list, int index) const {
    return point(list, index, {});
}

engine::Point LayoutFile::point(std::string_view list, int index, engine::Point fallback) const {
    const List* found = find(list);
    // The range is tested before broken is indexed; a negative or too large index gives the
    // fallback, as a broken point does.
    if (found == nullptr || index < 0 || index >= static_cast<int>(found->points.size()) ||
        found->broken[static_cast<std::size_t>(index)]) {
        return fallback;
    }
    return found->points[static_cast<std::size_t>(index)];
}

std::string LayoutFile::shortfall(std::string_view list, int needed) const {
    // Broken points count too: five entries with one broken satisfy a need of five, and point()
    // then gives the fallback for that one.
    const std::size_t has = points(list).size();
    if (static_cast<int>(has) >= needed) {
        return {};
    }
    return file_ + ": \"" + std::string(list) + "\" has " + std::to_string(has) + " entries, " +
           std::to_string(needed) + " needed";
}

bool LayoutFile::logShortfall(std::string_view list, int needed) const {
    const std::string line = shortfall(list, needed);
    if (!line.empty()) {
        engine::log(line);
    }
    // True means there are enough entries and nothing was logged.
    return line.empty();
}

}  // namespace pantrio
