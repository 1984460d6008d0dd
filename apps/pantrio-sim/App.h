#pragma once

#include <string>
#include <vector>

#include "apps/pantrio-sim/Simulator.h"

namespace pantrio::sim {

// The whole pantrio-sim program: reads the options (the arguments after the program name), the
// script and the trace destination, boots the simulator and runs the script. Returns the exit code:
// 0 the script ran, 1 a file could not be read or written, 2 a wrong command line or script line.
// A renderer backend passes its screenshot hook here, a network backend its transports.
int runMain(const std::vector<std::string>& args, const ScreenshotHook& screenshots = {},
            const TransportFactory& transports = {});

}  // namespace pantrio::sim
