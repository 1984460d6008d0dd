/*
 * Plays parsed commands on a Simulator, one after another. runScript checks before each command
 * whether the game has ended, then passes it to execute, which turns its kind into a simulator
 * call; all state between commands lives in the simulator. noteOwedJumps belongs after the last
 * command, while the simulator still exists.
 */
#include "apps/pantrio-sim/ScriptRunner.h"

#include <ostream>

#include "apps/pantrio-sim/HostLine.h"
#include "apps/pantrio-sim/Simulator.h"

namespace pantrio::sim {

bool execute(Simulator& sim, const Command& command) {
    using Kind = Command::Kind;
    using AppEvent = Command::AppEvent;
    const engine::Point first(command.x1, command.y1);
    switch (command.kind) {
        case Kind::Wait:
            sim.wait(command.seconds);
            break;
        case Kind::Tap:
            sim.tap(first);
            break;
        case Kind::Down:
            sim.down(first, command.finger);
            break;
        case Kind::Move:
            sim.move(first, command.finger);
            break;
        case Kind::Up:
            sim.up(first, command.finger);
            break;
        case Kind::Cancel:
            sim.cancel(first);
            break;
        case Kind::Scene:
            // Before the game has its first scene, valid words are only queued in the simulator; a
            // later frame or host line makes the jump.
            sim.jumpToScene(command.text);
            break;
        case Kind::Drag:
            sim.drag(first, {command.x2, command.y2}, command.seconds);
            break;
        case Kind::Back:
            sim.back();
            break;
        case Kind::Host:
            callHost(command);
            // No frame runs for a host line. If the callback has just brought the first scene,
            // this makes the queued jumps now; otherwise a script ending here would leave them
            // waiting.
            sim.runOwedJumps();
            break;
        case Kind::App:
            // Lifecycle events run no frame either, so background and foreground on successive
            // lines happen at the same simulated time.
            if (command.app == AppEvent::Background) {
                sim.enterBackground();
            } else if (command.app == AppEvent::Foreground) {
                sim.enterForeground();
            } else {
                sim.loseContext();
            }
            break;
        case Kind::Dump:
            sim.dump();
            break;
        case Kind::Screenshot: {
            std::string error;
            // This is also true when no renderer is present: the simulator notes the skip and the
            // script goes on.
            if (!sim.screenshot(command.text, error)) {
                sim.notes() << "pantrio-sim: line " << command.line << ": screenshot '" << command.text
                            << "' failed: " << error << '\n';
                return false;
            }
            break;
        }
        case Kind::WaitNet:
            // Running out of real time is only noted, so it does not change the exit code.
            if (!sim.waitNet(command.seconds)) {
                sim.notes() << "pantrio-sim: line " << command.line << ": wait-net gave up after "
                            << command.seconds << " s with requests still in flight\n";
            }
            break;
    }
    return true;
}

int runScript(Simulator& sim, const std::vector<Command>& commands) {
    for (const Command& command : commands) {
        // Testing before each command means a game that closes during the last one returns 0
        // without a note.
        if (sim.ended()) {
            sim.notes() << "pantrio-sim: the game closed before line " << command.line
                        << "; the rest of the script is skipped\n";
            return 0;
        }
        if (!execute(sim, command)) {
            return 1;
        }
    }
    return 0;
}

void noteOwedJumps(Simulator& sim) {
    // The queue is emptied once the director has a scene, so anything left here never ran.
    for (const std::string& words : sim.owedJumps()) {
        sim.notes() << "pantrio-sim: 'scene " << words
                    << "' never took effect: the game's first scene never came (the opening video did not "
                       "end; with --no-auto-movie-end a 'host movie-end' line ends it)\n";
    }
}

}  // namespace pantrio::sim
