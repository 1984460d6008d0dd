/*
 * Turns a parsed host command of a script into the matching call of the game's native functions.
 * Calls that carry a number or a text are made in a switch; the others are looked up in a table.
 */
#include "apps/pantrio-sim/HostLine.h"

#include <array>

#include "game/app/NativeEntry.h"

namespace pantrio::sim {
namespace {

using HostCall = Command::HostCall;

// The host's callbacks without an argument, by script word.
struct PlainCallback {
    HostCall call;
    // Holds only functions without argument or result, so a callback that takes a value needs its
    // own case in callHost.
    void (*native)();
};

constexpr std::array kPlainCallbacks = {
    PlainCallback{HostCall::MovieEnd, pantrio::nativePlayMovieEnd},
    PlainCallback{HostCall::CloseApp, pantrio::nativeCloseApp},
    PlainCallback{HostCall::CancelClose, pantrio::nativeCancleCloseApp},
    PlainCallback{HostCall::CloseApp2, pantrio::nativecloseApp},
    PlainCallback{HostCall::CancelClose2, pantrio::nativecancleCloseApp},
    PlainCallback{HostCall::ToStarGame, pantrio::nativeToStarGame},
};

}  // namespace

void callHost(const Command& command) {
    switch (command.host) {
        case HostCall::OpenLevel:
            pantrio::nativeOpenLevel(command.number);
            return;
        case HostCall::LevelsInfo:
            pantrio::nativeLevelsAboutApp(command.text);
            return;
        case HostCall::Analytics:
            pantrio::nativeUmengAnalytics(command.text);
            return;
        // Leaves the call to the table below; one that is not there either does nothing.
        default:
            break;
    }
    for (const PlainCallback& callback : kPlainCallbacks) {
        if (callback.call == command.host) {
            callback.native();
        }
    }
}

}  // namespace pantrio::sim
