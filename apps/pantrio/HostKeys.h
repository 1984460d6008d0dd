#pragma once

#include <SDL.h>

#include <optional>
#include <string>

namespace pantrio::player {

// The host's answers a maker gives from the keyboard, as the simulator's `host` lines say them:
// F5 and F6 the user centre opening level 102 and 103, F7 the user centre's levels text (read
// from the --levels-info file at each press, so that it can be edited between two), F8 the user
// centre's quiz request.
//
//   std::string error;
//   if (auto line = hostKeyLine(SDLK_F5, levelsFile, error)) { ... "host open-level 102" }
[[nodiscard]] std::optional<std::string> hostKeyLine(SDL_Keycode key, const std::string& levelsInfoFile,
                                                     std::string& error);

}  // namespace pantrio::player
