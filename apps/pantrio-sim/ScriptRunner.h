#pragma once

#include <string_view>
#include <vector>

#include "apps/pantrio-sim/Script.h"

namespace pantrio::sim {

class Simulator;

// Runs one script command on the simulator. False when the run cannot go on (a screenshot that
// could not be written); the reason, with the line number, has gone to the simulator's notes.
bool execute(Simulator& sim, const Command& command);

// Runs the commands in order. Stops early, successfully, when the game ends the director (the app
// has closed), and with a failure when a command fails. Returns the exit code: 0 or 1.
int runScript(Simulator& sim, const std::vector<Command>& commands);

// Says on the notes which scene lines are still waiting for the game's first scene at the end of a
// run, so that a jump that never came is not mistaken for one that did.
void noteOwedJumps(Simulator& sim);

}  // namespace pantrio::sim
