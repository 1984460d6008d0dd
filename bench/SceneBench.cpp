// What a steady frame of a counter costs to update: the game booted in the simulator (no renderer,
// no trace kept), the counter opened and settled, then frame after frame with nothing touched. A
// headless frame is the whole update: input, actions, per-frame updates and timers, the
// autorelease pool. Numbers and what they mean: bench/REPORT.md.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "apps/pantrio-sim/Simulator.h"

namespace {

std::unique_ptr<pantrio::sim::Simulator> settledCounter(const std::string& scene, double settle) {
    pantrio::sim::Options options;
    options.seed = 1;
    options.clock = 1700000000;
    std::string error;
    auto sim = pantrio::sim::Simulator::boot(options, {}, error);
    if (!sim) {
        return nullptr;
    }
    sim->wait(1.5);
    sim->jumpToScene(scene);
    sim->wait(settle);
    return sim;
}

// The mean per frame (Google Benchmark's time) and, as counters, the 99th percentile and the slowest
// frame (on a shared machine the slowest is mostly the scheduler's, not the game's).
void steadyFrames(benchmark::State& state, const std::string& scene, double settle) {
    auto sim = settledCounter(scene, settle);
    if (!sim) {
        state.SkipWithError("the simulator did not boot");
        return;
    }
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(state.max_iterations));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        sim->frame();
        const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
        times.push_back(took.count());
    }
    std::sort(times.begin(), times.end());
    state.counters["p99_us"] = times[times.size() * 99 / 100];
    state.counters["slowest_us"] = times.back();
}

void seafoodCounter(benchmark::State& state) {
    steadyFrames(state, "seafood", 8);
}
void vegetableCounter(benchmark::State& state) {
    steadyFrames(state, "vegetables", 15);
}

}  // namespace

BENCHMARK(seafoodCounter)->Iterations(6000)->Unit(benchmark::kMicrosecond);
BENCHMARK(vegetableCounter)->Iterations(6000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
