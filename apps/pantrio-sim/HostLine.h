#pragma once

#include "apps/pantrio-sim/Script.h"

namespace pantrio::sim {

// Calls the game's native callback that a `host ...` script line names, as the host would.
void callHost(const Command& command);

}  // namespace pantrio::sim
