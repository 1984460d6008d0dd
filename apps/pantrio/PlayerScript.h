#pragma once

#include <SDL.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "apps/pantrio-sim/Script.h"

namespace pantrio::player {

// A script played into the window, for demos and the player's own tests: every line of the
// simulator's script language, plus two that only a window has:
//   window close                         the window's close button
//   key NAME                             a key pressed and released: escape, backspace, return,
//                                        y, n, and the tool keys p, period, comma, tab, m, f1,
//                                        f2, f3, f9, f11, f12
// Touches and keys go in as SDL events, so they take the same way as the mouse and the keyboard.
struct PlayerLine {
    enum class Kind { Simulator, WindowClose, Key };
    Kind kind = Kind::Simulator;
    sim::Command command;  // with Simulator
    SDL_Keycode key = SDLK_UNKNOWN;
    int line = 0;
    std::string text;  // the line as written, without its comment
};

struct PlayerScript {
    std::vector<PlayerLine> lines;
    std::optional<sim::ScriptError> error;
};

[[nodiscard]] PlayerScript parsePlayerScript(std::string_view text);

}  // namespace pantrio::player
