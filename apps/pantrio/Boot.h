#pragma once

#include <iosfwd>
#include <string>

#include "apps/pantrio/Options.h"
#include "engine/core/Geometry.h"
#include "engine/engine/Engine.h"

namespace pantrio::player {

// The engine's settings for a player run, without the backends (main chooses those): the asset
// pack, the writable folder (made if needed), the seed and the clock. The clock starts at
// `--clock` or the real time and then runs with the game's frames, as in the simulator, so that a
// session can be replayed there. False with `error` set when
// the writable folder cannot be made.
bool makeEngineConfig(const Options& options, std::ostream* trace, engine::EngineConfig& config,
                      std::string& error);

// The first line of a recording: the simulator options that build the same world as this run (its
// seed and clock, the surface, the network answer, the asset pack when one was given), with the
// movie's end left to the recording.
[[nodiscard]] std::string replayHeader(const Options& options, const engine::EngineConfig& config,
                                       engine::Size surface);

// The built asset pack in the labelled look or in the child's (its folder, ending in '/').
[[nodiscard]] std::string builtPack(bool childLook);

// The player's writable folder when none is given: $XDG_DATA_HOME/pantrio, or ~/.local/share/pantrio.
[[nodiscard]] std::string defaultWritableDir();

}  // namespace pantrio::player
