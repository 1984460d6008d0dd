#pragma once

#include "game/host/HostCalls.h"
// Planted: the game reaching up into an app.
#include "apps/pantrio-sim/Simulator.h"
