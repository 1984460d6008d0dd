#pragma once

// Planted: the ground floor climbing to a scene.
#include "game/scenes/TQMainLayer.h"
