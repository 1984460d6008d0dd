/*
 * Turns script text into a list of Commands and stops at the first malformed line. parseScript
 * cuts the text into lines; parseLine drops the comment, finds the row for the keyword and lets
 * readArguments convert the words as the row's letters say. The grammar therefore sits in the
 * table, and a command that fits the existing letters needs no new parsing code. The views point
 * into the caller's text, but a finished Command owns its strings and may outlive it.
 */
#include "apps/pantrio-sim/Script.h"

#include <array>
#include <cctype>
#include <cmath>
#include <limits>

#include "apps/pantrio-sim/Numbers.h"
#include "apps/pantrio-sim/Quoted.h"

namespace pantrio::sim {
namespace {

using Kind = Command::Kind;
using HostCall = Command::HostCall;
using AppEvent = Command::AppEvent;

// The arguments a line takes, one letter each:
//   n  a number (x or y)                 d  seconds, 0 or more
//   D  optional seconds (drag length)    P  optional real seconds above 0 (wait-net limit)
//   i  a whole number                    t  the rest of the line, may be empty
//   f  the rest of the line, not empty  F  optional finger number, 0 to kLastFinger
struct Row {
    std::string_view keyword;  // one word, or two for host and app lines
    // The letters stand in the order of the words. A 't' or 'f' has to come last because it takes
    // all that remains, and a row can have at most four 'n', one for each coordinate of a Command.
    std::string_view args;
    std::string_view usage;
    Kind kind;
    // Rows are filled by position, so an app row has to give a host value to reach the app field.
    // parseLine copies both into the Command whatever its kind, and comparing Commands compares
    // them too.
    HostCall host = HostCall::MovieEnd;
    AppEvent app = AppEvent::Background;
};

// Keywords match exactly, letter case included. Two-word keywords hold a single space, which
// parseLine puts in itself, so "host   back" and "host back" are looked up alike.
constexpr std::array kRows = {
    Row{"wait", "d", "wait S", Kind::Wait},
    Row{"tap", "nn", "tap X Y", Kind::Tap},
    Row{"down", "nnF", "down X Y [FINGER]", Kind::Down},
    Row{"move", "nnF", "move X Y [FINGER]", Kind::Move},
    Row{"up", "nnF", "up X Y [FINGER]", Kind::Up},
    Row{"cancel", "nn", "cancel X Y", Kind::Cancel},
    Row{"drag", "nnnnD", "drag X1 Y1 X2 Y2 [S]", Kind::Drag},
    Row{"back", "", "back", Kind::Back},
    Row{"host movie-end", "", "host movie-end", Kind::Host, HostCall::MovieEnd},
    Row{"host close-app", "", "host close-app", Kind::Host, HostCall::CloseApp},
    Row{"host cancel-close", "", "host cancel-close", Kind::Host, HostCall::CancelClose},
    Row{"host close-app-2", "", "host close-app-2", Kind::Host, HostCall::CloseApp2},
    Row{"host cancel-close-2", "", "host cancel-close-2", Kind::Host, HostCall::CancelClose2},
    Row{"host to-star-game", "", "host to-star-game", Kind::Host, HostCall::ToStarGame},
    Row{"host open-level", "i", "host open-level N", Kind::Host, HostCall::OpenLevel},
    Row{"host levels-info", "t", "host levels-info TEXT", Kind::Host, HostCall::LevelsInfo},
    Row{"host analytics", "t", "host analytics TEXT", Kind::Host, HostCall::Analytics},
    Row{"app background", "", "app background", Kind::App, HostCall::MovieEnd, AppEvent::Background},
    Row{"app foreground", "", "app foreground", Kind::App, HostCall::MovieEnd, AppEvent::Foreground},
    Row{"app context-lost", "", "app context-lost", Kind::App, HostCall::MovieEnd, AppEvent::ContextLost},
    Row{"dump", "", "dump", Kind::Dump},
    Row{"screenshot", "f", "screenshot FILE", Kind::Screenshot},
    Row{"wait-net", "P", "wait-net [S]", Kind::WaitNet},
    Row{"scene", "f", "scene NAME [ARGS]", Kind::Scene},
};

bool isSpace(char c) {
    // The cast matters for UTF-8 text: where char is signed, its bytes are negative, and
    // std::isspace is undefined for those.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// Carriage returns count as space, so lines from a file with CRLF endings parse like any others.
std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && isSpace(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// A comment starts with a '#' that begins a word, so "a#b" in a text stays as it is.
std::string_view withoutComment(std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        // This runs before the arguments are read, so free text is cut as well: "screenshot
        // #1.png" loses its file name and is reported as a missing argument.
        if (s[i] == '#' && (i == 0 || isSpace(s[i - 1]))) {
            return s.substr(0, i);
        }
    }
    return s;
}

// Splits off the first word; `rest` keeps everything after it, spaces included.
std::string_view nextWord(std::string_view& rest) {
    // For " tap 1 2" the word is "tap" and `rest` becomes " 1 2". An empty word means that nothing
    // was left, and the callers use it as the end of the line.
    rest = trim(rest);
    std::size_t end = 0;
    while (end < rest.size() && !isSpace(rest[end])) {
        ++end;
    }
    const std::string_view word = rest.substr(0, end);
    rest.remove_prefix(end);
    return word;
}

const Row* findRow(std::string_view keyword) {
    for (const Row& row : kRows) {
        if (row.keyword == keyword) {
            return &row;
        }
    }
    return nullptr;
}

std::string choicesFor(std::string_view group) {
    std::string out;
    for (const Row& row : kRows) {
        // The size test comes before the index and keeps it in range. The space test lets only
        // whole first words match: "app" gives "background, foreground, context-lost".
        if (row.keyword.starts_with(group) && row.keyword.size() > group.size() &&
            row.keyword[group.size()] == ' ') {
            out += out.empty() ? "" : ", ";
            out += row.keyword.substr(group.size() + 1);
        }
    }
    return out;
}

// "'abc' is not a number; usage: tap X Y"
std::string wrongWord(std::string_view word, std::string_view what, const std::string& usage) {
    std::string out = quoted(word);
    out += " ";
    out += what;
    out += "; ";
    out += usage;
    return out;
}

// Fills the command's arguments from the words after the keyword; returns an error text or "".
std::string readArguments(const Row& row, std::string_view rest, Command& command) {
    const std::string usage = "usage: " + std::string(row.usage);
    // Each 'n' fills the next slot, so "tap 3 4" sets x1 to 3 and y1 to 4. The index is not
    // checked and relies on the rows having no more than four.
    float* const coordinates[] = {&command.x1, &command.y1, &command.x2, &command.y2};
    std::size_t coordinate = 0;
    for (const char kind : row.args) {
        if (kind == 't' || kind == 'f') {
            const std::string_view text = trim(rest);
            if (kind == 'f' && text.empty()) {
                return "missing argument; " + usage;
            }
            command.text = std::string(text);
            // Marks the line as used up, so the check for extra arguments after the loop passes.
            rest = {};
            continue;
        }
        const std::string_view word = nextWord(rest);
        const bool optional = kind == 'D' || kind == 'P' || kind == 'F';
        if (word.empty()) {
            if (!optional) {
                return "missing argument; " + usage;
            }
            // A drag without a length gets 0.3 seconds and wait-net without a limit gets 10. A
            // missing finger needs nothing, as the Command already starts with finger 0.
            if (kind != 'F') {
                command.seconds = kind == 'D' ? kDefaultDragSeconds : kDefaultWaitNetSeconds;
            }
            continue;
        }
        if (kind == 'F') {
            const auto n = parseInteger(word);
            if (!n || *n < 0 || *n > kLastFinger) {
                return wrongWord(word, "is not a finger (0 to " + std::to_string(kLastFinger) + ")", usage);
            }
            command.finger = static_cast<int>(*n);
            continue;
        }
        if (kind == 'i') {
            const auto n = parseInteger(word);
            if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max()) {
                return wrongWord(word, "is not a whole number", usage);
            }
            command.number = static_cast<int>(*n);
            continue;
        }
        // The letters still left here are 'n', 'd', 'D' and 'P', all of them plain numbers.
        const auto value = parseNumber(word);
        if (!value) {
            return wrongWord(word, "is not a number", usage);
        }
        if (kind == 'n') {
            // Far beyond any screen, and well inside what a float and a pixel count hold.
            if (std::abs(*value) > kFarthestPoint) {
                return wrongWord(word, "is farther than 1000000 points", usage);
            }
            *coordinates[coordinate++] = static_cast<float>(*value);
            continue;
        }
        // Only the wait-net limit refuses 0: "wait 0" passes, "wait-net 0" does not.
        if (kind == 'P' && *value <= 0) {
            return wrongWord(word, "must be more than 0 seconds", usage);
        }
        if (*value < 0) {
            return wrongWord(word, "must be 0 seconds or more", usage);
        }
        if (*value > kLongestSeconds) {
            // Beyond this the frame count stops being a plain number; no script needs that long.
            return wrongWord(word, "is more than a day (86400 seconds)", usage);
        }
        command.seconds = *value;
    }
    // Whatever the letters did not use is an error: "tap 1 2 3" complains about '3'.
    if (!trim(rest).empty()) {
        return "too many arguments (" + quoted(trim(rest)) + "); " + usage;
    }
    return {};
}

}  // namespace

ParsedLine parseLine(std::string_view text, int line) {
    ParsedLine result;
    // Looks at the whole line before the comment is cut off, so a NUL inside a comment is refused
    // too.
    if (text.find('\0') != std::string_view::npos) {
        // It would cut a file name or a text short where the line is used.
        result.error = ScriptError{line, "holds a NUL byte (a script is text)"};
        return result;
    }
    std::string_view rest = withoutComment(text);
    std::string keyword(nextWord(rest));
    if (keyword.empty()) {
        return result;
    }
    if (keyword == "host" || keyword == "app") {
        const std::string_view what = nextWord(rest);
        if (what.empty()) {
            result.error = ScriptError{line, keyword + " wants one of: " + choicesFor(keyword)};
            return result;
        }
        // Saved before the keyword grows to two words, because the error message names the group
        // alone.
        const std::string group = keyword;
        keyword += " ";
        keyword += what;
        if (findRow(keyword) == nullptr) {
            result.error = ScriptError{
                line, "unknown " + group + " event " + quoted(what) + "; one of: " + choicesFor(group)};
            return result;
        }
    }
    const Row* row = findRow(keyword);
    if (row == nullptr) {
        result.error = ScriptError{line, "unknown command " + quoted(keyword)};
        return result;
    }
    Command command;
    command.kind = row->kind;
    command.line = line;
    command.host = row->host;
    command.app = row->app;
    // The Command may be half filled when this fails, but it is local and is not handed out.
    if (std::string problem = readArguments(*row, rest, command); !problem.empty()) {
        result.error = ScriptError{line, std::move(problem)};
        return result;
    }
    result.command = std::move(command);
    return result;
}

std::string_view withoutByteOrderMark(std::string_view text) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark)) {
        text.remove_prefix(kByteOrderMark.size());
    }
    return text;
}

ParsedScript parseScript(std::string_view text) {
    ParsedScript script;
    text = withoutByteOrderMark(text);
    int line = 0;
    while (!text.empty()) {
        ++line;
        const std::size_t end = text.find('\n');
        // Without a further line break `end` is npos: substr then takes all the text that is left,
        // and the next step empties it, which ends the loop.
        std::string_view current = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ParsedLine parsed = parseLine(current, line);
        if (parsed.error) {
            // Commands from the lines before stay in the result, so a caller has to look at the
            // error before running them.
            script.error = std::move(parsed.error);
            return script;
        }
        if (parsed.command) {
            script.commands.push_back(std::move(*parsed.command));
        }
    }
    return script;
}

std::string describe(const ScriptError& error) {
    return "line " + std::to_string(error.line) + ": " + error.message;
}

}  // namespace pantrio::sim
