#pragma once

namespace engine {

// The tolerance of every time boundary in the engine (actions, timers, fades, particle lifetimes).
// Frame deltas arrive as floats (1/60 s is 0.016666668f) and are summed in double, so a sum that
// should meet a boundary can miss it by a few ulps either way; a boundary counts as met within
// kTimeEpsilon. Ten microseconds is far below a frame (16.7 ms) and far above that rounding.
inline constexpr double kTimeEpsilon = 1e-5;

}  // namespace engine
