#include "apps/pantrio-sim/SoundWords.h"

#include <cctype>
#include <cstdio>

namespace pantrio::sim {
namespace {

struct Spelling {
    std::string_view file;
    std::string_view word;  // "" when the sound is no word at all
};

// Sounds whose file does not spell their word, and shared sounds that follow the word pattern but
// are not words.
constexpr Spelling kSpellings[] = {
    {"pubcakepop.mp3", "cake pop"},
    {"pubicecream.mp3", "ice cream"},
    {"pubteddybear.mp3", "teddy bear"},
    {"pubtopic.mp3", "shop"},
    {"s91Deserts.mp3", "desserts"},
    {"pubclick.mp3", ""},
    {"pubenough.mp3", ""},
    {"pubmusic.mp3", ""},
    {"pubweightlimit.mp3", ""},
};

constexpr std::string_view kWordPrefixes[] = {"pub", "s91"};
constexpr std::string_view kLionPrefix = "publion";  // the lion's happy and sad sounds
constexpr std::string_view kWordEnding = ".mp3";

}  // namespace

std::string spokenWord(std::string_view file) {
    for (const Spelling& s : kSpellings) {
        if (s.file == file) {
            return std::string(s.word);
        }
    }
    if (file.starts_with(kLionPrefix) || !file.ends_with(kWordEnding)) {
        return {};
    }
    for (std::string_view prefix : kWordPrefixes) {
        if (!file.starts_with(prefix)) {
            continue;
        }
        const std::string_view stem =
            file.substr(prefix.size(), file.size() - prefix.size() - kWordEnding.size());
        if (stem.empty()) {
            return {};
        }
        std::string word;
        for (char c : stem) {
            if (std::isalpha(static_cast<unsigned char>(c)) == 0) {
                return {};  // digits or marks: a numbered line, not a word
            }
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return word;
    }
    return {};
}

std::string soundLine(double seconds, std::string_view file, bool music) {
    char time[32];
    std::snprintf(time, sizeof time, "%.3f", seconds);
    std::string line =
        std::string("sound ") + time + " s " + (music ? "music " : "effect ") + std::string(file);
    if (const std::string word = spokenWord(file); !word.empty()) {
        line += " \"" + word + "\"";
    }
    return line;
}

}  // namespace pantrio::sim
