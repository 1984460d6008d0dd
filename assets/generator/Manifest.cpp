/*
 * Turns the generator's JSON scene files into one Manifest of atlases, loose pictures, sounds,
 * particles, data files and sequences, with problems collected as texts in its error list. A
 * single Loader reads the sources one after another, checking keys, types, names and ranges, and
 * parks the pictures in lists of its own. Only when the last source has been read does it put
 * symbols on the pictures, fill those that copy another one, and move the lists into the manifest,
 * so a copy or a symbol row may refer to a picture of a later file. The check for names made twice
 * comes last, because it looks at the finished lists. Small parsers for colours, code points,
 * notes and numbered names serve the readers and return an empty result for bad input.
 */
#include "Manifest.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

namespace assetgen {

namespace {

using Json = rapidjson::Value;

// One JSON object seen through the defaults of its group: a key is taken from the entry first.
class Entry {
public:
    // Keeps a reference and a pointer into the parsed document, nothing of its own: an Entry is
    // good only while that document lives, which here means inside one loadScene call.
    Entry(const Json& own, const Json* defaults) : own_(own), defaults_(defaults) {}

    // Looks a key up by presence, not by type: an own value of the wrong type still hides the
    // default, and the caller then reports it. Values are not merged, so an entry's own "size"
    // replaces the whole default pair.
    [[nodiscard]] const Json* get(const char* key) const {
        if (own_.HasMember(key)) {
            return &own_[key];
        }
        if (defaults_ != nullptr && defaults_->HasMember(key)) {
            return &(*defaults_)[key];
        }
        return nullptr;
    }
    [[nodiscard]] const Json& own() const { return own_; }
    [[nodiscard]] const Json* defaults() const { return defaults_; }

private:
    const Json& own_;
    // Null for things that have no group: loose pictures, guides, glyphs, sounds, particles, data
    // files and symbol rows.
    const Json* defaults_;
};

// Working state that spans all sources. The order of calls is loadScene for each source, then
// finish once, then checkUnique; finish moves the collected lists away, so nothing can be loaded
// after it.
class Loader {
public:
    // Writes straight into the caller's manifest, which must outlive the loader.
    explicit Loader(Manifest& out) : out_(out) {}

    // The file name serves only as the start of error messages; the JSON itself comes in as text.
    void loadScene(const std::string& file, const std::string& text);
    // Fills the copies, then moves the pictures into the manifest.
    void finish();
    // Reads the manifest's own lists, which for atlases and pictures stay empty until finish has
    // run.
    void checkUnique();

private:
    // Errors are collected, not thrown, so that one run can report many of them. Each starts with
    // the current place, such as "scene.json / atlas / frame.png: ".
    void error(const std::string& what) { out_.errors.push_back(where_ + ": " + what); }
    bool checkKeys(const Json& object, const std::set<std::string>& allowed, const std::string& what);
    bool readPictures(const Json& list, const Json* defaults, const std::string& atlas,
                      std::vector<PictureEntry>& into);
    bool readPicture(const Entry& e, const std::string& name, PictureEntry& p);
    void readSound(const Json& s);
    void readParticle(const Json& p);
    void readData(const Json& d);
    void readSymbol(const Json& row);
    bool readGlyph(const Entry& e, Glyph& g);
    // Gives the pictures their rows of the symbol table, before copies take their drawing.
    void applySymbols();

    std::string getString(const Entry& e, const char* key, const std::string& fallback);
    double getNumber(const Entry& e, const char* key, double fallback);
    bool getColor(const Entry& e, const char* key, Rgba& color);

    // A row of the symbol table: what to draw for the picture of this name, or for every frame of
    // this sequence.
    struct SymbolRow {
        // The place is stored with the row because applySymbols reports problems after where_ has
        // moved on to other entries.
        std::string name, sequence, where;
        std::vector<Glyph> glyphs;
        bool onShape = false;
        std::string label;
        // Set by applySymbols on the row that wins for a picture; a row still false at the end is
        // reported as matching nothing.
        bool used = false;
    };

    struct PendingCopy {
        std::string source;  // name of the definition to copy
        std::string where;
        // Indices and not a pointer, because the inner list still grows while it is read, and
        // growth moves its pictures.
        std::size_t list, item;  // the copy's place in frameLists_
    };

    Manifest& out_;
    // Place in the sources for messages. Readers append " / name" to it and put the saved text
    // back when they return, early returns included; a missed restore would mislabel the errors
    // that follow.
    std::string where_;
    // Scene of the file being read, stamped on the entries made from it.
    std::string scene_;
    std::vector<PendingCopy> copies_;
    // Rows of all sources together, so a row may stand in another file than its picture.
    std::vector<SymbolRow> symbols_;
    // Pending copies point into these; they are moved into the manifest at the end.
    std::vector<std::unique_ptr<std::vector<PictureEntry>>> frameLists_;
    // The pointers stay valid while frameLists_ grows, since that vector moves only the
    // unique_ptrs and not the lists they own.
    std::vector<std::pair<AtlasEntry, std::vector<PictureEntry>*>> atlases_;
    // Scene name beside the list of that scene's loose picture files.
    std::vector<std::pair<std::string, std::vector<PictureEntry>*>> fileLists_;
};

// Keys for a picture and also for an atlas's "defaults". A key outside the set is an error, so a
// misspelt one is reported and not silently ignored; "comment" is accepted but not read.
const std::set<std::string> kPictureKeys = {
    "name",          "sequence", "from",  "to",         "same",   "same_as",     "kind",     "shape",
    "size",          "color",    "label", "sublabel",   "facing", "label_place", "label_at", "guides",
    "guide_stretch", "hoop",     "badge", "label_size", "labels", "colors",      "comment",  "role"};
// There is also a kind "symbol", but applySymbols sets it itself; a scene file that writes it gets
// an error.
const std::set<std::string> kKinds = {"shape", "background", "overlay", "digits"};
const std::set<std::string> kShapes = {"box", "round", "star", "burst", "ring", "cross", "net"};
// Contains all the glyph keys as well, because a row may describe its main glyph directly beside
// its name.
const std::set<std::string> kSymbolKeys = {"name", "sequence", "comment", "symbol", "drawn",  "flip", "tint",
                                           "at",   "size",     "on",      "label",  "glyphs", "turn"};
const std::set<std::string> kGlyphKeys = {"symbol", "drawn", "flip", "turn", "tint", "at", "size", "comment"};
// What becomes of the picture's label once a symbol is drawn; readSymbol picks the default by
// whether the symbol sits on a shape.
const std::set<std::string> kGlyphLabels = {"none", "small", "keep"};
// Shared by tone segments and music.
const std::set<std::string> kWaves = {"sine", "square", "triangle", "sawtooth", "pluck"};

// Compares case exactly, which is why readSound lists ".wav" and ".WAV" separately. The length
// test comes first, as the subtraction would wrap around for a text shorter than the tail.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Names become paths under the pack folder: keep them inside it.
bool isSafeRelativePath(const std::string& name) {
    // A backslash is refused because the split below knows only '/', while Windows takes both as
    // separators. A zero character would end the path early in C calls.
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos ||
        name.find('\0') != std::string::npos) {
        return false;
    }
    std::stringstream parts(name);
    std::string part;
    // Going part by part catches "a//b" (an empty part) and "a/../b", yet still allows dots inside
    // a name such as "a..b".
    while (std::getline(parts, part, '/')) {
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
    }
    // For "a/" getline yields just "a" and no empty last part, so a trailing slash has to be
    // tested here.
    return name.back() != '/';
}

// Reads "#rrggbb" or "#rrggbbaa"; "#ff8000" becomes 255, 128, 0 with alpha 255. On failure the
// colour passed in is left as it was, so a caller's default survives.
bool parseHexColor(const std::string& text, Rgba& c) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
        return false;
    }
    // The alpha of 255 stays in place when the text has only three pairs.
    unsigned v[4] = {0, 0, 0, 255};
    // A text of 7 characters gives i = 0, 1, 2 and one of 9 also i = 3, so v is never overrun.
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const std::string byte = text.substr(1 + i * 2, 2);
        char* end = nullptr;
        v[i] = static_cast<unsigned>(std::strtoul(byte.c_str(), &end, 16));
        // strtoul stops at the first character that is no hex digit: "1g" ends after one character
        // instead of two and is refused.
        if (end != byte.c_str() + 2) {
            return false;
        }
    }
    c = Rgba{static_cast<std::uint8_t>(v[0]), static_cast<std::uint8_t>(v[1]),
             static_cast<std::uint8_t>(v[2]), static_cast<std::uint8_t>(v[3])};
    return true;
}

// Converts a JSON value and everything below it by recursion. Objects keep the order of their
// members. A JSON null matches no branch and gives a node with its initial type and no text.
PlistNode toPlist(const Json& v) {
    PlistNode n;
    if (v.IsString()) {
        n.type = PlistNode::Type::String;
        n.text = v.GetString();
    } else if (v.IsBool()) {
        n.type = PlistNode::Type::Boolean;
        n.text = v.GetBool() ? "true" : "false";
    } else if (v.IsInt64()) {
        // Whole numbers must be tested before IsNumber, which is true for them too: 3 becomes an
        // integer, 3.0 a real.
        n.type = PlistNode::Type::Integer;
        n.text = std::to_string(v.GetInt64());
    } else if (v.IsNumber()) {
        n.type = PlistNode::Type::Real;
        char buf[64];
        // "%g" writes six significant digits, so 0.1234567 is stored as 0.123457, and 3.0 as plain
        // "3".
        std::snprintf(buf, sizeof buf, "%g", v.GetDouble());
        n.text = buf;
    } else if (v.IsArray()) {
        n.type = PlistNode::Type::Array;
        for (const auto& item : v.GetArray()) {
            n.items.push_back(toPlist(item));
        }
    } else if (v.IsObject()) {
        n.type = PlistNode::Type::Dictionary;
        for (const auto& m : v.GetObject()) {
            n.entries.emplace_back(m.name.GetString(), toPlist(m.value));
        }
    }
    return n;
}

}  // namespace

// Searches in order and returns the first match, or null if there is none. The pointer leads into
// this node's own entries, so it ends with them.
const PlistNode* PlistNode::find(const std::string& key) const {
    for (const auto& [k, v] : entries) {
        if (k == key) {
            return &v;
        }
    }
    return nullptr;
}

// Puts the number into a format with a single "%d", "%3d" or "%03d": "duck_%02d.png" with 7 gives
// "duck_07.png". An empty result means a bad format, and readPictures relies on that to refuse a
// sequence. "%%" is not understood and counts as bad.
std::string formatNumbered(const std::string& format, int number) {
    std::string out;
    int conversions = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out += format[i];
            continue;
        }
        std::size_t j = i + 1;
        int width = 0;
        bool zero = false;
        // The first zero is the padding flag, not part of the width: "%02d" sets zero and then
        // reads a width of 2.
        if (j < format.size() && format[j] == '0') {
            zero = true;
            ++j;
        }
        while (j < format.size() && format[j] >= '0' && format[j] <= '9') {
            width = width * 10 + (format[j] - '0');
            ++j;
        }
        if (j >= format.size() || format[j] != 'd') {
            return "";
        }
        std::string digits = std::to_string(number);
        while (static_cast<int>(digits.size()) < width) {
            digits.insert(digits.begin(), zero ? '0' : ' ');
        }
        out += digits;
        ++conversions;
        // Leaves i on the 'd'; the loop's own step then moves past it.
        i = j;
    }
    // With no conversion all frames of a sequence would get the same name, and with two the number
    // would appear twice.
    return conversions == 1 ? out : "";
}

// Turns hex code points separated by blanks into one UTF-8 text, so a symbol may be made of
// several. "1F955" takes the four-byte branch and gives the bytes F0 9F A5 95. One bad word makes
// the whole result empty.
std::optional<std::string> utf8FromCodePoints(const std::string& hex) {
    std::stringstream words(hex);
    std::string word, out;
    while (words >> word) {
        // At most six hex digits: after this test stoul can neither throw nor overflow.
        if (word.size() > 6 || word.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
            return std::nullopt;
        }
        const unsigned long cp = std::stoul(word, nullptr, 16);
        // Zero would end a C string, values above 10FFFF lie outside Unicode, and D800 to DFFF are
        // surrogate halves, which have no UTF-8 form.
        if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return std::nullopt;
        }
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            // Shifts bind tighter than '|', so this is the lead byte's mark combined with the top
            // bits; each following byte carries six more bits under the mark 0x80.
            out += static_cast<char>(0xC0 | cp >> 6);
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | cp >> 12);
            out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | cp >> 18);
            out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    // No words at all counts as failure too; readGlyph thereby notices a glyph without a symbol.
    if (out.empty()) {
        return std::nullopt;
    }
    return out;
}

// Reads a note such as "C4", "F#3" or "Bb2" and gives its pitch in hertz, tuned to A4 = 440. The
// letter must be a capital and the octave a single digit from 0 to 8.
std::optional<double> noteFrequency(const std::string& note) {
    // Semitones above C within one octave.
    static const std::map<char, int> kSteps = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                               {'G', 7}, {'A', 9}, {'B', 11}};
    if (note.size() < 2 || note.size() > 3 || !kSteps.contains(note[0])) {
        return std::nullopt;
    }
    int semitone = kSteps.at(note[0]);
    std::size_t i = 1;
    if (note[i] == '#' || note[i] == 'b') {
        // A sharp or flat may cross the octave: "Cb4" ends up one semitone below C4, which is B3.
        semitone += note[i] == '#' ? 1 : -1;
        ++i;
    }
    // Exactly one character must be left, the octave. For "C#" the length test fails first, before
    // the missing digit is looked at.
    if (i + 1 != note.size() || note[i] < '0' || note[i] > '8') {
        return std::nullopt;
    }
    // MIDI numbering, where C4 is 60. "A4" gives 12 * 5 + 9 = 69, thus exactly 440; "C4" gives 60,
    // about 261.6.
    const int midi = 12 * (note[i] - '0' + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Accepts one number or two joined by '-', such as "440" or "440-880.5". The first pass reads up
// to the '-', the second must reach the end of the text, so "1-2-3" is refused.
bool isFrequencyText(const std::string& text) {
    std::size_t i = 0;
    for (int part = 0; part < 2; ++part) {
        const std::size_t start = i;
        bool dot = false;
        while (i < text.size() && ((text[i] >= '0' && text[i] <= '9') || (text[i] == '.' && !dot))) {
            dot = dot || text[i] == '.';
            ++i;
        }
        // An empty part, as after the dash in "440-", or one that begins with a dot is refused.
        if (i == start || text[start] == '.') {
            return false;
        }
        if (i == text.size()) {
            return true;
        }
        if (part == 1 || text[i] != '-') {
            return false;
        }
        ++i;
    }
    return false;
}

// Reports all unknown keys of the object, not just the first, and returns false so that the caller
// can drop the entry. The value must already be known to be an object.
bool Loader::checkKeys(const Json& object, const std::set<std::string>& allowed, const std::string& what) {
    bool ok = true;
    for (const auto& m : object.GetObject()) {
        if (!allowed.contains(m.name.GetString())) {
            error(what + ": unknown key \"" + m.name.GetString() + "\"");
            ok = false;
        }
    }
    return ok;
}

// A missing key quietly gives the fallback; a value of the wrong type gives it too, but with an
// error. Either way reading goes on, so later mistakes in the same entry are reported in the same
// run.
std::string Loader::getString(const Entry& e, const char* key, const std::string& fallback) {
    const Json* v = e.get(key);
    if (v == nullptr) {
        return fallback;
    }
    if (!v->IsString()) {
        error(std::string("\"") + key + "\" must be a text");
        return fallback;
    }
    return v->GetString();
}

// Follows the same rule as getString. Callers that need a whole number cast the result, which cuts
// off the fraction: 2.7 becomes 2.
double Loader::getNumber(const Entry& e, const char* key, double fallback) {
    const Json* v = e.get(key);
    if (v == nullptr) {
        return fallback;
    }
    if (!v->IsNumber()) {
        error(std::string("\"") + key + "\" must be a number");
        return fallback;
    }
    return v->GetDouble();
}

// Returns false both for a missing colour and for a bad one, and only the bad one adds an error.
// The colour then keeps its former value, so callers can set a default first and ignore the
// result.
bool Loader::getColor(const Entry& e, const char* key, Rgba& color) {
    const Json* v = e.get(key);
    if (v == nullptr) {
        return false;
    }
    if (!v->IsString() || !parseHexColor(v->GetString(), color)) {
        error(std::string("\"") + key + "\" must be \"#rrggbb\" or \"#rrggbbaa\"");
        return false;
    }
    return true;
}

// Fills p from an entry for one name; for a sequence it runs once per frame with the same entry.
// Success means that no error was added meanwhile, so p may be half filled when it returns false,
// and readPictures then leaves it out.
bool Loader::readPicture(const Entry& e, const std::string& name, PictureEntry& p) {
    const std::string saved = where_;
    where_ += " / " + name;
    const std::size_t errorsBefore = out_.errors.size();
    p.name = name;
    p.kind = getString(e, "kind", "shape");
    if (!kKinds.contains(p.kind)) {
        error("unknown kind \"" + p.kind + "\"");
    }
    p.shape = getString(e, "shape", "box");
    if (!kShapes.contains(p.shape)) {
        error("unknown shape \"" + p.shape + "\"");
    }
    const Json* size = e.get("size");
    // The tests stand in this order because each needs the one before: the two items may be read
    // only once the array is known to have two.
    if (size == nullptr || !size->IsArray() || size->Size() != 2 || !(*size)[0].IsInt() ||
        !(*size)[1].IsInt()) {
        error("\"size\" must be [width, height] in whole points");
    } else {
        p.width = (*size)[0].GetInt();
        p.height = (*size)[1].GetInt();
        // A width above 0 matters beyond the drawing: applySymbols and finish take a width of 0 as
        // the mark of a copy that is not yet filled.
        if (p.width <= 0 || p.height <= 0 || p.width > 4096 || p.height > 4096) {
            error("size out of range 1..4096");
        }
    }
    getColor(e, "color", p.color);
    p.label = getString(e, "label", "");
    p.sublabel = getString(e, "sublabel", "");
    if (const auto* role = e.get("role"); role != nullptr) {
        if (!role->IsBool()) {
            error("role must be true or false");
        }
        p.labelIsRole = role->IsBool() && role->GetBool();
    }
    p.facing = getString(e, "facing", "");
    p.labelPlace = getString(e, "label_place", "center");
    if (!std::set<std::string>{"center", "head", "top", "bottom", "foot"}.contains(p.labelPlace)) {
        error("unknown label_place \"" + p.labelPlace + "\"");
    }
    p.labelSize = getNumber(e, "label_size", 0);
    if (const Json* at = e.get("label_at"); at != nullptr) {
        if (!at->IsArray() || at->Size() != 2 || !(*at)[0].IsNumber() || !(*at)[1].IsNumber()) {
            error("\"label_at\" must be [x, y]");
        } else {
            p.labelAt[0] = (*at)[0].GetDouble();
            p.labelAt[1] = (*at)[1].GetDouble();
        }
    }
    if (const Json* hoop = e.get("hoop"); hoop != nullptr) {
        if (!hoop->IsArray() || hoop->Size() != 4) {
            error("\"hoop\" must be [x, y, rx, ry]");
        } else {
            for (unsigned i = 0; i < 4; ++i) {
                p.hoop[i] = (*hoop)[i].IsNumber() ? (*hoop)[i].GetDouble() : 0;
            }
        }
    }
    // Guides may be given in a horizontally stretched measure. With 2, the rect [100, 40, 60, 20]
    // becomes x 50 and width 30, while y 40 and height 20 stay.
    const double stretch = getNumber(e, "guide_stretch", 1.0);
    if (const Json* guides = e.get("guides"); guides != nullptr) {
        if (!guides->IsArray()) {
            error("\"guides\" must be a list");
        } else {
            for (const auto& g : guides->GetArray()) {
                if (!g.IsObject() || !checkKeys(g, {"rect", "label", "color"}, "guide")) {
                    continue;
                }
                // A guide takes nothing from the atlas defaults: its "label" and "color" share key
                // names with the picture's but mean the guide's own.
                Entry ge(g, nullptr);
                Guide guide;
                const Json* r = ge.get("rect");
                if (r == nullptr || !r->IsArray() || r->Size() != 4) {
                    error("guide \"rect\" must be [x, y, w, h]");
                    continue;
                }
                guide.x = (*r)[0].GetDouble() / stretch;
                guide.y = (*r)[1].GetDouble();
                guide.w = (*r)[2].GetDouble() / stretch;
                guide.h = (*r)[3].GetDouble();
                guide.label = getString(ge, "label", "");
                guide.hasColor = getColor(ge, "color", guide.color);
                p.guides.push_back(guide);
            }
        }
    }
    where_ = saved;
    return out_.errors.size() == errorsBefore;
}

// Reads one list of pictures or frames; an empty atlas name means loose files. The list passed as
// "into" must already be the last one in frameLists_, because pending copies note that index.
bool Loader::readPictures(const Json& list, const Json* defaults, const std::string& atlas,
                          std::vector<PictureEntry>& into) {
    if (!list.IsArray()) {
        error("pictures must be a list");
        return false;
    }
    // Bad defaults stop the whole list, as every entry would be read through them.
    if (defaults != nullptr && (!defaults->IsObject() || !checkKeys(*defaults, kPictureKeys, "defaults"))) {
        return false;
    }
    for (const auto& item : list.GetArray()) {
        if (!item.IsObject() || !checkKeys(item, kPictureKeys, "picture")) {
            continue;
        }
        Entry e(item, defaults);
        // "same" copies the picture of the same name defined elsewhere, "same_as" one of another
        // name. Both only leave a note here, and finish does the copying.
        const bool same = e.get("same") != nullptr && e.get("same")->IsBool() && e.get("same")->GetBool();
        const std::string sameAs = getString(e, "same_as", "");
        std::vector<std::pair<std::string, int>> names;  // name, number (0: not a sequence)
        int from = 0;
        // Looks at the item alone and not at the defaults: a "sequence" there would turn the
        // single pictures of the group into sequences.
        if (item.HasMember("sequence")) {
            const std::string format = getString(e, "sequence", "");
            from = static_cast<int>(getNumber(e, "from", 1));
            // The fallback of 0 lies below the default start of 1, so a forgotten "to" is caught
            // by the range test.
            const int to = static_cast<int>(getNumber(e, "to", 0));
            // Trying the first number is enough to check the format, since whether it is valid
            // does not depend on the number.
            if (formatNumbered(format, from).empty() || to < from) {
                error("sequence \"" + format + "\" needs one %d and from <= to");
                continue;
            }
            for (int n = from; n <= to; ++n) {
                names.emplace_back(formatNumbered(format, n), n);
            }
            // Recorded for copied sequences too. The last field is the atlas name, or "file" for
            // pictures that are files of their own.
            out_.sequences.push_back(SequenceEntry{format, from, to, scene_, atlas.empty() ? "file" : atlas});
        } else {
            const std::string name = getString(e, "name", "");
            if (name.empty()) {
                error("a picture needs a \"name\" or a \"sequence\"");
                continue;
            }
            names.emplace_back(name, 0);
        }
        // On unless the JSON says false; anything that is not a boolean counts as on.
        const bool badge =
            e.get("badge") == nullptr || !e.get("badge")->IsBool() || e.get("badge")->GetBool();
        // A sequence may give each of its names its own label or colour, in order.
        std::vector<std::string> labels, colors;
        // Both lists are taken from the item alone and must match the number of names: frames 3 to
        // 5 need three texts.
        for (const auto& [key, values] : {std::pair{"labels", &labels}, std::pair{"colors", &colors}}) {
            const Json* given = item.HasMember(key) ? &item[key] : nullptr;
            if (given == nullptr) {
                continue;
            }
            if (!item.HasMember("sequence") || !given->IsArray() || given->Size() != names.size()) {
                error(std::string("\"") + key + "\" belongs to a sequence and has one text per name");
                continue;
            }
            for (const auto& v : given->GetArray()) {
                // An item that is not a text becomes an empty one, which keeps the list in step
                // with the names. An empty colour is then reported when it is parsed.
                values->push_back(v.IsString() ? v.GetString() : "");
            }
        }
        for (std::size_t index = 0; index < names.size(); ++index) {
            const auto& [name, number] = names[index];
            if (atlas.empty() ? !(endsWith(name, ".png") || endsWith(name, ".jpg"))
                              : !endsWith(name, ".png")) {
                error(name + ": a picture file ends in .png or .jpg, a frame in .png");
                continue;
            }
            // Only loose files have names that become paths; a frame's name is just a key inside
            // its atlas.
            if (atlas.empty() && !isSafeRelativePath(name)) {
                error(name + ": not a relative path inside the pack");
                continue;
            }
            PictureEntry p;
            if (same || !sameAs.empty()) {
                p.name = name;
                // A copy is stored at once with nothing but its name, which keeps its place in the
                // order of the list. Its width stays 0 until finish fills it.
                into.push_back(p);
                // For "same" the source is the copy's own name; no clash arises, since finish
                // looks for sources only among pictures with a size.
                copies_.push_back(PendingCopy{same ? name : sameAs, where_ + " / " + name,
                                              frameLists_.size() - 1, into.size() - 1});
                continue;
            }
            if (readPicture(e, name, p)) {
                if (item.HasMember("sequence")) {
                    p.sequence = getString(e, "sequence", "");
                    // The number is the one in the name, the index counts from 0: frames 3, 4, 5
                    // get the indices 0, 1, 2. Without a badge both are 0.
                    p.frameNumber = badge ? number : 0;
                    p.frameIndex = badge ? number - from : 0;
                }
                if (!labels.empty()) {
                    // Must follow readPicture, which has just set the label shared by the whole
                    // sequence; the same goes for the colour below.
                    p.label = labels[index];
                }
                if (!colors.empty() && !parseHexColor(colors[index], p.color)) {
                    error(name + ": bad colour \"" + colors[index] + "\"");
                }
                into.push_back(p);
            }
        }
    }
    return true;
}

// Reads one sound of exactly one kind. A bad name or kind drops the entry, but a bad note or tone
// segment is only reported and the sound still joins the manifest, so users of the manifest have
// to look at its errors first.
void Loader::readSound(const Json& s) {
    if (!s.IsObject() || !checkKeys(s, {"name", "comment", "say", "tone", "music", "volume"}, "sound")) {
        return;
    }
    Entry e(s, nullptr);
    SoundEntry sound;
    sound.name = getString(e, "name", "");
    sound.scene = scene_;
    const std::string saved = where_;
    // From here on every return has to restore where_.
    where_ += " / " + sound.name;
    if (!(endsWith(sound.name, ".mp3") || endsWith(sound.name, ".wav") || endsWith(sound.name, ".WAV")) ||
        !isSafeRelativePath(sound.name)) {
        error("a sound is a relative .mp3, .wav or .WAV path");
        where_ = saved;
        return;
    }
    // Counts the kinds present: 0 means nothing to play, 2 or 3 would leave the choice open.
    const int kinds = int(s.HasMember("say")) + int(s.HasMember("tone")) + int(s.HasMember("music"));
    if (kinds != 1) {
        error("a sound has exactly one of \"say\", \"tone\", \"music\"");
        where_ = saved;
        return;
    }
    if (s.HasMember("say")) {
        sound.kind = SoundEntry::Kind::Speech;
        sound.text = getString(e, "say", "");
        if (sound.text.empty()) {
            error("\"say\" is empty");
        }
        // The default volume depends on the kind: 1.0 for speech, 0.5 for tones, 0.2 for music.
        sound.volume = getNumber(e, "volume", 1.0);
    } else if (s.HasMember("tone")) {
        sound.kind = SoundEntry::Kind::Tone;
        sound.volume = getNumber(e, "volume", 0.5);
        const Json& tones = s["tone"];
        if (!tones.IsArray() || tones.Empty()) {
            error("\"tone\" must be a list of [wave, frequency, seconds]");
        } else {
            for (const auto& t : tones.GetArray()) {
                // The frequency is a text and not a number, since it may hold two values joined by
                // a dash. A bad segment is skipped and the rest are still checked.
                if (!t.IsArray() || t.Size() != 3 || !t[0].IsString() || !t[1].IsString() ||
                    !t[2].IsNumber() || !kWaves.contains(t[0].GetString())) {
                    error("a tone segment is [wave, \"frequency\", seconds]");
                    continue;
                }
                if (!isFrequencyText(t[1].GetString()) || t[2].GetDouble() <= 0 || t[2].GetDouble() > 10) {
                    error(std::string("bad tone frequency \"") + t[1].GetString() + "\" or length");
                    continue;
                }
                sound.tones.push_back(ToneSegment{t[0].GetString(), t[1].GetString(), t[2].GetDouble()});
            }
        }
    } else {
        sound.kind = SoundEntry::Kind::Music;
        sound.volume = getNumber(e, "volume", 0.2);
        const Json& m = s["music"];
        if (!m.IsObject() || !checkKeys(m, {"notes", "beat", "wave"}, "music")) {
            where_ = saved;
            return;
        }
        Entry me(m, nullptr);
        // Notes are separated by blanks: "C4 E4 - G4" gives three notes and a rest.
        std::stringstream notes(getString(me, "notes", ""));
        std::string note;
        while (notes >> note) {
            sound.notes.push_back(note);
        }
        sound.beat = getNumber(me, "beat", 0.3);
        sound.wave = getString(me, "wave", "pluck");
        if (sound.notes.empty() || !kWaves.contains(sound.wave) || sound.beat <= 0) {
            error("music needs notes, a beat and a known wave");
        }
        for (const auto& n : sound.notes) {
            // noteFrequency serves only as a check here; the entry keeps the notes as written.
            if (n != "-" && !noteFrequency(n)) {
                error("\"" + n + "\" is not a note (C4, F#3, Bb2) or a rest (-)");
            }
        }
    }
    out_.sounds.push_back(sound);
    where_ = saved;
}

// Reads one particle effect. ParticleEntry's initial values serve as defaults: each field is
// passed as its own fallback, so a key left out changes nothing.
void Loader::readParticle(const Json& p) {
    static const std::set<std::string> keys = {"name",
                                               "comment",
                                               "duration",
                                               "count",
                                               "life",
                                               "life_variance",
                                               "speed",
                                               "speed_variance",
                                               "angle",
                                               "angle_variance",
                                               "gravity",
                                               "start",
                                               "finish",
                                               "size",
                                               "size_variance",
                                               "finish_size",
                                               "position_variance",
                                               "emitter_type"};
    if (!p.IsObject() || !checkKeys(p, keys, "particle")) {
        return;
    }
    Entry e(p, nullptr);
    ParticleEntry s;
    s.name = getString(e, "name", "");
    s.scene = scene_;
    if (!endsWith(s.name, ".plist") || !isSafeRelativePath(s.name)) {
        error(s.name + ": a particle file is a relative .plist path");
        return;
    }
    s.duration = getNumber(e, "duration", s.duration);
    s.count = static_cast<int>(getNumber(e, "count", s.count));
    s.life = getNumber(e, "life", s.life);
    s.lifeVariance = getNumber(e, "life_variance", s.lifeVariance);
    s.speed = getNumber(e, "speed", s.speed);
    s.speedVariance = getNumber(e, "speed_variance", s.speedVariance);
    s.angle = getNumber(e, "angle", s.angle);
    s.angleVariance = getNumber(e, "angle_variance", s.angleVariance);
    s.size = getNumber(e, "size", s.size);
    s.sizeVariance = getNumber(e, "size_variance", s.sizeVariance);
    s.finishSize = getNumber(e, "finish_size", s.finishSize);
    s.emitterType = static_cast<int>(getNumber(e, "emitter_type", s.emitterType));
    getColor(e, "start", s.start);
    getColor(e, "finish", s.finish);
    // The arrays decay to pointers inside the pairs, so writing through target changes s itself
    // although the pairs are copies.
    for (const auto& [key, target] :
         {std::pair{"gravity", s.gravity}, std::pair{"position_variance", s.positionVariance}}) {
        if (const Json* v = e.get(key); v != nullptr) {
            if (!v->IsArray() || v->Size() != 2 || !(*v)[0].IsNumber() || !(*v)[1].IsNumber()) {
                error(s.name + ": \"" + key + "\" must be [x, y]");
            } else {
                target[0] = (*v)[0].GetDouble();
                target[1] = (*v)[1].GetDouble();
            }
        }
    }
    // Exactly 3 seconds and 200 particles still pass; a duration of 0 does not.
    if (s.duration <= 0 || s.duration > 3 || s.count <= 0 || s.count > 200) {
        error(s.name + ": particles are short and light (duration 0..3 s, count 1..200)");
    }
    out_.particles.push_back(s);
}

// Takes the "plist" value as it is, with whatever structure it has, and stores it as a tree of
// nodes. Only the file name and the presence of the value are checked.
void Loader::readData(const Json& d) {
    if (!d.IsObject() || !checkKeys(d, {"name", "comment", "plist"}, "data")) {
        return;
    }
    DataEntry data;
    Entry e(d, nullptr);
    data.name = getString(e, "name", "");
    data.scene = scene_;
    // The presence of "plist" must be settled here, because RapidJSON's operator[] asserts on a
    // missing member.
    if (!endsWith(data.name, ".plist") || !isSafeRelativePath(data.name) || !d.HasMember("plist")) {
        error(data.name + ": a data file is a relative .plist path with a \"plist\" value");
        return;
    }
    data.root = toPlist(d["plist"]);
    out_.data.push_back(std::move(data));
}

// Reads one glyph, either from a symbol row itself or from an item of its "glyphs". The caller
// sets g.size beforehand, and that value is the default. Returns true if no error was added.
bool Loader::readGlyph(const Entry& e, Glyph& g) {
    const std::size_t errorsBefore = out_.errors.size();
    g.codePoints = getString(e, "symbol", "");
    g.drawing = getString(e, "drawn", "");
    // Empty for a drawn glyph, which has no code points; that is an error only when there is no
    // drawing either.
    const std::optional<std::string> text = utf8FromCodePoints(g.codePoints);
    // Whether a drawing of that name exists is the writer's check, beside the font's.
    if (e.get("symbol") != nullptr && e.get("drawn") != nullptr) {
        error("a glyph is \"symbol\" (code points) or \"drawn\" (a picture the generator draws), not both");
    } else if (g.drawing.empty() && !text) {
        error("\"symbol\" must be code points in hex, separated by blanks (\"1F955\"), not \"" +
              g.codePoints + "\"");
    } else {
        g.text = text.value_or("");
    }
    if (const Json* flip = e.get("flip"); flip != nullptr) {
        if (!flip->IsBool()) {
            error("\"flip\" must be true or false");
        } else {
            g.flip = flip->GetBool();
        }
    }
    g.turn = static_cast<int>(getNumber(e, "turn", 0));
    if (g.turn != 0 && g.turn != 90 && g.turn != 180 && g.turn != 270) {
        error("\"turn\" must be 0, 90, 180 or 270");
    }
    g.tint = getString(e, "tint", "");
    // The colour is parsed just to check it. The tint stays a text, because it may also be one of
    // the two words.
    Rgba unused;
    if (!g.tint.empty() && g.tint != "bad" && g.tint != "color" && !parseHexColor(g.tint, unused)) {
        error("\"tint\" must be \"bad\", \"color\" (the picture's own) or \"#rrggbb\"");
    }
    if (const Json* at = e.get("at"); at != nullptr) {
        if (!at->IsArray() || at->Size() != 2 || !(*at)[0].IsNumber() || !(*at)[1].IsNumber()) {
            error("\"at\" must be [x, y] in fractions of the picture");
        } else {
            g.x = (*at)[0].GetDouble();
            g.y = (*at)[1].GetDouble();
        }
    }
    g.size = getNumber(e, "size", g.size);
    if (!(g.size > 0 && g.size <= 1) || g.x < 0 || g.x > 1 || g.y < 0 || g.y > 1) {
        error("a glyph lies inside its picture: \"at\" 0..1 and \"size\" above 0 up to 1");
    }
    return out_.errors.size() == errorsBefore;
}

// Reads one row of the symbol table. The main glyph, if given, comes first in the list and the
// extra ones follow in their written order. A row with a bad glyph is not stored, so applySymbols
// does not see it.
void Loader::readSymbol(const Json& row) {
    if (!row.IsObject() || !checkKeys(row, kSymbolKeys, "symbol")) {
        return;
    }
    Entry e(row, nullptr);
    SymbolRow r;
    r.name = getString(e, "name", "");
    r.sequence = getString(e, "sequence", "");
    const std::string saved = where_;
    where_ += " / symbol " + (r.name.empty() ? r.sequence : r.name);
    r.where = where_;
    // Equal means both empty or both given, and either leaves it unclear what the row is for.
    if (r.name.empty() == r.sequence.empty()) {
        error("a symbol row names one picture (\"name\") or one sequence (\"sequence\")");
        where_ = saved;
        return;
    }
    r.onShape = getString(e, "on", "") == "shape";
    if (row.HasMember("on") && !r.onShape) {
        error("\"on\" can only be \"shape\"");
    }
    // A symbol on a shape keeps the picture's label by default, while one that replaces the shape
    // removes it.
    r.label = getString(e, "label", r.onShape ? "keep" : "none");
    if (!kGlyphLabels.contains(r.label)) {
        error("\"label\" must be \"none\", \"small\" or \"keep\"");
    }
    bool ok = true;
    if (row.HasMember("symbol") || row.HasMember("drawn")) {
        Glyph main;
        // Set before readGlyph, which uses it as the default: 0.7 leaves some of the shape visible
        // around the symbol, 1.0 fills the picture.
        main.size = r.onShape ? 0.7 : 1.0;
        // readGlyph stands on the left so that it runs even if ok is already false, and its errors
        // are reported.
        ok = readGlyph(e, main) && ok;
        r.glyphs.push_back(main);
    } else {
        // These keys place and colour the main glyph; without one they would have no effect, so
        // they are refused.
        for (const char* key : {"flip", "turn", "tint", "at", "size"}) {
            if (row.HasMember(key)) {
                error(std::string("\"") + key + "\" belongs to a \"symbol\"");
                ok = false;
            }
        }
    }
    if (const Json* more = e.get("glyphs"); more != nullptr) {
        if (!more->IsArray()) {
            error("\"glyphs\" must be a list");
            ok = false;
        } else {
            for (const auto& item : more->GetArray()) {
                if (!item.IsObject() || !checkKeys(item, kGlyphKeys, "glyph") ||
                    !(item.HasMember("symbol") || item.HasMember("drawn"))) {
                    error("a glyph is { \"symbol\" or \"drawn\", \"at\", \"size\", \"flip\", \"tint\" }");
                    ok = false;
                    continue;
                }
                Glyph g;
                // Extra glyphs are small by default, at 0.3 of the picture.
                g.size = 0.3;
                ok = readGlyph(Entry(item, nullptr), g) && ok;
                r.glyphs.push_back(g);
            }
        }
    }
    if (r.glyphs.empty()) {
        error("a symbol row draws at least one glyph (\"symbol\", \"drawn\" or \"glyphs\")");
        ok = false;
    }
    // Compares with the rows of earlier files as well. A row by name and one by sequence may cover
    // the same frame without a clash, as applySymbols ranks them.
    for (const auto& other : symbols_) {
        if (other.name == r.name && other.sequence == r.sequence) {
            error("named twice in the symbol table");
            ok = false;
        }
    }
    if (ok) {
        symbols_.push_back(std::move(r));
    }
    where_ = saved;
}

// Finds for each defined picture its row and hands over the glyphs. It must run before finish
// gathers the definitions, or copies would take pictures without their symbols.
void Loader::applySymbols() {
    for (const auto& list : frameLists_) {
        for (PictureEntry& p : *list) {
            if (p.width == 0) {
                continue;  // a copy: it takes its source's drawing, symbols included
            }
            SymbolRow* row = nullptr;
            for (SymbolRow& r : symbols_) {
                if (!r.name.empty() ? r.name == p.name : (!p.sequence.empty() && r.sequence == p.sequence)) {
                    // A row for the one picture wins over the row of its sequence.
                    if (row == nullptr || !r.name.empty()) {
                        row = &r;
                    }
                }
            }
            if (row == nullptr) {
                continue;
            }
            row->used = true;
            // The row counts as used even when it is refused, so the same row is not reported a
            // second time as matching nothing.
            if (p.kind == "digits") {
                out_.errors.push_back(row->where + ": the digit strip takes no symbol");
                continue;
            }
            // A plain shape gives way to the symbol. A background or overlay keeps its kind and
            // merely gains glyphs, so settings for a shape or a label are refused there.
            if (p.kind == "shape") {
                p.kind = "symbol";
            } else if (row->onShape || row->label != "none") {
                out_.errors.push_back(row->where + ": a " + p.kind +
                                      " keeps its own look; only \"glyphs\" decorate it");
                continue;
            }
            // Copied and not moved, because one sequence row serves many frames.
            p.glyphs = row->glyphs;
            for (Glyph& g : p.glyphs) {
                if (g.tint == "color") {
                    // Frames of one sequence differ by colour (the three ribbons): so do their glyphs.
                    char hex[8];
                    // "#rrggbb" takes 7 characters and the closing zero, exactly the 8 of the
                    // buffer; alpha is left out. The tint is replaced in the picture's own glyphs,
                    // so the row still says "color" for the next frame.
                    std::snprintf(hex, sizeof hex, "#%02x%02x%02x", p.color.r, p.color.g, p.color.b);
                    g.tint = hex;
                }
            }
            p.onShape = row->onShape;
            p.glyphLabel = row->label;
        }
    }
    for (const SymbolRow& r : symbols_) {
        if (!r.used) {
            out_.errors.push_back(r.where + ": no picture of this name in the manifest");
        }
    }
}

// Reads one source. Everything kept is copied into strings and numbers, because the parsed
// document ends with this call. A broken file adds its error and leaves the other sources
// readable.
void Loader::loadScene(const std::string& file, const std::string& text) {
    where_ = file;
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError()) {
        error(std::string("JSON error at offset ") + std::to_string(doc.GetErrorOffset()) + ": " +
              rapidjson::GetParseError_En(doc.GetParseError()));
        return;
    }
    if (!doc.IsObject() ||
        !checkKeys(doc, {"scene", "comment", "atlases", "pictures", "sounds", "particles", "data", "symbols"},
                   "scene file")) {
        return;
    }
    if (!doc.HasMember("scene") || !doc["scene"].IsString()) {
        error("a scene file names its \"scene\"");
        return;
    }
    // Must be set before the lists are read, since their entries take the scene from here.
    scene_ = doc["scene"].GetString();
    if (doc.HasMember("atlases")) {
        for (const auto& a : doc["atlases"].GetArray()) {
            if (!a.IsObject() || !checkKeys(a, {"name", "comment", "defaults", "frames"}, "atlas") ||
                !a.HasMember("name") || !a["name"].IsString() || !a.HasMember("frames")) {
                error("an atlas has a \"name\" and \"frames\"");
                continue;
            }
            AtlasEntry atlas;
            atlas.name = a["name"].GetString();
            atlas.scene = scene_;
            if (!isSafeRelativePath(atlas.name) || endsWith(atlas.name, ".plist") ||
                endsWith(atlas.name, ".png")) {
                error(atlas.name + ": an atlas name is a relative path without extension");
                continue;
            }
            const std::string saved = where_;
            where_ += " / " + atlas.name;
            // The list is added before it is filled, because copies found while reading note the
            // index of the last list.
            frameLists_.push_back(std::make_unique<std::vector<PictureEntry>>());
            readPictures(a["frames"], a.HasMember("defaults") ? &a["defaults"] : nullptr, atlas.name,
                         *frameLists_.back());
            atlases_.emplace_back(atlas, frameLists_.back().get());
            where_ = saved;
        }
    }
    if (doc.HasMember("pictures")) {
        frameLists_.push_back(std::make_unique<std::vector<PictureEntry>>());
        // No defaults and an empty atlas name: these pictures are written as files of their own.
        readPictures(doc["pictures"], nullptr, "", *frameLists_.back());
        fileLists_.emplace_back(scene_, frameLists_.back().get());
    }
    // The order of these keys does not matter for the result: symbol rows are only collected here
    // and applied in finish.
    for (const char* key : {"sounds", "particles", "data", "symbols"}) {
        if (!doc.HasMember(key)) {
            continue;
        }
        if (!doc[key].IsArray()) {
            error(std::string("\"") + key + "\" must be a list");
            continue;
        }
        for (const auto& item : doc[key].GetArray()) {
            if (key == std::string("sounds")) {
                readSound(item);
            } else if (key == std::string("particles")) {
                readParticle(item);
            } else if (key == std::string("symbols")) {
                readSymbol(item);
            } else {
                readData(item);
            }
        }
    }
}

// Works in fixed steps: symbols, definitions by name, copies, then the move into the manifest. It
// can run only once, as the last step empties the atlases held here.
void Loader::finish() {
    applySymbols();
    // Definitions by name: the first picture of that name that is not itself a copy (copies are
    // pushed with no size).
    std::map<std::string, PictureEntry> definitions;
    for (const auto& list : frameLists_) {
        for (const auto& p : *list) {
            if (p.width > 0 && !definitions.contains(p.name)) {
                definitions[p.name] = p;
            }
        }
    }
    for (const PendingCopy& c : copies_) {
        // Sources are only pictures that have a size of their own, gathered before any copy is
        // filled. A name that exists only as a copy is therefore not found, and chains of copies
        // are not followed.
        const auto it = definitions.find(c.source);
        if (it == definitions.end()) {
            out_.errors.push_back(c.where + ": no picture named \"" + c.source + "\" to copy");
            continue;
        }
        PictureEntry& target = (*frameLists_[c.list])[c.item];
        const std::string name = target.name;
        // Takes over everything, including label, glyphs and frame number; only the name is put
        // back afterwards.
        target = it->second;
        target.name = name;
    }
    for (auto& [atlas, frames] : atlases_) {
        for (const auto& p : *frames) {
            // A copy whose source was not found still has a width of 0. Its error is already
            // noted, and the empty picture stays out.
            if (p.width > 0) {
                atlas.frames.push_back(p);
            }
        }
        out_.atlases.push_back(std::move(atlas));
    }
    for (auto& [scene, list] : fileLists_) {
        for (const auto& p : *list) {
            if (p.width > 0) {
                out_.pictures.push_back(FilePicture{p, scene});
            }
        }
    }
}

// Checks names across the whole manifest: no output path twice, no frame twice within one atlas,
// no atlas without frames. The same frame name in two atlases is allowed.
void Loader::checkUnique() {
    std::map<std::string, int> files;
    for (const auto& f : out_.allFiles()) {
        // Reports at the second occurrence only, so a path made three times gives one error and
        // not two.
        if (++files[f] == 2) {
            out_.errors.push_back("\"" + f + "\" is made twice");
        }
    }
    for (const auto& atlas : out_.atlases) {
        std::set<std::string> seen;
        for (const auto& f : atlas.frames) {
            if (!seen.insert(f.name).second) {
                out_.errors.push_back(atlas.name + ": frame \"" + f.name + "\" is listed twice");
            }
        }
        if (atlas.frames.empty()) {
            out_.errors.push_back(atlas.name + ": an atlas needs at least one frame");
        }
    }
}

// Maps each frame name to the atlases that hold it, in the manifest's order. A name with more than
// one atlas is normal, for instance after "same".
std::map<std::string, std::vector<std::string>> Manifest::frameAtlases() const {
    std::map<std::string, std::vector<std::string>> out;
    for (const auto& atlas : atlases) {
        for (const auto& f : atlas.frames) {
            out[f.name].push_back(atlas.name);
        }
    }
    return out;
}

// Lists the paths the manifest stands for; an atlas counts as two, its picture and its plist, and
// its frames are not files. Duplicates are kept, as checkUnique depends on seeing them.
std::vector<std::string> Manifest::allFiles() const {
    std::vector<std::string> out;
    for (const auto& a : atlases) {
        out.push_back(a.picturePath());
        out.push_back(a.plistPath());
    }
    for (const auto& p : pictures) {
        out.push_back(p.picture.name);
    }
    for (const auto& s : sounds) {
        out.push_back(s.name);
    }
    for (const auto& p : particles) {
        out.push_back(p.name);
    }
    for (const auto& d : data) {
        out.push_back(d.name);
    }
    return out;
}

// Works on texts already in memory and does not touch the disk. It returns a manifest in any case,
// and an empty error list is the sign of success.
Manifest parseManifest(const std::vector<std::pair<std::string, std::string>>& sources) {
    Manifest m;
    Loader loader(m);
    for (const auto& [name, text] : sources) {
        loader.loadScene(name, text);
    }
    // Only after all sources, since copies and symbol rows may refer to pictures of any of them.
    loader.finish();
    loader.checkUnique();
    return m;
}

// Reads the files and passes on those that open. A missing file does not stop the others, but its
// pictures are then absent, which can cause further errors about copies and symbols.
Manifest loadManifest(const std::vector<std::string>& jsonFiles) {
    std::vector<std::pair<std::string, std::string>> sources;
    std::vector<std::string> unreadable;
    for (const auto& file : jsonFiles) {
        // Binary mode keeps line ends unchanged, so the offset in a JSON error matches the bytes
        // of the file.
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            unreadable.push_back(file + ": cannot be read");
            continue;
        }
        std::stringstream text;
        text << in.rdbuf();
        sources.emplace_back(file, text.str());
    }
    Manifest m = parseManifest(sources);
    // Put in front, because an unreadable file may be the cause of the errors listed after it.
    m.errors.insert(m.errors.begin(), unreadable.begin(), unreadable.end());
    return m;
}

}  // namespace assetgen
