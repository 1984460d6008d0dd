/*
 * Runs the simulator from the command line, from the arguments to the exit code. Options are
 * parsed first, and a monkey run branches off there. Otherwise the script is read and checked in
 * full, then the trace is opened, then the game boots and the commands run one by one. That order
 * means a wrong script neither boots the game nor touches an older trace file. At the end the
 * simulator is destroyed before the trace is flushed and tested, so a failed write still shows in
 * the exit code.
 */
#include "apps/pantrio-sim/App.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "apps/pantrio-sim/InputFiles.h"
#include "apps/pantrio-sim/Monkey.h"
#include "apps/pantrio-sim/SceneLine.h"
#include "apps/pantrio-sim/ScriptRunner.h"
#include "apps/pantrio-sim/Simulator.h"
#include "apps/version/Version.h"
#include "engine/engine/Engine.h"

namespace pantrio::sim {
namespace {

constexpr int kOk = 0;
constexpr int kFileError = 1;
// Covers wrong script lines as well as wrong options. A broken game rule has its own code,
// kFaultExit.
constexpr int kUsageError = 2;

// Empty input is no error: it gives an empty text and true, which then goes through the parser
// like any script.
bool readAll(std::istream& in, std::string& text) {
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    return !in.bad();
}

// The script with the game's rules checked after every frame (--check): as without the checks
// (the trace, screenshots, notes), and the first broken rule stops the run.
int runChecked(Simulator& sim, const std::vector<Command>& commands) {
    // Made before the first command so that the checks cover the whole script, and gone on return,
    // before runMain destroys the simulator it refers to.
    CheckedPlay checks(sim, {});
    for (const Command& command : commands) {
        if (sim.ended()) {
            sim.notes() << "pantrio-sim: the game closed before line " << command.line
                        << "; the rest of the script is skipped\n";
            return kOk;
        }
        if (!execute(sim, command)) {
            return kFileError;
        }
        // Looked at after each command, so the line in the message is the one during which the
        // rule broke.
        if (!checks.fault().empty()) {
            std::cerr << "pantrio-sim: line " << command.line << ": fault " << checks.fault() << '\n';
            return kFaultExit;
        }
    }
    return kOk;
}

}  // namespace

int runMain(const std::vector<std::string>& args, const ScreenshotHook& screenshots,
            const TransportFactory& transports) {
    // Searched for before parsing, so it wins wherever it stands, even beside an option that
    // parseOptions would refuse.
    if (std::find(args.begin(), args.end(), "--version") != args.end()) {
        std::cout << "pantrio-sim " << versionText() << '\n';
        return kOk;
    }
    const OptionsResult parsed = parseOptions(args);
    if (!parsed.error.empty()) {
        std::cerr << "pantrio-sim: " << parsed.error
                  << "\nusage: pantrio-sim [options]; pantrio-sim --help lists them\n";
        return kUsageError;
    }
    if (parsed.help) {
        std::cout << usage();
        return kOk;
    }
    const Options& options = parsed.options;
    // Leaves before the script is read, so a monkey run does not wait on standard input here.
    if (options.monkeyMinutes > 0) {
        return runMonkeyMain(options, transports);
    }

    // The whole script is read and checked before the game boots, so a typo on the last line
    // costs nothing and leaves no half trace behind.
    std::string text;
    if (options.scriptFile.empty()) {
        if (!readAll(std::cin, text)) {
            std::cerr << "pantrio-sim: cannot read the script from standard input\n";
            return kFileError;
        }
    } else if (std::string problem; !readScriptFile(options.scriptFile, text, problem)) {
        std::cerr << "pantrio-sim: " << problem << '\n';
        return kFileError;
    }
    const ParsedScript script = parseScript(text);
    if (script.error) {
        const std::string where = options.scriptFile.empty() ? "standard input" : options.scriptFile;
        std::cerr << "pantrio-sim: " << where << ", " << describe(*script.error) << '\n';
        return kUsageError;
    }

    // Scene names are the game's: checked here, where the game is known, still before the boot.
    for (const Command& command : script.commands) {
        std::string problem;
        // The first unknown scene stops the run. Wrapping the problem in a ScriptError gives it
        // the same message form as a parse error.
        if (command.kind == Command::Kind::Scene && !checkSceneWords(command.text, problem)) {
            const std::string where = options.scriptFile.empty() ? "standard input" : options.scriptFile;
            std::cerr << "pantrio-sim: " << where << ", " << describe(ScriptError{command.line, problem})
                      << '\n';
            return kUsageError;
        }
    }
    // Declared before the simulator, which writes through a plain pointer to it, so that the
    // stream outlives it.
    std::ofstream traceFile;
    std::ostream* trace = &std::cout;
    if (!options.traceFile.empty()) {
        // Opening empties an existing trace, hence its place after all the script checks. Binary
        // mode keeps line ends the same on every platform.
        traceFile.open(options.traceFile, std::ios::binary | std::ios::trunc);
        if (!traceFile) {
            std::cerr << "pantrio-sim: cannot write the trace '" << options.traceFile << "'\n";
            return kFileError;
        }
        trace = &traceFile;
    }

    std::string error;
    auto sim = Simulator::boot(options, Output{trace, false, &std::cerr, transports}, error);
    if (!sim) {
        std::cerr << "pantrio-sim: " << error << '\n';
        return kFileError;
    }
    // One missing value is enough to print both: with only --seed 7 given, the line shows 7 and
    // the clock the run took. They are read from the booted engine, so they are the values in use.
    if (!options.seed || !options.clock) {
        // Say what the time chose, so that a surprising run can be replayed exactly.
        const engine::EngineConfig& config = sim->engine().config();
        std::cerr << "pantrio-sim: this run is --seed " << config.seed << " --clock " << config.clockStart
                  << '\n';
    }
    if (screenshots) {
        sim->setScreenshotHook(screenshots);
    }
    int code = options.checks ? runChecked(*sim, script.commands) : runScript(*sim, script.commands);
    // Needs the live simulator, so it comes before the reset.
    noteOwedJumps(*sim);
    // Destroyed before the flush, so that anything written to the trace during its destruction is
    // covered by the test below.
    sim.reset();
    trace->flush();
    if (!*trace) {
        std::cerr << "pantrio-sim: writing the trace failed\n";
        // Replaces whatever code the script gave, a fault included, since the trace is incomplete.
        code = kFileError;
    }
    return code;
}

}  // namespace pantrio::sim
