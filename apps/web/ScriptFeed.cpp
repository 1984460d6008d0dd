#include "apps/web/ScriptFeed.h"

#include <algorithm>
#include <cmath>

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
        fetch("screenshot/" + encodeURIComponent(file), {method : "POST", body : blob})
            .catch(function(e) { console.warn("pantrio-web: screenshot " + file + " not sent: " + e); });
    }, "image/png");
});
// clang-format on

namespace pantrio::web {
namespace {

long framesFor(double seconds) {
    return std::lround(seconds * WebGame::kFramesPerSecond);
}

void runInstant(const sim::Command& command, WebGame& game) {
    using Kind = sim::Command::Kind;
    using AppEvent = sim::Command::AppEvent;
    switch (command.kind) {
        case Kind::Host:
            sim::callHost(command);
            return;
        case Kind::Scene:
            sim::runSceneWords(command.text);
            return;
        case Kind::Dump:
            engine::traceDump(game.engine().trace(), game.engine().director().runningScene());
            return;
        case Kind::App:
            if (command.app == AppEvent::Background) {
                pantrio::applicationDidEnterBackground();
            } else if (command.app == AppEvent::Foreground) {
                pantrio::applicationWillEnterForeground();
            } else {
                pantrio::nativeInit(game.options().surfaceWidth, game.options().surfaceHeight);
            }
            return;
        case Kind::Screenshot:
            pantrio_page_screenshot(command.text.c_str());
            return;
        default:
            return;  // wait-net: the page is off line
    }
}

}  // namespace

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
                const long count = std::max(1L, framesFor(command.seconds));
                for (long i = 1; i <= count; ++i) {
                    // From the ends each time, as the simulator does, so the last move is on `to`.
                    const float f = static_cast<float>(i) / static_cast<float>(count);
                    add(What::Moved, i == count ? to
                                                : engine::Point(first.x + (to.x - first.x) * f,
                                                                first.y + (to.y - first.y) * f));
                }
                add(What::Ended, to);
                break;
            }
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

bool ScriptFeed::beforeFrame(WebGame& game, PageInput& input) {
    using What = Step::What;
    using Phase = PageInput::Phase;
    while (next_ < steps_.size() && steps_[next_].what == What::Instant) {
        runInstant(*steps_[next_].command, game);
        ++next_;
    }
    if (next_ >= steps_.size()) {
        return false;
    }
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
        default:
            break;
    }
    return true;
}

}  // namespace pantrio::web
