// How long a frame of the dessert counter takes to update (the director's whole main loop with no
// renderer, which is the simulator's frame): the shelf waiting, a dessert and a sticker carried by a
// moving finger, and whole visits with their slowest frames. Numbers and what they mean:
// bench/REPORT.md.
#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FrameTimes.h"
#include "apps/pantrio-sim/Simulator.h"
#include "game/app/toolkit/VisitState.h"

namespace {

using pantrio::sim::Simulator;

constexpr int kShelfOpen = 7 * Simulator::kFramesPerSecond;  // a first visit's shelf has appeared
constexpr engine::Point kDessert{258, 523};                  // place 2, a middle-row dessert
constexpr engine::Point kSticker{356, 558};                  // the first sticker on the board

std::unique_ptr<Simulator> boot(benchmark::State& state, std::ostream& notes) {
    pantrio::sim::Options options;
    options.seed = 1;
    options.clock = 1700000000;
    std::string error;
    auto sim = Simulator::boot(options, pantrio::sim::Output{nullptr, false, &notes, {}}, error);
    if (!sim) {
        state.SkipWithError("the simulator did not boot");
        return nullptr;
    }
    sim->wait(1.5);
    sim->jumpToScene("desserts");
    sim->frames(kShelfOpen);
    return sim;
}

// Four desserts into the box (the top one through its cover), then a box look and a ribbon on the
// box: the sticker stage. Each call is one frame; `each` times it.
template <class Each>
void toTheStickers(Simulator& sim, Each&& each) {
    const auto drag = [&](engine::Point from, engine::Point to) {
        each([&] { sim.down(from); });
        for (int step = 1; step <= 18; ++step) {
            const float a = static_cast<float>(step) / 18;
            each([&] { sim.move({from.x + (to.x - from.x) * a, from.y + (to.y - from.y) * a}); });
        }
        each([&] { sim.up(to); });
    };
    const auto wait = [&](double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * Simulator::kFramesPerSecond); ++i) {
            each([&] { sim.frame(); });
        }
    };
    drag({258, 523}, {600, 160});
    drag({526, 523}, {600, 70});
    drag({794, 523}, {760, 160});
    drag({300, 700}, {300, 700});  // the cover opens
    wait(0.6);
    drag({397, 651}, {760, 70});
    wait(4);
    drag({639, 497}, {650, 110});
    drag({982, 615}, {982, 615});  // next
    wait(0.6);
    drag({424, 510}, {650, 110});
    drag({982, 615}, {982, 615});
    wait(0.6);
}

void BM_ShelfWaiting(benchmark::State& state) {
    std::ostringstream notes;
    auto sim = boot(state, notes);
    if (!sim) {
        return;
    }
    for (auto _ : state) {
        sim->frame();
    }
}

void carry(benchmark::State& state, Simulator& sim, engine::Point from) {
    sim.down(from);
    sim.wait(1.2);
    long f = 0;
    for (auto _ : state) {
        ++f;
        sim.move({from.x + static_cast<float>(f % 200), from.y - static_cast<float>(f % 300)});
    }
    sim.up(from);
}

void BM_DessertCarried(benchmark::State& state) {
    std::ostringstream notes;
    if (auto sim = boot(state, notes)) {
        carry(state, *sim, kDessert);
    }
}

void BM_StickerCarried(benchmark::State& state) {
    std::ostringstream notes;
    if (auto sim = boot(state, notes)) {
        toTheStickers(*sim, [](auto&& step) { step(); });
        carry(state, *sim, kSticker);
    }
}

// Whole visits frame by frame, from the scene's arrival to the pay button: the opening sentence,
// the shelf appearing, four desserts packed, the packing table's three stages, the board leaving.
// The counters give the mean frame, the 99th and 99.9th percentiles and the slowest (on a shared
// machine the slowest is mostly the machine's, not the frame's).
void BM_WholeVisit(benchmark::State& state) {
    std::ostringstream notes;
    auto sim = boot(state, notes);
    if (!sim) {
        return;
    }
    FrameTimes timed;
    for (auto _ : state) {
        state.PauseTiming();
        // Every visit a first one, so that the same desserts stand where the fingers go.
        if (pantrio::VisitState* visits = pantrio::VisitState::shared()) {
            visits->setFood(nullptr);
        }
        sim->jumpToScene("chooser");
        sim->wait(1);
        sim->jumpToScene("desserts");
        state.ResumeTiming();
        for (int i = 0; i < kShelfOpen; ++i) {
            timed([&] { sim->frame(); });
        }
        toTheStickers(*sim, timed);
        timed([&] { sim->down(kSticker); });
        timed([&] { sim->up({600, 120}); });
        timed([&] { sim->down({982, 615}); });
        timed([&] { sim->up({982, 615}); });
        for (int i = 0; i < 2 * Simulator::kFramesPerSecond; ++i) {
            timed([&] { sim->frame(); });
        }
    }
    timed.report(state);
}

BENCHMARK(BM_ShelfWaiting);
BENCHMARK(BM_DessertCarried);
BENCHMARK(BM_StickerCarried);
BENCHMARK(BM_WholeVisit)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
