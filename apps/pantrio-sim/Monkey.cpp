/*
 * Plays the game with random input in forked child processes and turns a fault into a script that
 * reproduces it. Each boot runs in a child which sends its script lines, faults and figures up a
 * pipe as one-line records; the parent adds them up and boots again until the simulated minutes
 * are played. Inside a child, CheckedPlay runs the lines and checks rules after each frame, while
 * a watchdog thread shares its heartbeat to catch hangs. On a fault the parent replays prefixes of
 * the recorded lines in new children to find a short one that still fails. Replays and the printed
 * command depend on the same seed and clock defaults as the first run.
 */
#include "apps/pantrio-sim/Monkey.h"

#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <thread>

#include "apps/pantrio-sim/MonkeyInput.h"
#include "apps/pantrio-sim/Quoted.h"
#include "apps/pantrio-sim/SceneLine.h"
#include "apps/pantrio-sim/Script.h"
#include "apps/pantrio-sim/ScriptRunner.h"
#include "apps/pantrio-sim/Simulator.h"
#include "engine/core/TypeName.h"
#include "engine/director/Director.h"
#include "engine/engine/Engine.h"
#include "engine/engine/SceneChecks.h"
#include "engine/resources/FileUtils.h"
#include "engine/scene/Scene.h"
#include "game/app/SceneTable.h"
#include "game/app/toolkit/SelfCheck.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PANTRIO_LEAK_CHECK 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define PANTRIO_LEAK_CHECK 1
#endif
#ifdef PANTRIO_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace pantrio::sim {
namespace {

// Without --clock the monkey still plays the same game for the same seed.
constexpr std::int64_t kMonkeyClock = 1700000000;

// The steady clock never jumps when the system time is changed, so differences between two calls
// are real elapsed time.
std::int64_t steadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// fixed(12.3456, 3) gives "12.346"; a result beyond 63 characters would be cut, not overflow the
// buffer.
std::string fixed(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

// ---- the records a child process sends its parent, one line each: "L line" before a script line
// runs, "F text" for a fault, "P figures" of a scene (GoalPlay.h) and "S seconds inputs ended
// scene,scene,..." at a good end.

void record(int fd, char kind, std::string_view text) {
    // `text` must hold no line break: the parent splits the stream at '\n' and would take the rest
    // for another record. The line is built whole before it is written because the game thread and
    // the watchdog share the descriptor.
    std::string out(1, kind);
    out += ' ';
    out += text;
    out += '\n';
    // A failure means the parent is gone: nobody is listening.
    static_cast<void>(engine::writeAll(fd, out));
}

struct ChildResult {
    std::vector<std::string> lines;    // the L records
    // An empty fault is what callers read as success, so a child that dies without an F record
    // gets a text made from its exit status.
    std::string fault;                 // the F record
    std::string summary;               // the S record
    std::vector<std::string> figures;  // the P records
    int status = 0;
};

// Runs `body` in a child process that writes records to the given descriptor and never returns.
ChildResult runChild(const std::function<void(int fd)>& body) {
    ChildResult result;
    int fds[2];
    if (::pipe(fds) != 0) {
        result.fault = "the monkey cannot make a pipe: " + std::string(std::strerror(errno));
        return result;
    }
    // Output still buffered at the fork would exist in both processes and could be printed twice.
    std::cout.flush();
    std::cerr.flush();
    const pid_t pid = ::fork();
    if (pid < 0) {
        result.fault = "the monkey cannot start a process: " + std::string(std::strerror(errno));
        ::close(fds[0]);
        ::close(fds[1]);
        return result;
    }
    if (pid == 0) {
        ::close(fds[0]);
        // `body` is expected to end the process itself; the exit after it keeps a returning body
        // from running on as a second parent. It is _exit so that the exit handlers and stream
        // buffers copied from the parent are left alone.
        body(fds[1]);
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string pending;
    char buffer[65536];
    // Reads until the last write end of the pipe is closed, which is why the parent closed its own
    // copy first: otherwise the loop would wait forever. Reading comes before waitpid because a
    // child facing a full pipe would block and never exit.
    for (;;) {
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        pending.append(buffer, static_cast<std::size_t>(n));
        // A read can end in the middle of a record. With "L back\nL ta" in `pending`, one record
        // is taken and "L ta" stays for the next read to complete.
        std::size_t start = 0;
        for (std::size_t end; (end = pending.find('\n', start)) != std::string::npos; start = end + 1) {
            const std::string_view rec(pending.data() + start, end - start);
            // Shorter than a kind and its space; substr(2) below relies on this.
            if (rec.size() < 2) {
                continue;
            }
            const std::string text(rec.substr(2));
            switch (rec[0]) {
                case 'L':
                    result.lines.push_back(text);
                    break;
                case 'F':
                    // The first fault wins, as a later one may only follow from it.
                    result.fault = result.fault.empty() ? text : result.fault;
                    break;
                case 'S':
                    result.summary = text;
                    break;
                case 'P':
                    result.figures.push_back(text);
                    break;
                default:
                    break;
            }
        }
        pending.erase(0, start);
    }
    ::close(fds[0]);
    // Retried when a signal interrupts it, so that the child is reaped and `status` is really
    // filled in.
    while (::waitpid(pid, &result.status, 0) < 0 && errno == EINTR) {
    }
    // Status is only looked at when no F record came: a child that reported its own fault also
    // exits with a nonzero code, and its text says more.
    if (result.fault.empty()) {
        if (WIFSIGNALED(result.status)) {
            const int sig = WTERMSIG(result.status);
            result.fault = "the game crashed: signal " + std::to_string(sig) + " (" + strsignal(sig) + ")";
        } else if (WIFEXITED(result.status) && WEXITSTATUS(result.status) != 0) {
            result.fault = "the game ended with exit code " + std::to_string(WEXITSTATUS(result.status)) +
                           " (a sanitizer report, see above)";
        }
    }
    return result;
}

// A frame that runs too long is a hang: a thread of the child watches the heartbeat that every
// frame and every line renew, and ends the child with a fault record. "Too long" is measured in the
// game thread's processor time, so that a loaded machine or a slow disk sync (the store's flush
// syncs on the game's thread) is no hang; a frame that waits without working is one too once it has
// waited ten times as long in real time.
class Watchdog {
public:
    // Must be constructed on the thread that runs the game, since pthread_self() picks the thread
    // whose processor time is watched.
    Watchdog(double seconds, int fd)
        : limit_(static_cast<std::int64_t>(seconds * 1e9)), fd_(fd), game_(::pthread_self()) {
        // Set before the thread starts, or its first look would compare the current time with a
        // beat of zero and report a hang at once.
        beat_ = steadyNanoseconds();
        if (::pthread_getcpuclockid(game_, &gameClock_) != 0) {
            gameClock_ = CLOCK_THREAD_CPUTIME_ID;  // unreachable on Linux; only real time is watched then
            cpuWatched_ = false;
        }
        thread_ = std::thread([this] { watch(); });
    }
    // Waits for the thread to see the flag, normally within one 20 ms sleep, so that it never
    // touches members that are gone.
    ~Watchdog() {
        stop_ = true;
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;
    // The pointer is good for as long as the watchdog lives, so whoever renews the beat has to be
    // destroyed before it.
    std::atomic<std::int64_t>* heartbeat() { return &beat_; }

private:
    // Processor time used so far by the game thread, in nanoseconds; only differences between two
    // readings matter.
    std::int64_t gameCpu() const {
        timespec t{};
        ::clock_gettime(gameClock_, &t);
        return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
    }

    void watch() {
        std::int64_t seenBeat = beat_.load();
        std::int64_t cpuAtBeat = cpuWatched_ ? gameCpu() : 0;
        while (!stop_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            const std::int64_t beat = beat_.load();
            // A new beat means the game moved on, so the processor time is counted afresh from
            // here. The reading is taken at the poll, up to about 20 ms after the beat itself,
            // which makes the busy limit slightly lenient.
            if (beat != seenBeat) {
                seenBeat = beat;
                cpuAtBeat = cpuWatched_ ? gameCpu() : 0;
                continue;
            }
            const bool busy = cpuWatched_ && gameCpu() - cpuAtBeat > limit_;
            // With a limit of 1 s, a frame is busy past 1 s of processor time and stuck past 10 s
            // of real time. Without the processor clock there is only the real time to go by, and
            // it gets the plain limit.
            const bool stuck = steadyNanoseconds() - beat > limit_ * (cpuWatched_ ? 10 : 1);
            // The game thread cannot be unwound while it hangs, so the whole process is ended from
            // this thread once the record is out.
            if (busy || stuck) {
                const double seconds = static_cast<double>(limit_) / 1e9;
                record(fd_, 'F',
                       busy ? "hang: a frame ran over " + fixed(seconds, 1) + " s of processor time"
                            : "hang: a frame waited over " + fixed(seconds * 10, 1) + " s of real time");
                ::_exit(kFaultExit);
            }
        }
    }
    std::int64_t limit_;
    int fd_;
    pthread_t game_;
    clockid_t gameClock_{};
    // Written before the thread starts and not changed after, so it needs no atomic.
    bool cpuWatched_ = true;
    // Stored by the game thread through CheckedPlay and read by the watching thread, hence atomic.
    std::atomic<std::int64_t> beat_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Fills in the clock and the seed when the user gave none, so callers can dereference both. Play,
// replay and the printed command all go through here; a default that differed between them would
// make a replay another game.
Options checkedOptions(const MonkeyConfig& config) {
    Options options = config.options;
    options.checks = true;
    options.verbose = false;
    options.clock = options.clock.value_or(kMonkeyClock);
    options.seed = options.seed.value_or(1);
    return options;
}

// Leaks are a fault like any other: checked once the game has shut down.
bool leaksFound() {
#ifdef PANTRIO_LEAK_CHECK
    // The recoverable check prints its report and returns, which leaves the process alive to send
    // the fault record.
    return __lsan_do_recoverable_leak_check() != 0;
#else
    return false;
#endif
}

// Comes after the simulator is destroyed, so that what its shutdown fails to release counts as a
// leak. The check is made by hand because _exit runs no exit handlers.
[[noreturn]] void finish(int fd, const std::string& summary) {
    if (leaksFound()) {
        record(fd, 'F', "memory leaked (the report is above)");
        ::_exit(kFaultExit);
    }
    record(fd, 'S', summary);
    ::_exit(0);
}

// One boot of the game in a child: random input until `seconds` of simulated time or the game closes.
[[noreturn]] void playLife(const MonkeyConfig& config, int life, double seconds, int fd) {
    std::ostringstream notes;
    std::string error;
    auto sim =
        Simulator::boot(checkedOptions(config), Output{nullptr, false, &notes, config.transports}, error);
    if (!sim) {
        record(fd, 'F', "the simulator did not boot: " + error);
        ::_exit(kFaultExit);
    }
    std::string summary;
    {
        // Declared before the play that renews its heartbeat, so it is destroyed after it. It
        // starts once the boot is over, which leaves boot time out of the hang limit.
        Watchdog watchdog(config.hangSeconds, fd);
        CheckedPlay play(*sim, config.extraCheck);
        play.setHeartbeat(watchdog.heartbeat());
        GoalPlay goals(*sim, config.goalShare);
        // The boot number goes into the low bits, so each boot of one run draws its own stream:
        // seed 1 and life 2 give 65536 ^ 2 = 65538.
        MonkeyInput input((static_cast<std::uint64_t>(*checkedOptions(config).seed) << 16) ^
                          static_cast<std::uint64_t>(life));
        const double jump = config.jumpMinutes * 60;
        // With the default 3 minutes the interval is 180 s, and the first jump falls due between
        // 90 s and 270 s.
        double nextJump = input.between(0.5, 1.5) * jump;
        int number = 0;
        engine::Director& director = sim->engine().director();
        while (!sim->ended() && director.uptime() < seconds && !input.closed()) {
            std::vector<std::string> lines;
            // The goal player is told of each round before and after its lines, and decides in
            // between whether it supplies them itself.
            goals.beforeEvent(input);
            if (goals.playing()) {
                lines = goals.next(input);  // a visit played straight is not cut short by a jump
            } else if (director.uptime() >= nextJump) {
                lines = input.jump(pantrio::sceneTable());
                // Counted from the planned time, not from now: after a long goal visit more than
                // one jump may be due, and they come in successive rounds.
                nextJump += input.between(0.5, 1.5) * jump;
                goals.noteJump();
            } else {
                // The offer is taken anew for each event, as the boxes move or vanish while the
                // game runs.
                lines = input.next(touchOfferOf(sim->engine()));
            }
            for (const std::string& line : lines) {
                // Sent before the line runs. If the line crashes or hangs the game, the parent
                // already has it as the last one of the reproducer.
                record(fd, 'L', line);
                if (!play.play(line, ++number, error)) {
                    record(fd, 'F', "the monkey wrote a line the simulator refuses: " + error);
                    ::_exit(kFaultExit);
                }
                // A broken rule does not make play() return false, so it is asked for after each
                // line.
                if (!play.fault().empty()) {
                    record(fd, 'F', play.fault());
                    ::_exit(kFaultExit);
                }
            }
            goals.afterEvent();
        }
        for (const auto& [layer, figures] : goals.figures()) {
            record(fd, 'P', figuresRecord(layer, figures));
        }
        // Reads like "600.000 812 0 A,B,": simulated seconds, input events, 1 when the game
        // closed, then the scene layers. runMonkey parses the fields in this order and copes with
        // the trailing comma.
        summary = fixed(director.uptime(), 3) + " " + std::to_string(play.inputs()) + " " +
                  (sim->ended() || input.closed() ? "1" : "0") + " ";
        for (const std::string& scene : play.scenesSeen()) {
            summary += scene + ",";
        }
    }
    // The block above has ended first: CheckedPlay's destructor takes its hook off the simulator
    // and so needs it alive.
    sim.reset();
    finish(fd, summary);
}

// Runs given lines with the checks and the watchdog of playLife but draws no random input, so the
// result depends on the lines and the options alone. Lines left over after the game has closed are
// skipped without a fault. The summary stays empty because replayInChild reads only the fault.
[[noreturn]] void replayLines(const MonkeyConfig& config, const std::vector<std::string>& lines, int fd) {
    std::ostringstream notes;
    std::string error;
    auto sim =
        Simulator::boot(checkedOptions(config), Output{nullptr, false, &notes, config.transports}, error);
    if (!sim) {
        record(fd, 'F', "the simulator did not boot: " + error);
        ::_exit(kFaultExit);
    }
    {
        Watchdog watchdog(config.hangSeconds, fd);
        CheckedPlay play(*sim, config.extraCheck);
        play.setHeartbeat(watchdog.heartbeat());
        int number = 0;
        for (const std::string& line : lines) {
            if (sim->ended()) {
                break;
            }
            if (!play.play(line, ++number, error)) {
                record(fd, 'F', "line " + std::to_string(number) + ": " + error);
                ::_exit(kFaultExit);
            }
            if (!play.fault().empty()) {
                record(fd, 'F', play.fault());
                ::_exit(kFaultExit);
            }
        }
    }
    sim.reset();
    finish(fd, "");
}

}  // namespace

// ---- CheckedPlay

struct CheckedPlay::State {
    engine::SceneChecks checks;
    std::atomic<std::int64_t>* heartbeat = nullptr;
};

// The hook captures `this`, which is why the class cannot be copied and why the destructor must
// remove the hook.
CheckedPlay::CheckedPlay(Simulator& sim, ExtraCheck extra)
    : sim_(sim), extra_(std::move(extra)), state_(new State{engine::SceneChecks(sim.engine())}) {
    sim_.setFrameHook([this] { afterFrame(); });
}

CheckedPlay::~CheckedPlay() {
    sim_.setFrameHook({});
}

void CheckedPlay::setHeartbeat(std::atomic<std::int64_t>* heartbeat) {
    state_->heartbeat = heartbeat;
}

// Runs from the simulator's frame hook. The beat is renewed first, so the time the checks take
// counts towards the next interval and a check that hangs is caught too.
void CheckedPlay::afterFrame() {
    if (state_->heartbeat != nullptr) {
        state_->heartbeat->store(steadyNanoseconds());
    }
    engine::Engine& engine = sim_.engine();
    std::vector<std::string> faults;
    state_->checks.afterFrame(faults);
    // There may be no running scene; the engine's checks and the extra check still run then.
    if (const engine::Scene* scene = engine.director().runningScene()) {
        for (const auto& child : scene->children()) {
            // Only direct children of the scene are asked for their rules; a SelfCheck deeper in
            // the tree is not reached from here.
            if (const auto* rules = dynamic_cast<const pantrio::SelfCheck*>(child.get())) {
                rules->selfCheck(faults);
            }
        }
        if (!scene->children().empty()) {
            // A scene is known by the type of its first child.
            scenes_.insert(engine::typeName(*scene->children().front()));
        }
    }
    if (extra_) {
        extra_(engine, faults);
    }
    // Only the first frame with faults is kept. Three faults in one frame at 12.5 s read "at
    // 12.500 s: " with the first text and " (and 2 more)".
    if (!faults.empty() && fault_.empty()) {
        fault_ = "at " + fixed(engine.director().uptime(), 3) + " s: " + faults.front();
        if (faults.size() > 1) {
            fault_ += " (and " + std::to_string(faults.size() - 1) + " more)";
        }
    }
}

// Returns false for a line that cannot be parsed, names a bad scene or fails to run. A rule broken
// while the line runs still returns true and shows up in fault().
bool CheckedPlay::play(std::string_view line, int number, std::string& error) {
    if (state_->heartbeat != nullptr) {
        state_->heartbeat->store(steadyNanoseconds());
    }
    const ParsedLine parsed = parseLine(line, number);
    if (parsed.error) {
        error = parsed.error->message;
        return false;
    }
    if (!parsed.command) {
        return true;  // blank or a comment
    }
    // Checked before anything runs or is counted, so a bad scene line leaves the game and the
    // input count as they were.
    if (parsed.command->kind == Command::Kind::Scene && !checkSceneWords(parsed.command->text, error)) {
        return false;
    }
    // Every line but a wait is an input event (a scene jump counts as one).
    const Command::Kind kind = parsed.command->kind;
    if (kind != Command::Kind::Wait && kind != Command::Kind::Dump && kind != Command::Kind::WaitNet) {
        ++inputs_;
    }
    if (!execute(sim_, *parsed.command)) {
        error = "the line could not run";
        return false;
    }
    return true;
}

// ---- the monkey

std::string replayInChild(const MonkeyConfig& config, const std::vector<std::string>& lines) {
    // Capturing by reference works across the fork: the child has its own copy of this stack
    // frame, and runChild waits for it to end.
    const ChildResult r = runChild([&](int fd) { replayLines(config, lines, fd); });
    return r.fault;
}

// Boots the game again and again until the target time is reached, each time asking only for the
// time that is left. A game that closes itself early is therefore simply started again under the
// next life number.
MonkeyReport runMonkey(const MonkeyConfig& config) {
    MonkeyReport report;
    const double target = config.minutes * 60;
    double played = 0;
    while (played < target) {
        const double left = target - played;
        const int life = report.lives++;
        ChildResult r = runChild([&](int fd) { playLife(config, life, left, fd); });
        if (!r.fault.empty()) {
            // Returns from this branch without adding the failing boot's time, inputs or scenes;
            // the totals cover the boots before it.
            report.fault = true;
            report.what = r.fault;
            // The shortest prefix that still fails: a replay of the same lines is the same run.
            const auto fails = [&](std::size_t n) {
                const std::vector<std::string> prefix(r.lines.begin(),
                                                      r.lines.begin() + static_cast<long>(n));
                return !replayInChild(config, prefix).empty();
            };
            std::size_t hi = r.lines.size();
            // The full list is tried first, because the search below means nothing unless its
            // upper end fails. When it does not fail again, all the lines are kept.
            report.reproduced = fails(hi);
            if (report.reproduced) {
                std::size_t lo = 0;
                // Halves the range between `lo`, taken to pass, and `hi`, known to fail; zero
                // lines are taken to pass without a try. With 10 lines where the 7th breaks the
                // game: 5 passes, 7 fails, 6 passes, so 7 lines remain. Each try is a whole boot,
                // about ten of them for 1000 lines. Any fault counts as failing, not just the same
                // text.
                while (hi - lo > 1) {
                    const std::size_t mid = lo + (hi - lo) / 2;
                    (fails(mid) ? hi : lo) = mid;
                }
            }
            report.reproducer.assign(r.lines.begin(), r.lines.begin() + static_cast<long>(hi));
            return report;
        }
        std::istringstream summary(r.summary);
        double seconds = 0;
        long inputs = 0;
        int ended = 0;
        std::string scenes;
        summary >> seconds >> inputs >> ended >> scenes;
        played += seconds;
        report.inputs += inputs;
        report.simulatedMinutes = played / 60;
        for (const std::string& figures : r.figures) {
            mergeFiguresRecord(figures, report.sceneFigures);
        }
        // "A,B," yields A, then B, and stops as `start` reaches the end. Without a comma the rest
        // of the text is taken as one name.
        for (std::size_t start = 0; start < scenes.size();) {
            const std::size_t comma = scenes.find(',', start);
            report.scenes.insert(scenes.substr(start, comma - start));
            start = comma == std::string::npos ? scenes.size() : comma + 1;
        }
        if (!ended && seconds < left - 1) {
            break;  // the boot stopped early without closing: nothing more would come of it
        }
    }
    return report;
}

// Options equal to their defaults are left out, while seed and clock are always written, even when
// they came from checkedOptions.
std::string replayCommand(const MonkeyConfig& config, const std::string& scriptFile) {
    const Options options = checkedOptions(config);
    const Options defaults;
    std::string line = "pantrio-sim --check --seed " + std::to_string(*options.seed) + " --clock " +
                       std::to_string(*options.clock);
    // Every option that shapes the run, or the replay plays another game than the one that failed.
    const auto add = [&line](const std::string& option, const std::string& value) {
        // An empty value gives a bare flag; others are quoted for the shell, so a folder with
        // spaces stays one word.
        line += " " + option + (value.empty() ? "" : " " + shellWord(value));
    };
    if (options.surfaceWidth != defaults.surfaceWidth || options.surfaceHeight != defaults.surfaceHeight) {
        add("--surface", std::to_string(options.surfaceWidth) + "x" + std::to_string(options.surfaceHeight));
    }
    // The option takes both figures, so both are written when either differs.
    if (options.dotsPerInch != defaults.dotsPerInch || options.screenScale != defaults.screenScale) {
        std::ostringstream metrics;
        metrics << options.dotsPerInch << "," << options.screenScale;
        add("--screen-metrics", metrics.str());
    }
    if (!options.assetsDir.empty()) {
        add("--assets", options.assetsDir);
    }
    if (!options.writableDir.empty()) {
        add("--writable", options.writableDir);
    }
    if (options.network) {
        add("--network", "on");
    }
    if (!options.goodsUrl.empty()) {
        add("--goods-url", options.goodsUrl);
    }
    if (!options.autoMovieEnd) {
        add("--no-auto-movie-end", "");
    }
    return line + " --script " + shellWord(scriptFile);
}

// The header lines start with '#', which the script parser skips, so the text can be replayed as
// it is. The fault fits on one header line because it came through a one-line record. THIS-FILE
// stands in the command since the text does not know where it will be saved.
std::string reproducerText(const MonkeyConfig& config, const MonkeyReport& report) {
    const Options options = checkedOptions(config);
    std::string text =
        "# The monkey's reproducer (seed " + std::to_string(*options.seed) + "): " + report.what + "\n";
    text += "# Replay: " + replayCommand(config, "THIS-FILE") + "\n";
    for (const std::string& line : report.reproducer) {
        text += line + "\n";
    }
    return text;
}

int runMonkeyMain(const Options& options, const TransportFactory& transports) {
    MonkeyConfig config;
    config.options = options;
    config.transports = transports;
    config.minutes = options.monkeyMinutes;
    // Gives the seed really played, for the messages and the file name, when the user named none.
    const Options used = checkedOptions(config);
    const MonkeyReport report = runMonkey(config);
    if (!report.fault) {
        std::string scenes;
        for (const std::string& scene : report.scenes) {
            scenes += (scenes.empty() ? "" : ", ") + scene;
        }
        std::cout << "monkey: " << fixed(report.simulatedMinutes, 1)
                  << " simulated minutes without a fault (seed " << *used.seed << "), "
                  << report.scenes.size() << " scenes seen (" << scenes << "), " << report.inputs
                  << " input events, " << report.lives << " boot(s)\n";
        std::cout << sceneFiguresText(report.sceneFigures);
        return 0;
    }
    // Seed 7 without a given name writes "monkey-seed-7.script" in the current folder.
    const std::string file = options.reproducerFile.empty()
                                 ? "monkey-seed-" + std::to_string(*used.seed) + ".script"
                                 : options.reproducerFile;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << reproducerText(config, report);
    // Closed before the stream is tested, so that a write failing at the last flush is noticed as
    // well.
    out.close();
    std::cerr << "monkey: fault (seed " << *used.seed << "): " << report.what << '\n';
    if (!out) {
        std::cerr << "monkey: cannot write the reproducer '" << file << "'\n";
    } else {
        std::cerr << "monkey: the reproducer (" << report.reproducer.size() << " lines"
                  << (report.reproduced ? "" : ", which did not fail again on replay") << ") is in " << file
                  << "\nmonkey: replay with: " << replayCommand(config, file) << '\n';
    }
    // The exit code reports the fault even when the reproducer could not be written.
    return kFaultExit;
}

}  // namespace pantrio::sim
