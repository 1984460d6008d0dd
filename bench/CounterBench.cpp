// How long a frame of the toy and the clothes counter takes to update (the director's whole main
// loop with no renderer, which is the simulator's frame): the shelf waiting with the list down, a
// good carried by a moving finger, and whole visits with their slowest frame. Numbers and what they
// mean: bench/REPORT.md.
#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FrameTimes.h"
#include "apps/pantrio-sim/Simulator.h"
#include "engine/director/Director.h"
#include "engine/engine/Engine.h"
#include "engine/scene/Scene.h"
#include "game/counters/toys_clothes/ToysClothesLayer.h"

namespace {

using pantrio::sim::Simulator;

constexpr engine::Point kIntoBox{575, 150};
constexpr int kListDown = 16 * Simulator::kFramesPerSecond;  // the list is down and the shelf open

std::unique_ptr<Simulator> boot(std::ostream& notes) {
    pantrio::sim::Options options;
    options.seed = 1;
    options.clock = 1700000000;
    std::string error;
    auto sim = Simulator::boot(options, pantrio::sim::Output{nullptr, false, &notes, {}}, error);
    if (sim) {
        sim->wait(1.5);
    }
    return sim;
}

pantrio::ToysClothesLayer* runningCounter(Simulator& sim) {
    engine::Scene* scene = sim.engine().director().runningScene();
    if (scene == nullptr || scene->children().empty()) {
        return nullptr;
    }
    return dynamic_cast<pantrio::ToysClothesLayer*>(scene->children().front().get());
}

// The counter with its list down and the shelf open; null, with the benchmark told, when the
// simulator did not boot.
std::unique_ptr<Simulator> listDown(benchmark::State& state, const char* scene, std::ostream& notes) {
    auto sim = boot(notes);
    if (!sim) {
        state.SkipWithError("the simulator did not boot");
        return nullptr;
    }
    sim->jumpToScene(scene);
    sim->frames(kListDown);
    return sim;
}

void BM_ShelfWaiting(benchmark::State& state, const char* scene) {
    std::ostringstream notes;
    auto sim = listDown(state, scene, notes);
    if (!sim) {
        return;
    }
    for (auto _ : state) {
        sim->frame();
    }
}

void BM_GoodCarried(benchmark::State& state, const char* scene) {
    std::ostringstream notes;
    auto sim = listDown(state, scene, notes);
    if (!sim) {
        return;
    }
    const pantrio::ToysClothesLayer* counter = runningCounter(*sim);
    const engine::Node* good =
        counter != nullptr ? counter->childByTag(20 + counter->buyNumAry().front()) : nullptr;
    if (good == nullptr) {
        state.SkipWithError("no listed good on the shelf");
        return;
    }
    const engine::Point from = good->position();
    sim->down(from);
    sim->wait(0.3);
    long f = 0;
    for (auto _ : state) {
        ++f;
        sim->move({from.x - static_cast<float>(f % 200), from.y - static_cast<float>(f % 300)});
    }
    sim->up(from);
}

// Whole visits, frame by frame from the scene's arrival to the pay button: the goods appearing, the
// list coming down, each listed good carried into the box, the wrapping. Each step below is one
// frame; the counters give the mean frame, the 99th and 99.9th percentiles and the slowest (on a
// shared machine the slowest is mostly the machine's, not the frame's).
void BM_WholeVisit(benchmark::State& state, const char* scene) {
    std::ostringstream notes;
    auto sim = boot(notes);
    if (!sim) {
        state.SkipWithError("the simulator did not boot");
        return;
    }
    FrameTimes timed;
    for (auto _ : state) {
        state.PauseTiming();
        sim->jumpToScene("chooser");
        sim->wait(1);
        sim->jumpToScene(scene);
        state.ResumeTiming();
        for (int i = 0; i < kListDown; ++i) {
            timed([&] { sim->frame(); });
        }
        const pantrio::ToysClothesLayer* counter = runningCounter(*sim);
        if (counter == nullptr) {
            state.SkipWithError("no counter runs");
            return;
        }
        for (const int k : std::vector<int>(counter->buyNumAry())) {
            const engine::Point from = counter->childByTag(20 + k)->position();
            timed([&] { sim->down(from); });
            for (int step = 1; step <= 18; ++step) {
                const float a = static_cast<float>(step) / 18;
                timed([&] {
                    sim->move({from.x + (kIntoBox.x - from.x) * a, from.y + (kIntoBox.y - from.y) * a});
                });
            }
            timed([&] { sim->up(kIntoBox); });
            for (int i = 0; i < 45; ++i) {
                timed([&] { sim->frame(); });
            }
        }
        for (int i = 0; i < 4 * Simulator::kFramesPerSecond; ++i) {
            timed([&] { sim->frame(); });
        }
    }
    timed.report(state);
}

BENCHMARK_CAPTURE(BM_ShelfWaiting, toys, "toys");
BENCHMARK_CAPTURE(BM_ShelfWaiting, clothes, "clothes");
// The seafood counter's steady play 16 s after it came: nine animals swimming and turning, the net
// pulsing, the light turning.
BENCHMARK_CAPTURE(BM_ShelfWaiting, seafood, "seafood");
BENCHMARK_CAPTURE(BM_GoodCarried, toys, "toys");
BENCHMARK_CAPTURE(BM_GoodCarried, clothes, "clothes");
BENCHMARK_CAPTURE(BM_WholeVisit, toys, "toys")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WholeVisit, clothes, "clothes")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
