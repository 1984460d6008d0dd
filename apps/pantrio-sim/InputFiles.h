#pragma once

#include <string>

namespace pantrio::sim {

// The files a run is started with, checked the same way by the simulator and the player before the
// game boots: a script or a pack that cannot be used must stop the run, not leave it running with
// nothing to play or show.

// Why `dir` cannot be the asset pack ("the asset pack 'x' does not exist", ...), or "" when it can.
[[nodiscard]] std::string assetPackProblem(const std::string& dir);

// Reads the script file at `path` into `text`. False with `problem` set ("cannot read the script
// 'x': it is a folder") when it cannot.
bool readScriptFile(const std::string& path, std::string& text, std::string& problem);

}  // namespace pantrio::sim
