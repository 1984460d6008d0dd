#pragma once

#include <iosfwd>
#include <string>

#include "apps/pantrio/Options.h"
#include "engine/engine/Engine.h"

namespace pantrio::player {

// The engine's settings for a player run, without the backends (main chooses those): the asset
// pack, the writable folder (made if needed), the seed and the clock. False with `error` set when
// the writable folder cannot be made.
bool makeEngineConfig(const Options& options, std::ostream* trace, engine::EngineConfig& config,
                      std::string& error);

// The player's writable folder when none is given: $XDG_DATA_HOME/pantrio, or ~/.local/share/pantrio.
[[nodiscard]] std::string defaultWritableDir();

}  // namespace pantrio::player
