#pragma once

namespace pantrio::player {

// Keeps ALSA's own error lines ("ALSA lib pcm.c: ... Unknown PCM default") off standard error: on a
// machine without a sound device SDL tries ALSA before it falls back, and the player says in one
// line of its own what it plays through. Does nothing where ALSA is not installed.
void quietAlsa();

}  // namespace pantrio::player
