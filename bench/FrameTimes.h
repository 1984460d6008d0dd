// The time of each frame of a whole visit, and the figures bench/REPORT.md gives for them: the
// mean, the slow tail and the slowest frame. Shared by the counters' benchmarks.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

class FrameTimes {
public:
    // Runs one frame's worth of work and keeps how long it took.
    template <class Step>
    void operator()(Step&& step) {
        const auto start = std::chrono::steady_clock::now();
        step();
        const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
        times_.push_back(took.count());
    }

    // The counters "frames" (a visit), "mean_us", "p99_us", "p999_us" and "slowest_us".
    void report(benchmark::State& state) {
        if (times_.empty()) {
            return;
        }
        double total = 0;
        for (const double t : times_) {
            total += t;
        }
        std::sort(times_.begin(), times_.end());
        const auto quantile = [&](double q) {
            return times_[static_cast<std::size_t>(q * static_cast<double>(times_.size() - 1))];
        };
        state.counters["frames"] =
            static_cast<double>(times_.size()) / static_cast<double>(state.iterations());
        state.counters["mean_us"] = total / static_cast<double>(times_.size());
        state.counters["p99_us"] = quantile(0.99);
        state.counters["p999_us"] = quantile(0.999);
        state.counters["slowest_us"] = times_.back();
    }

private:
    std::vector<double> times_;  // microseconds a frame
};
