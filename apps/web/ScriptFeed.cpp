/*
 * Plays a parsed script against the game one frame at a time. The constructor flattens the
 * commands into a list of steps, where a step either takes one frame or is instant. Before each
 * frame, beforeFrame runs the instant steps that are due, then sends the input of one frame step
 * and leaves running the frame to its caller. Losing the WebGL context sets a hold that stops this
 * walk until contextBack clears it.
 */
#include "apps/web/ScriptFeed.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "apps/pantrio-sim/HostLine.h"
#include "apps/pantrio-sim/SceneLine.h"
#include "apps/web/PageInput.h"
#include "apps/web/WebGame.h"
#include "engine/director/Director.h"
#include "engine/engine/Engine.h"
#include "engine/scene/NodeDump.h"
#include "game/app/NativeEntry.h"

#include <emscripten/emscripten.h>

// The canvas as it shows the last frame, sent to the page's server (the test's takes it); a page
// served without one just gets a refusal.
// clang-format off
EM_JS(void, pantrio_page_screenshot, (const char* name), {
    const file = UTF8ToString(name);
    const canvas = Module.canvas;
    Module.pantrioShots = (Module.pantrioShots || 0) + 1;
    canvas.toBlob(function(blob) {
        // The name is encoded so that a slash or question mark in it stays inside one path
        // segment. The script does not wait for the upload.
        fetch("screenshot/" + encodeURIComponent(file), {method : "POST", body : blob})
            .catch(function(e) { console.warn("pantrio-web: screenshot " + file + " not sent: " + e); });
    }, "image/png");
});
// Loses the canvas's context as a browser does under memory pressure, and asks for it back once the
// loss has been reported (the page's restored callback runs the renderer initialisation). 0 when
// the browser cannot lose it on request.
EM_JS(int, pantrio_page_lose_context, (), {
    const gl = Module.canvas.getContext("webgl2");
    const lose = gl ? gl.getExtension("WEBGL_lose_context") : null;
    if (!lose) return 0;
    Module.canvas.addEventListener("webglcontextlost", function() {
        // The zero timeout lets the other listeners of the loss event finish first. One of them
        // has to prevent the event's default action, or the browser will not restore the context.
        setTimeout(function() { lose.restoreContext(); }, 0);
    }, {once : true});
    lose.loseContext();
    return 1;
});
// clang-format on

namespace pantrio::web {
namespace {

// Rounds to the nearest frame: 1.5 s gives 90, 0.01 s gives 1 (from 0.6) and 0.008 s gives 0 (from
// 0.48).
long framesFor(double seconds) {
    return std::lround(seconds * WebGame::kFramesPerSecond);
}

// True when the line lost the WebGL context: the script holds until it is back.
bool runInstant(const sim::Command& command, WebGame& game) {
    using Kind = sim::Command::Kind;
    using AppEvent = sim::Command::AppEvent;
    switch (command.kind) {
        case Kind::Host:
            sim::callHost(command);
            return false;
        case Kind::Scene:
            sim::runSceneWords(command.text);
            return false;
        case Kind::Dump:
            engine::traceDump(game.engine().trace(), game.engine().director().runningScene());
            return false;
        case Kind::App:
            if (command.app == AppEvent::Background) {
                pantrio::applicationDidEnterBackground();
            } else if (command.app == AppEvent::Foreground) {
                // The call in this condition is what loses the context. A result of 0 means
                // nothing was lost, so no restored event will come and the branch below runs the
                // initialisation itself, without a hold.
                pantrio::applicationWillEnterForeground();
            } else if (pantrio_page_lose_context() != 0) {
                return true;
            } else {
                std::cerr << "pantrio-web: this browser cannot lose its WebGL context on request; the "
                             "renderer initialisation is called as if it had\n";
                pantrio::nativeInit(game.options().surfaceWidth, game.options().surfaceHeight);
            }
            return false;
        case Kind::Screenshot:
            pantrio_page_screenshot(command.text.c_str());
            return false;
        default:
            return false;  // wait-net: the page's answers come with its frames
    }
}

}  // namespace

// The loop runs over the member copy, not the parameter, because instant steps keep pointers into
// it. commands_ must not change after this, or those pointers would dangle.
ScriptFeed::ScriptFeed(const std::vector<sim::Command>& commands) : commands_(commands) {
    using Kind = sim::Command::Kind;
    using What = Step::What;
    for (const sim::Command& command : commands_) {
        const engine::Point first(command.x1, command.y1);
        switch (command.kind) {
            case Kind::Wait:
                for (long i = 0; i < framesFor(command.seconds); ++i) {
                    add(What::Frame);
                }
                break;
            case Kind::Tap:
                // Down and up are separate steps, so the game runs a frame with the finger down
                // before it is lifted.
                add(What::Began, first);
                add(What::Ended, first);
                break;
            case Kind::Down:
                add(What::Began, first, command.finger);
                break;
            case Kind::Move:
                add(What::Moved, first, command.finger);
                break;
            case Kind::Up:
                add(What::Ended, first, command.finger);
                break;
            case Kind::Cancel:
                add(What::Cancelled, first);
                break;
            case Kind::Back:
                add(What::Back);
                break;
            case Kind::Drag: {
                const engine::Point to(command.x2, command.y2);
                add(What::Began, first);
                // At least one move is made, so a drag of 0 s still takes three frames: down, a
                // move onto the end point, and up.
                const long count = std::max(1L, framesFor(command.seconds));
                for (long i = 1; i <= count; ++i) {
                    // From the ends each time, as the simulator does, so the last move is on `to`.
                    const float f = static_cast<float>(i) / static_cast<float>(count);
                    // For a drag from x = 100 to x = 400 over 0.05 s, count is 3 and the moves
                    // land on 200, 300 and 400. The last uses `to` itself, so float rounding
                    // cannot shift it.
                    add(What::Moved, i == count ? to
                                                : engine::Point(first.x + (to.x - first.x) * f,
                                                                first.y + (to.y - first.y) * f));
                }
                add(What::Ended, to);
                break;
            }
            // Every other kind takes no frame of its own; it runs just before the next step that
            // does.
            default: {
                Step step;
                step.what = What::Instant;
                step.command = &command;
                steps_.push_back(step);
                break;
            }
        }
    }
}

void ScriptFeed::add(Step::What what, engine::Point at, int finger) {
    Step step;
    step.what = what;
    step.at = at;
    step.finger = finger;
    steps_.push_back(step);
}

ScriptFeed::Next ScriptFeed::beforeFrame(WebGame& game, PageInput& input) {
    using What = Step::What;
    using Phase = PageInput::Phase;
    // Stops right after a line that lost the context. next_ has already moved past that line, so
    // it is not run again when the hold ends, and the instant lines after it wait for the restored
    // context.
    while (!holding_ && next_ < steps_.size() && steps_[next_].what == What::Instant) {
        holding_ = runInstant(*steps_[next_].command, game);
        ++next_;
    }
    if (holding_) {
        return Next::Hold;
    }
    // Checked after the loop, so instant lines at the end of a script still run before Over is
    // returned.
    if (next_ >= steps_.size()) {
        return Next::Over;
    }
    // next_ advances before the caller runs the frame, so done() is already true while the last
    // frame is still to be run.
    const Step& step = steps_[next_++];
    switch (step.what) {
        case What::Began:
            input.touch(Phase::Began, step.finger, step.at);
            break;
        case What::Moved:
            input.touch(Phase::Moved, step.finger, step.at);
            break;
        case What::Ended:
            input.touch(Phase::Ended, step.finger, step.at);
            break;
        case What::Cancelled:
            input.touch(Phase::Cancelled, step.finger, step.at);
            break;
        case What::Back:
            input.backKey();
            break;
        // A plain Frame step sends no input. Instant steps cannot get here, as the loop above has
        // used them up.
        default:
            break;
    }
    return Next::Frame;
}

}  // namespace pantrio::web
