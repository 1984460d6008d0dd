#pragma once

#include "game/app/toolkit/Frames.h"

// The counters' frame helpers are the ground floor's (game/app/toolkit/Frames.h); the old names stay
// for the counters that still call them by these.
namespace pantrio::counter_frames {

using frame_kit::animationOf;
using frame_kit::frameOrMissing;
using frame_kit::numbered;

}  // namespace pantrio::counter_frames
