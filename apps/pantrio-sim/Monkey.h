#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "apps/pantrio-sim/GoalPlay.h"
#include "apps/pantrio-sim/Options.h"
#include "apps/pantrio-sim/Simulator.h"

namespace engine {
class Engine;
}

namespace pantrio::sim {

class Simulator;

// A check of a test's own, run after every frame besides the game's (a planted fault, say).
using ExtraCheck = std::function<void(engine::Engine& engine, std::vector<std::string>& faults)>;

// Plays script lines on a simulator and checks, after every frame, the engine's scene checks and
// the running layer's own rules (`SelfCheck`). Besides the simulator's script language it takes
// `scene NAME [ARGS...]`: the running scene is replaced by a row of the game's scene table.
//
//   CheckedPlay play(*sim, {});
//   if (!play.play("tap 640 384", error)) { ... }   // a malformed line
//   if (!play.fault().empty()) { ... }               // the first broken rule
class CheckedPlay {
public:
    CheckedPlay(Simulator& sim, ExtraCheck extra);
    ~CheckedPlay();
    CheckedPlay(const CheckedPlay&) = delete;
    CheckedPlay& operator=(const CheckedPlay&) = delete;

    // False, with `error` set, when the line is not a script line (nothing ran then).
    bool play(std::string_view line, int number, std::string& error);
    // The first broken rule, with the simulated time; empty while all hold.
    [[nodiscard]] const std::string& fault() const { return fault_; }
    // The layers of the scenes that ran, and the input events sent (lines other than waits).
    [[nodiscard]] const std::set<std::string>& scenesSeen() const { return scenes_; }
    [[nodiscard]] long inputs() const { return inputs_; }
    // Renewed with the real time before every line and after every frame (the hang watchdog).
    void setHeartbeat(std::atomic<std::int64_t>* heartbeat);

private:
    void afterFrame();

    struct State;
    Simulator& sim_;
    ExtraCheck extra_;
    std::string fault_;
    std::set<std::string> scenes_;
    long inputs_ = 0;
    std::unique_ptr<State> state_;  // the scene checks and the heartbeat
};

struct MonkeyConfig {
    Options options;          // the simulator's (assets, surface, clock); its seed picks the input too
    double minutes = 10;      // simulated minutes to play
    double hangSeconds = 1;   // a frame longer than this in real time is a fault
    double jumpMinutes = 3;   // about this often it jumps to another scene of the table
    double goalShare = 0.35;  // the share of visits played straight to the scene's goal (GoalPlay.h)
    ExtraCheck extraCheck;
    TransportFactory transports;  // for --network on (Simulator.h)
};

struct MonkeyReport {
    bool fault = false;
    std::string what;                     // the fault
    std::vector<std::string> reproducer;  // the shortest failing prefix, as script lines
    bool reproduced = false;              // the reproducer was replayed and failed again
    double simulatedMinutes = 0;
    std::set<std::string> scenes;  // layers seen running
    long inputs = 0;
    int lives = 0;                // boots: the game closed and started again
    SceneFigureMap sceneFigures;  // per layer: time, visits, endings
};

// Plays the monkey in child processes (a crash or a sanitizer report ends only the child) and, on a
// fault, minimises the lines of the failing boot to the shortest prefix that still fails.
[[nodiscard]] MonkeyReport runMonkey(const MonkeyConfig& config);

// Replays script lines with the checks in a child process; the fault, or "" when none.
[[nodiscard]] std::string replayInChild(const MonkeyConfig& config, const std::vector<std::string>& lines);

// The command that replays the reproducer `scriptFile` as the run played: its seed and clock and
// every option that shapes a run (surface, screen metrics, asset pack, writable folder, network,
// goods-list address, the opening video's end), with the checks on.
[[nodiscard]] std::string replayCommand(const MonkeyConfig& config, const std::string& scriptFile);

// The reproducer file's text: a header saying how to replay it, then the lines.
[[nodiscard]] std::string reproducerText(const MonkeyConfig& config, const MonkeyReport& report);

// pantrio-sim --monkey: prints the figure (exit 0) or the fault and writes the reproducer (exit 3).
int runMonkeyMain(const Options& options, const TransportFactory& transports = {});

inline constexpr int kFaultExit = 3;

}  // namespace pantrio::sim
