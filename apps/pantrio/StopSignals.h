#pragma once

namespace pantrio::player {

// SIGTERM, SIGINT and SIGHUP end the player at once, as they end the simulator: a signal is the
// system or a terminal asking, not a person at the window, so it opens no exit dialog (the
// window's close button still asks). SDL is told to leave these signals alone, since it would
// turn them into the very quit event the close button sends. Call before SDL starts.
void catchStopSignals();

// True once such a signal arrived; the player's loop looks at every frame.
[[nodiscard]] bool stopSignalled();

}  // namespace pantrio::player
