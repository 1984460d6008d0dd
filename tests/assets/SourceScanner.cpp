/*
 * Finds string literals in C++ source and checks those that look like asset names against the
 * contents of an asset pack. Scanner walks the text once and yields each literal with its line,
 * the call around it and its argument position. indexPack reads the pack folder into sets of file,
 * atlas and frame names. checkLiterals then joins the two: the literal's ending, its callee and
 * its shape choose which rule applies, and whatever breaks that rule becomes a finding. The scan
 * needs no pack and the index needs no source, so either can be built first.
 */
#include "SourceScanner.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <regex>

namespace assetcheck {

namespace {

// The cast matters because std::isalnum is undefined for negative values, which a plain char can
// hold for non-ASCII bytes.
bool isIdentChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// Scans C++ text: comments, string and character literals, identifiers and brackets are all the
// structure the check needs.
class Scanner {
public:
    explicit Scanner(std::string_view s) : s_(s) {}

    // The order of the branches matters: comments and quotes are recognised before identifiers and
    // punctuation, so brackets or commas inside them never reach the frame stack. The R of a raw
    // string must also be tested before readIdentifier would take it as a word.
    std::vector<Literal> run() {
        while (i_ < s_.size()) {
            const char c = s_[i_];
            if (c == '\n') {
                ++line_;
                ++i_;
            } else if (c == '/' && peek(1) == '/') {
                while (i_ < s_.size() && s_[i_] != '\n') {
                    ++i_;
                }
            } else if (c == '/' && peek(1) == '*') {
                skipBlockComment();
            } else if (c == '"' || (c == 'R' && peek(1) == '"' && !prevIsIdent())) {
                readString();
            } else if (c == '\'') {
                skipCharLiteral();
            } else if (isIdentChar(c)) {
                readIdentifier();
            } else {
                punctuation(c);
                ++i_;
            }
        }
        // A literal is held back until the next token shows that no further literal joins it, so
        // one at the very end of the text is still waiting here.
        flushPending();
        return out_;
    }

private:
    // One open bracket. The top of the stack tells a literal which call it belongs to and at which
    // argument, counted from 0.
    struct Frame {
        std::string callee;
        int argument = 0;
        bool call = false;  // a '(' frame: commas count arguments
    };

    // Returns NUL past the end, so callers can compare the result without a bounds check of their
    // own.
    [[nodiscard]] char peek(std::size_t ahead) const {
        return i_ + ahead < s_.size() ? s_[i_ + ahead] : '\0';
    }
    [[nodiscard]] bool prevIsIdent() const { return i_ > 0 && isIdentChar(s_[i_ - 1]); }

    void skipBlockComment() {
        i_ += 2;
        while (i_ < s_.size() && !(s_[i_] == '*' && peek(1) == '/')) {
            // Newlines are counted here too, because run() does not see the characters of a
            // comment.
            line_ += s_[i_] == '\n' ? 1 : 0;
            ++i_;
        }
        i_ += 2;
    }

    void skipCharLiteral() {
        // A quote between two digits is a digit separator (1'000), not a character literal.
        if (prevIsIdent() && std::isxdigit(static_cast<unsigned char>(peek(1))) != 0) {
            ++i_;
            return;
        }
        ++i_;
        while (i_ < s_.size() && s_[i_] != '\'' && s_[i_] != '\n') {
            // A backslash takes the next character with it, so the escaped quote in '\'' does not
            // end the literal.
            i_ += s_[i_] == '\\' ? 2 : 1;
        }
        ++i_;
    }

    // Numbers pass through here as well, since digits count as identifier characters.
    void readIdentifier() {
        const std::size_t start = i_;
        while (i_ < s_.size() && isIdentChar(s_[i_])) {
            ++i_;
        }
        const std::string word(s_.substr(start, i_ - start));
        // Encoding prefixes belong to the literal that follows.
        if (i_ < s_.size() && s_[i_] == '"' && (word == "u8" || word == "u" || word == "U" || word == "L")) {
            // Leaving before flushPending keeps an earlier literal open, so "a" u8"b" still joins
            // into one, and the name of the call before it is not overwritten.
            return;
        }
        if (i_ < s_.size() && s_[i_] == '"' &&
            (word == "u8R" || word == "uR" || word == "UR" || word == "LR")) {
            --i_;  // back onto the R: a raw string
            return;
        }
        flushPending();
        lastIdentifier_ = word;
        lastWasIdentifier_ = true;
    }

    void readString() {
        // Taken before reading, because a raw string can move line_ on over several lines.
        const int startLine = line_;
        std::string text;
        if (s_[i_] == 'R') {
            // R"delim( ... )delim"
            i_ += 2;
            std::string delim;
            while (i_ < s_.size() && s_[i_] != '(') {
                delim += s_[i_++];
            }
            // The delimiter makes the end unambiguous: in R"x(a)")x" the search is for )x" and so
            // the text is a)" in full. If no end is found, the rest of the source becomes the
            // text.
            const std::string close = ")" + delim + "\"";
            const std::size_t end = s_.find(close, i_ + 1);
            const std::size_t stop = end == std::string_view::npos ? s_.size() : end;
            text = std::string(s_.substr(i_ + 1, stop - i_ - 1));
            line_ += static_cast<int>(std::count(text.begin(), text.end(), '\n'));
            i_ = stop + close.size();
        } else {
            ++i_;
            while (i_ < s_.size() && s_[i_] != '"' && s_[i_] != '\n') {
                if (s_[i_] == '\\' && i_ + 1 < s_.size()) {
                    const char e = s_[i_ + 1];
                    // Sized explicitly: the table holds a NUL.
                    static constexpr std::string_view kFrom("ntr0\\\"'?abfv", 12);
                    static constexpr std::string_view kTo("\n\t\r\0\\\"'?\a\b\f\v", 12);
                    // The position in kFrom selects the character in kTo, so both tables must keep
                    // the same order and length: n is at 0 and gives a newline. An escape outside
                    // the table only loses its backslash.
                    const std::size_t k = kFrom.find(e);
                    text += k != std::string_view::npos ? kTo[k] : e;
                    i_ += 2;
                } else {
                    text += s_[i_++];
                }
            }
            ++i_;
        }
        if (pendingActive_) {
            pending_.text += text;  // "abc" "def" is one literal
        } else {
            // The frame is read now, while the call is still open. Later parts that join this
            // literal keep the line, callee and argument of the first part.
            pending_ = Literal{text, startLine, frames_.empty() ? "" : frames_.back().callee,
                               frames_.empty() ? 0 : frames_.back().argument};
            pendingActive_ = true;
        }
        lastWasIdentifier_ = false;
    }

    void punctuation(char c) {
        // Whitespace returns before the flush, so literals separated by blanks still join and
        // "name (" still counts as a call.
        if (std::isspace(static_cast<unsigned char>(c)) != 0) {
            return;
        }
        flushPending();
        if (c == '(') {
            // For f("a", g("b")) the first literal gets f with argument 0; the comma raises f to
            // 1, then g opens its own frame and "b" gets g with argument 0. A parenthesis with no
            // name before it gets an empty callee.
            frames_.push_back(Frame{lastWasIdentifier_ ? lastIdentifier_ : "", 0, true});
        } else if (c == '{' || c == '[') {
            // Braces keep the call's name (a literal in {"a", "b"} is still an argument of it) but
            // their commas do not count its arguments.
            frames_.push_back(Frame{frames_.empty() ? "" : frames_.back().callee,
                                    frames_.empty() ? 0 : frames_.back().argument, false});
        } else if ((c == ')' || c == '}' || c == ']') && !frames_.empty()) {
            // Any closing bracket drops the innermost frame without comparing its kind, and a
            // surplus one is ignored when the stack is empty.
            frames_.pop_back();
        } else if (c == ',' && !frames_.empty() && frames_.back().call) {
            ++frames_.back().argument;
        }
        lastWasIdentifier_ = c == ':' && lastWasIdentifier_;  // keep "ns::name(" as a call of name
    }

    void flushPending() {
        if (pendingActive_) {
            out_.push_back(pending_);
            pendingActive_ = false;
        }
    }

    // Only a view is kept, so the source text must outlive the scanner.
    std::string_view s_;
    std::size_t i_ = 0;
    int line_ = 1;
    std::vector<Frame> frames_;
    std::string lastIdentifier_;
    bool lastWasIdentifier_ = false;
    // Meaningful only while pendingActive_ is true.
    Literal pending_;
    bool pendingActive_ = false;
    std::vector<Literal> out_;
};

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool hasAssetExtension(const std::string& s) {
    // The comparison is case-sensitive, which is why .WAV has an entry of its own.
    for (const char* e : {".png", ".jpg", ".mp3", ".wav", ".WAV", ".plist"}) {
        if (endsWith(s, e)) {
            return true;
        }
    }
    return false;
}

bool contains(const std::string& haystack, const std::string& needle) {
    return haystack.find(needle) != std::string::npos;
}

// Calls whose argument is a frame name (the picture must be a frame of a loaded atlas).
bool takesFrameName(const std::string& callee) {
    return contains(callee, "FrameName") || contains(callee, "frameByName") ||
           contains(callee, "FrameByName");
}

// Calls whose text argument is an atlas name or the base of a frame sequence ("%s%d.png").
bool takesBaseName(const std::string& callee) {
    static const std::set<std::string> kCalls = {"addBatchNode",     "init_Action",   "LionAction",
                                                 "init_Action_Rest", "setAnimalProp", "frameName",
                                                 "frameAnimation"};
    return kCalls.contains(callee);
}

// "s92LionSay", "u13wait", "p94pao000", "S95Orange": the shape of the game's asset bases.
bool looksLikeAssetBase(const std::string& s) {
    // Compiled once, on first use. Two or three digits must follow the first letter, so "s9Lion"
    // does not match.
    static const std::regex kShape("^[sSpu][0-9]{2,3}[A-Za-z_][A-Za-z0-9_]*$");
    return std::regex_match(s, kShape);
}

// Turns a printf format into a regular expression for the names it can produce: "%s%02d.png"
// becomes .*[0-9]{2,}\.png and matches "s92Lion07.png". A conversion other than %d, %i, %u or %s
// is kept as literal text.
std::regex formatPattern(const std::string& format) {
    std::string re;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '%' && i + 1 < format.size()) {
            std::size_t j = i + 1;
            if (format[j] == '%') {
                re += "%";
                i = j;
                continue;
            }
            std::string width;
            while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j])) != 0) {
                width += format[j++];
            }
            if (j < format.size() && (format[j] == 'd' || format[j] == 'i' || format[j] == 'u')) {
                const int digits = width.empty() ? 1 : std::max(1, std::atoi(width.c_str()));
                // The width is a minimum because printf never cuts a number: %02d also prints 100.
                re += "[0-9]{" + std::to_string(digits) + ",}";
                i = j;
                continue;
            }
            if (j < format.size() && format[j] == 's') {
                re += ".*";
                i = j;
                continue;
            }
        }
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) {
            re += '\\';
        }
        re += c;
    }
    return std::regex(re);
}

// Edit distance, giving up (returning limit + 1) once it must exceed `limit`.
int boundedDistance(const std::string& a, const std::string& b, int limit) {
    // Each edit changes the length by at most one, so the difference in length is a lower bound
    // for the distance.
    if (std::abs(static_cast<int>(a.size()) - static_cast<int>(b.size())) > limit) {
        return limit + 1;
    }
    // Two rows replace the full table: prev belongs to the first i - 1 characters of a, cur to the
    // first i.
    std::vector<int> prev(b.size() + 1), cur(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) {
        prev[j] = static_cast<int>(j);
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        cur[0] = static_cast<int>(i);
        int rowBest = cur[0];
        for (std::size_t j = 1; j <= b.size(); ++j) {
            cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
            rowBest = std::min(rowBest, cur[j]);
        }
        // The smallest value of a row never falls in later rows, so the result can no longer come
        // back under the limit.
        if (rowBest > limit) {
            return limit + 1;
        }
        std::swap(prev, cur);
    }
    // The swap has left the last finished row in prev. With an empty a it is still the starting
    // row, which gives the length of b.
    return prev[b.size()];
}

// Frame names without ".png" and trailing digits ("s92LionSay15.png" -> "s92LionSay"), and atlas
// names: what a base-name literal is compared with for near misses.
std::set<std::string> stemsOf(const AssetIndex& index) {
    std::set<std::string> stems(index.atlases.begin(), index.atlases.end());
    for (const auto& f : index.frames) {
        std::string s = f.substr(0, f.rfind('.'));
        while (!s.empty() && std::isdigit(static_cast<unsigned char>(s.back())) != 0) {
            s.pop_back();
        }
        // Nothing is lost by dropping shorter stems: they are compared with literals of at least 6
        // characters at a limit of 2, so a stem of 3 could never match.
        if (s.size() >= 4) {
            stems.insert(s);
        }
    }
    return stems;
}

}  // namespace

std::vector<Literal> scanLiterals(std::string_view source) {
    return Scanner(source).run();
}

bool AssetIndex::isPrefix(const std::string& prefix) const {
    for (const auto* set : {&files, &frames}) {
        // Names sharing a prefix stand together in sorted order, starting at lower_bound, so
        // looking at that one entry settles the question for the set.
        const auto it = set->lower_bound(prefix);
        if (it != set->end() && it->compare(0, prefix.size(), prefix) == 0) {
            return true;
        }
    }
    return false;
}

// Sorted order does not help with endings, so this walks through every name.
bool AssetIndex::isSuffix(const std::string& suffix) const {
    for (const auto* set : {&files, &frames}) {
        for (const auto& name : *set) {
            if (endsWith(name, suffix)) {
                return true;
            }
        }
    }
    return false;
}

AssetIndex indexPack(const std::string& packDir) {
    namespace fs = std::filesystem;
    AssetIndex index;
    // A folder that cannot be opened or read on ends the loop without an exception, leaving the
    // index empty or holding only what was found so far.
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(packDir, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file()) {
            continue;
        }
        // Relative paths with forward slashes keep the names independent of where the pack lies
        // and of the platform.
        const std::string relative = fs::relative(it->path(), packDir).generic_string();
        index.files.insert(relative);
        if (it->path().extension() != ".plist") {
            continue;
        }
        pugi::xml_document doc;
        // A plist that does not parse stays listed as a file but adds no atlas or frames.
        if (!doc.load_file(it->path().c_str())) {
            continue;
        }
        // An atlas list: a top-level dictionary whose "frames" value is a dictionary of frames.
        const pugi::xml_node top = doc.child("plist").child("dict");
        for (pugi::xml_node key = top.child("key"); key; key = key.next_sibling("key")) {
            if (std::string(key.text().get()) != "frames") {
                continue;
            }
            // In a plist dictionary the value is the element right after its key.
            const pugi::xml_node frames = key.next_sibling();
            if (std::string(frames.name()) != "dict") {
                break;
            }
            // Cuts the 6 characters of ".plist", so "anim/lion.plist" becomes the atlas
            // "anim/lion".
            index.atlases.insert(relative.substr(0, relative.size() - 6));
            for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key")) {
                index.frames.insert(k.text().get());
            }
        }
    }
    return index;
}

// Each literal passes through the rules in order and the first that applies settles it, so it gets
// at most one finding: names with an extension, then base names, then near misses of known names.
std::vector<Finding> checkLiterals(const std::vector<Literal>& literals, const AssetIndex& index) {
    std::vector<Finding> findings;
    const std::set<std::string> stems = stemsOf(index);
    auto report = [&](const Literal& l, const std::string& problem) {
        findings.push_back(Finding{l.line, l.text, problem});
    };
    for (const Literal& l : literals) {
        const std::string& t = l.text;
        if (t.empty()) {
            continue;
        }
        if (hasAssetExtension(t)) {
            // The final name exists only at run time, so it is enough that one file or frame could
            // result from the format.
            if (contains(t, "%")) {
                const std::regex pattern = formatPattern(t);
                const bool matches =
                    std::any_of(index.files.begin(), index.files.end(),
                                [&](const std::string& n) { return std::regex_match(n, pattern); }) ||
                    std::any_of(index.frames.begin(), index.frames.end(),
                                [&](const std::string& n) { return std::regex_match(n, pattern); });
                if (!matches) {
                    report(l, "the format names no asset of the pack");
                }
            } else if (takesFrameName(l.callee)) {
                if (!index.frames.contains(t)) {
                    // A file of that name may exist and still be wrong here, because the call
                    // needs a frame; the message tells the two cases apart.
                    report(l, index.files.contains(t) ? "is a picture file, not a frame of any atlas"
                                                      : "is no frame of any atlas");
                }
            } else if (!index.isName(t) && !(t.size() < 8 && index.isSuffix(t))) {
                // Texts under 8 characters, such as "a1.png", escape this report when some name
                // ends in them, since they may be appended to a base name.
                report(l, "is no file or frame of the pack");
            }
            continue;
        }
        if (takesBaseName(l.callee) || looksLikeAssetBase(t)) {
            // A base is completed later with a number or an extension, so the start of a known
            // name is enough.
            if (!index.atlases.contains(t) && !index.isPrefix(t)) {
                report(l, "is no atlas and begins no frame or file name");
            }
            continue;
        }
        // Short words and phrases would give chance matches. Known names leave here too, so an
        // exact match never reaches the distance check.
        if (t.size() < 6 || contains(t, " ") || index.atlases.contains(t) || index.isPrefix(t)) {
            continue;
        }
        const bool hasDigit =
            std::any_of(t.begin(), t.end(), [](unsigned char c) { return std::isdigit(c); });
        for (const auto& stem : stems) {
            // A slip of one or two keys keeps a scene number ("s93"): a plain word is not one.
            const bool stemHasDigit =
                std::any_of(stem.begin(), stem.end(), [](unsigned char c) { return std::isdigit(c); });
            // Without this, the plain word "orange" would be reported for a stem "p9orange", which
            // is only two edits away.
            if (stemHasDigit && !hasDigit) {
                continue;
            }
            // "LionSat" is one edit from a stem "LionSay" and is reported. The first stem within
            // two edits in sorted order is named, which need not be the closest.
            if (boundedDistance(t, stem, 2) <= 2) {
                report(l, "looks like a misspelling of \"" + stem + "\"");
                break;
            }
        }
    }
    return findings;
}

}  // namespace assetcheck
