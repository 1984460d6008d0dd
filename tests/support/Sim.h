#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "apps/pantrio-sim/Options.h"
#include "apps/pantrio-sim/Simulator.h"
#include "tests/support/NodeView.h"
#include "tests/support/TraceEvent.h"

namespace engine {
class Engine;
}

namespace pantrio::test {

// The game booted in the simulator, for tests: virtual time, scripted touches, host callbacks, the
// trace (kept in memory) and node dumps. Everything a test does goes through the same simulator
// that pantrio-sim runs, so a test reads like a script and a failing script reads like a test.
//
//   Sim sim;                              // seed 1, clock 1700000000, movie ends by itself
//   sim.advance(1.0);
//   EXPECT_EQ(sim.dump().layer(), "TQMainLayer");
//   const std::size_t mark = sim.mark();
//   sim.tap(640, 200);
//   EXPECT_FALSE(sim.eventsSince(mark, "effect").empty());
//
// Errors in the test's own script (a malformed line) fail the test where they happen.
class Sim {
public:
    // Fixed seed and clock, the built asset pack, a fresh writable folder, network off.
    [[nodiscard]] static sim::Options defaultOptions();

    explicit Sim(const sim::Options& options = defaultOptions());
    ~Sim();
    Sim(const Sim&) = delete;
    Sim& operator=(const Sim&) = delete;

    // False when the simulator could not boot (the test has already failed then).
    [[nodiscard]] bool booted() const { return sim_ != nullptr; }
    [[nodiscard]] sim::Simulator& simulator() { return *sim_; }
    [[nodiscard]] engine::Engine& engine();
    // Simulated seconds since boot.
    [[nodiscard]] double now();

    // Script lines, as pantrio-sim reads them ("wait 1\ntap 640 384"). A malformed line fails the
    // test and nothing of the script runs. False when the script did not run to its end.
    bool run(std::string_view script);

    void advance(double seconds);
    void frames(long count);
    // Runs frames until `done()` holds (checked before each frame) or `maxSeconds` have passed.
    // True when it came to hold.
    bool advanceUntil(const std::function<bool()>& done, double maxSeconds);
    void tap(float x, float y);
    void down(float x, float y);
    void move(float x, float y);
    void up(float x, float y);
    void drag(float x1, float y1, float x2, float y2, double seconds = 0.3);
    void back();
    // A host callback in script words: host("movie-end"), host("open-level 3").
    void host(std::string_view words);
    void background();
    void foreground();
    void contextLost();

    // ---- the trace
    [[nodiscard]] const std::vector<std::string>& lines();
    // All lines so far joined by line breaks (for failure messages).
    [[nodiscard]] std::string traceText();
    // The number of lines so far: a mark to read what happened after it.
    [[nodiscard]] std::size_t mark();
    // Events whose `ev` is `ev` ("" for every event), optionally matching `where`.
    using Where = std::function<bool(const Event&)>;
    [[nodiscard]] std::vector<Event> events(std::string_view ev = "", const Where& where = {});
    [[nodiscard]] std::vector<Event> eventsSince(std::size_t mark, std::string_view ev = "",
                                                 const Where& where = {});
    [[nodiscard]] std::optional<Event> lastEvent(std::string_view ev);
    // The texts of the `log` events.
    [[nodiscard]] std::vector<std::string> logs(std::size_t since = 0);
    // Notes of the simulator (skipped screenshots, wait-net time-outs) that pantrio-sim would print
    // on standard error.
    [[nodiscard]] std::string notes() const { return notes_.str(); }

    // Lets the atlases kept for later visits go, with every picture nothing else holds: what the
    // texture cache has afterwards is what the scenes hold.
    void dropKeptAtlases();

    // Writes a `dump` event now and returns it parsed.
    [[nodiscard]] Dump dump();

private:
    const Event& parsed(std::size_t index);

    std::ostringstream notes_;
    std::unique_ptr<sim::Simulator> sim_;
    std::vector<Event> parsed_;
};

}  // namespace pantrio::test
