/*
 * Turns script text into a list of `PlayerLine` entries for the window, in the order they were
 * written. Each line is counted and split into words; `window` and `key` lines are recognised here
 * by their first word, and other lines go whole to the simulator's parser. The first bad line ends
 * the parse: its numbered error is stored, and the entries read before it stay in the list. A
 * caller therefore has to look at `error` before playing `lines`.
 */
#include "apps/pantrio/PlayerScript.h"

#include <algorithm>
#include <array>
#include <sstream>

namespace pantrio::player {
namespace {

struct KeyName {
    std::string_view name;
    SDL_Keycode key;
};

// The error for an unknown key lists these names in this order, so a key added here is both
// accepted and offered.
constexpr std::array kKeys = {
    KeyName{"escape", SDLK_ESCAPE},
    KeyName{"backspace", SDLK_BACKSPACE},
    KeyName{"return", SDLK_RETURN},
    KeyName{"y", SDLK_y},
    KeyName{"n", SDLK_n},
    KeyName{"p", SDLK_p},
    KeyName{"period", SDLK_PERIOD},
    KeyName{"comma", SDLK_COMMA},
    KeyName{"tab", SDLK_TAB},
    KeyName{"m", SDLK_m},
    KeyName{"f1", SDLK_F1},
    KeyName{"f2", SDLK_F2},
    KeyName{"f3", SDLK_F3},
    KeyName{"f9", SDLK_F9},
    KeyName{"f11", SDLK_F11},
    KeyName{"f12", SDLK_F12},
    KeyName{"c", SDLK_c},
    KeyName{"l", SDLK_l},
    KeyName{"leftbracket", SDLK_LEFTBRACKET},
    KeyName{"rightbracket", SDLK_RIGHTBRACKET},
    KeyName{"f4", SDLK_F4},
    KeyName{"f5", SDLK_F5},
    KeyName{"f6", SDLK_F6},
    KeyName{"f7", SDLK_F7},
    KeyName{"f8", SDLK_F8},
};

std::string keyChoices() {
    std::string out;
    for (const KeyName& k : kKeys) {
        out += out.empty() ? "" : ", ";
        out += k.name;
    }
    return out;
}

// There is no '\n' because the text is already split at it; '\r' is here so that a line ending in
// "\r\n" loses it in the trimming.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// The line as the simulator reads it: up to a '#' that begins a word, without spaces at its ends.
std::string lineText(std::string_view line) {
    // A '#' inside a word stays: "a#1 #note" is cut to "a#1 ", and the trimming below then drops
    // the last space.
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '#' && (i == 0 || isSpace(line[i - 1]))) {
            line = line.substr(0, i);
            break;
        }
    }
    while (!line.empty() && isSpace(line.front())) {
        line.remove_prefix(1);
    }
    while (!line.empty() && isSpace(line.back())) {
        line.remove_suffix(1);
    }
    return std::string(line);
}

std::vector<std::string> words(std::string_view text) {
    // Without a '#' the position is npos, and `substr` then takes the whole line.
    const auto hash = text.find('#');
    std::istringstream in(std::string(text.substr(0, hash)));
    std::vector<std::string> out;
    for (std::string w; in >> w;) {
        out.push_back(w);
    }
    return out;
}

}  // namespace

PlayerScript parsePlayerScript(std::string_view text) {
    PlayerScript script;
    // This comes before the splitting, since a mark left in front would become part of the first
    // word and hide a `window` or `key` there.
    text = sim::withoutByteOrderMark(text);
    int number = 0;
    // With "a\nb" the lines start at 0 and 2, then `start` becomes 4, past the size of 3, and the
    // loop ends. The `<=` also counts the empty line after a final newline.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++number;
        const std::vector<std::string> w = words(line);
        if (!w.empty() && w[0] == "window") {
            if (w.size() != 2 || w[1] != "close") {
                script.error = sim::ScriptError{number, "window wants close"};
                return script;
            }
            script.lines.push_back({PlayerLine::Kind::WindowClose, {}, SDLK_UNKNOWN, number, lineText(line)});
        } else if (!w.empty() && w[0] == "key") {
            const KeyName* key = nullptr;
            for (const KeyName& k : kKeys) {
                // The word count is tested here so that "key" alone and "key p n" find nothing and
                // get the same error as an unknown name.
                if (w.size() == 2 && k.name == w[1]) {
                    key = &k;
                }
            }
            if (key == nullptr) {
                script.error = sim::ScriptError{number, "key wants one of: " + keyChoices()};
                return script;
            }
            script.lines.push_back({PlayerLine::Kind::Key, {}, key->key, number, lineText(line)});
        } else {
            sim::ParsedLine parsed = sim::parseLine(line, number);
            if (parsed.error) {
                script.error = parsed.error;
                return script;
            }
            // A line that gives neither an error nor a command adds no entry, but it has been
            // counted, so later line numbers still match the text.
            if (parsed.command) {
                script.lines.push_back(
                    {PlayerLine::Kind::Simulator, *parsed.command, SDLK_UNKNOWN, number, lineText(line)});
            }
        }
    }
    return script;
}

}  // namespace pantrio::player
