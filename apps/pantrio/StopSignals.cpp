#include "apps/pantrio/StopSignals.h"

#include <SDL.h>
#include <signal.h>

#include <csignal>
#include <initializer_list>

namespace pantrio::player {
namespace {

// The one thing a signal handler may touch: written there, read by the player's loop.
volatile std::sig_atomic_t stopSignal = 0;

extern "C" void noteStopSignal(int number) {
    stopSignal = number;
}

}  // namespace

void catchStopSignals() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action {};
    action.sa_handler = noteStopSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a frame's wait ends early and the loop sees the signal at once.
    for (const int stop : {SIGTERM, SIGINT, SIGHUP}) {
        sigaction(stop, &action, nullptr);
    }
}

bool stopSignalled() {
    return stopSignal != 0;
}

}  // namespace pantrio::player
