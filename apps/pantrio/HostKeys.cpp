#include "apps/pantrio/HostKeys.h"

#include <array>

#include "engine/resources/FileUtils.h"

namespace pantrio::player {
namespace {

struct HostKey {
    SDL_Keycode key;
    const char* line;  // the simulator's line; the levels text follows the last one
};

constexpr std::array kHostKeys = {
    HostKey{SDLK_F5, "host open-level 102"},  // the vegetable counter through the level loader
    HostKey{SDLK_F6, "host open-level 103"},  // the fruit counter
    HostKey{SDLK_F7, "host levels-info"},
    HostKey{SDLK_F8, "host to-star-game"},
};

// The user centre's text is a short JSON; a larger file is not one.
constexpr std::size_t kMaxLevelsInfoBytes = std::size_t{64} * 1024;

// The text of the levels file as one script line: a line end at its end is the file's, any other
// would cut the recorded line.
std::optional<std::string> levelsText(const std::string& file, std::string& error) {
    if (file.empty()) {
        error = "F7 gives the user centre's text from a file: start the player with --levels-info FILE";
        return std::nullopt;
    }
    engine::FileRead read = engine::readRegularFile(file, kMaxLevelsInfoBytes);
    if (!read.data) {
        error = "cannot read the levels text '" + file + "': it " + read.problem;
        return std::nullopt;
    }
    std::string text = std::move(*read.data);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    if (text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) {
        error = "the levels text '" + file + "' must be one line (a recording keeps it on one)";
        return std::nullopt;
    }
    return text;
}

}  // namespace

std::optional<std::string> hostKeyLine(SDL_Keycode key, const std::string& levelsInfoFile,
                                       std::string& error) {
    for (const HostKey& k : kHostKeys) {
        if (k.key != key) {
            continue;
        }
        if (key != SDLK_F7) {
            return std::string(k.line);
        }
        std::optional<std::string> text = levelsText(levelsInfoFile, error);
        if (!text) {
            return std::nullopt;
        }
        return std::string(k.line) + " " + *text;
    }
    return std::nullopt;
}

}  // namespace pantrio::player
