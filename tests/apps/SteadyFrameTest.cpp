// A steady frame allocates nothing: at 60 frames a second on a child's tablet,
// every allocation counts. This executable replaces the global operator new to count them.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/engine/Engine.h"
#include "engine/trace/Trace.h"
#include "game/app/SceneTable.h"
#include "game/counters/seafood/TQSeaFoodLayer.h"
#include "game/counters/vegetables_fruit/Vegetables_Fruit_Layer.h"
#include "tests/support/Sim.h"

namespace {

std::atomic<long> allocations{0};
std::atomic<bool> counting{false};

void* allocate(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) {
        allocations.fetch_add(1, std::memory_order_relaxed);
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

// Takes the trace as pantrio-sim's file does, keeping nothing but a count of its lines: lines a
// test kept in memory would be the test's allocations, not the game's.
class DiscardingBuffer : public std::streambuf {
public:
    [[nodiscard]] long lines() const { return lines_; }

protected:
    int overflow(int c) override {
        lines_ += c == '\n' ? 1 : 0;
        return c;
    }
    std::streamsize xsputn(const char* text, std::streamsize n) override {
        lines_ += std::count(text, text + n, '\n');
        return n;
    }

private:
    long lines_ = 0;
};

// While it lives, the simulator's trace goes to a file that keeps nothing.
class TraceToFile {
public:
    explicit TraceToFile(pantrio::test::Sim& sim) : trace_(sim.engine().trace()) {
        trace_.setRecording(false);
        trace_.setOutput(&out_);
    }
    ~TraceToFile() {
        trace_.setOutput(nullptr);
        trace_.setRecording(true);
    }
    TraceToFile(const TraceToFile&) = delete;
    TraceToFile& operator=(const TraceToFile&) = delete;
    [[nodiscard]] long lines() const { return buffer_.lines(); }

private:
    engine::Trace& trace_;
    DiscardingBuffer buffer_;
    std::ostream out_{&buffer_};
};

// Every scene of the scene table, 600 frames after it has settled (its opening over), allocates
// nothing: the lion's idles with their sound, the main menu's board, the swimming animals and the
// trace lines they write included. A new scene is counted here by being in the table.
TEST(SteadyFrame, EverySceneRunsSteadyFramesWithoutAllocating) {
    for (const pantrio::SceneEntry& entry : pantrio::sceneTable()) {
        SCOPED_TRACE(entry.name);
        pantrio::test::Sim sim;
        ASSERT_TRUE(sim.booted());
        sim.advance(1.5);
        std::string line = std::string("scene ") + entry.name;
        for (int i = 0; i < entry.minArgs; ++i) {
            line += " 1";
        }
        ASSERT_TRUE(sim.run(line));
        sim.advance(15);
        const TraceToFile file(sim);
        allocations = 0;
        counting = true;
        sim.frames(600);
        counting = false;
        EXPECT_EQ(allocations.load(), 0)
            << "over 600 steady frames, which wrote " << file.lines() << " trace lines";
    }
}

// The counters' lion idles every 3 s with a sound. His animation is built once per layer, his
// actions' places in the action manager and the sound's trace event are kept: an idle allocates
// nothing (it used to build its frames, animation and sequence anew, about 80 allocations, and then
// about 25 more in the engine and the trace).
TEST(SteadyFrame, TheVegetableAndFruitCountersIdleWithoutRebuildingTheLion) {
    for (const int variant : {1, 2}) {
        pantrio::test::Sim sim;
        ASSERT_TRUE(sim.booted());
        sim.advance(1.5);
        engine::director().replaceScene(pantrio::Vegetables_Fruit_Layer::scene(variant));
        sim.advance(15);  // the opening sentence, the stall's appearance and the first idles are over
        const TraceToFile file(sim);
        allocations = 0;
        counting = true;
        sim.frames(600);
        counting = false;
        // 600 frames hold three or four idles, each with its sound's line.
        EXPECT_GE(file.lines(), 3) << "variant " << variant;
        EXPECT_EQ(allocations.load(), 0) << "variant " << variant << ": the idles allocate nothing";
    }
}

// The seafood counter in steady play: nine animals swim, turn at the edges (their moves and turning
// pause made once each and run again), the net pulses and the light turns; nothing allocates.
TEST(SteadyFrame, TheSeafoodCounterSwimsAndTurnsWithoutAllocating) {
    pantrio::test::Sim sim;
    ASSERT_TRUE(sim.booted());
    sim.advance(1.5);
    engine::director().replaceScene(pantrio::TQSeaFoodLayer::scene());
    sim.advance(8);  // the opening is over, the net pulses, every animal has its edge test on
    const auto* layer = dynamic_cast<const pantrio::TQSeaFoodLayer*>(
        engine::director().runningScene()->children().front().get());
    ASSERT_NE(layer, nullptr);
    const auto& tank = *layer->getBigGlassFishArray();
    std::vector<bool> flips(tank.size());
    long turnFrames = 0;
    const TraceToFile file(sim);
    allocations = 0;
    counting = true;
    for (int frame = 0; frame < 600; ++frame) {
        for (std::size_t i = 0; i < tank.size(); ++i) {
            flips[i] = tank[i]->isFlipX();
        }
        sim.frames(1);
        bool turned = false;
        for (std::size_t i = 0; i < tank.size(); ++i) {
            turned = turned || flips[i] != tank[i]->isFlipX();
        }
        turnFrames += turned ? 1 : 0;
    }
    counting = false;
    // The 600 frames hold several turns and three or four idles.
    EXPECT_GE(turnFrames, 4);
    EXPECT_EQ(allocations.load(), 0) << "over 600 frames with " << turnFrames << " turns";
}

}  // namespace

namespace {

// The toy and the clothes counter with the list down and a good in the finger, moving or held,
// between two of the lion's idles: nothing allocates, the touch's way through the engine included.
TEST(SteadyFrame, TheToyAndClothesCountersCarryAGoodWithoutAllocating) {
    for (const char* scene : {"toys", "clothes"}) {
        SCOPED_TRACE(scene);
        pantrio::test::Sim sim;
        ASSERT_TRUE(sim.booted());
        sim.advance(1.5);
        ASSERT_TRUE(sim.run(std::string("scene ") + scene));
        sim.advance(15);
        const auto good = sim.dump().scene().find(
            [](const pantrio::test::NodeView& n) { return n.tag() >= 21 && n.tag() <= 28; });
        ASSERT_TRUE(good);
        const std::size_t mark = sim.mark();
        ASSERT_TRUE(sim.advanceUntil([&] { return !sim.eventsSince(mark, "effect").empty(); }, 3.1));
        sim.advance(0.95);  // the idle animation that the sound came with is over
        const engine::Point at = good->pos();
        sim.down(at.x, at.y);
        sim.advance(0.25);  // the good is lifted: its short actions are over
        const std::size_t before = sim.mark();
        allocations = 0;
        counting = true;
        for (int f = 0; f < 80; ++f) {
            if (f % 2 == 0) {
                sim.move(at.x - static_cast<float>(f), at.y - static_cast<float>(f));
            } else {
                sim.frames(1);
            }
        }
        counting = false;
        EXPECT_EQ(allocations.load(), 0) << "allocations over 80 frames of carrying";
        EXPECT_EQ(sim.mark(), before) << "nothing happened meanwhile";
        sim.up(at.x, at.y);
    }
}

}  // namespace

namespace {

// The dessert counter, the shelf open: a dessert and, on the packing table, a sticker carried by a
// finger that moves every other frame. Between two of the lion's idle animations nothing allocates.
void carryWithoutAllocating(pantrio::test::Sim& sim, engine::Point at, const char* what) {
    SCOPED_TRACE(what);
    const std::size_t mark = sim.mark();
    ASSERT_TRUE(sim.advanceUntil([&] { return !sim.eventsSince(mark, "effect").empty(); }, 3.1));
    sim.advance(0.95);  // the idle animation that the sound came with is over
    sim.down(at.x, at.y);
    // The lift's short actions, the word card and the lion's cheer at a picked sticker are over.
    sim.advance(1.15);
    const std::size_t before = sim.mark();
    allocations = 0;
    counting = true;
    // 36 frames, over before the next idle 2.8 s after the last one's sound.
    for (int f = 0; f < 36; ++f) {
        if (f % 2 == 0) {
            sim.move(at.x + static_cast<float>(f), at.y - static_cast<float>(f));
        } else {
            sim.frames(1);
        }
    }
    counting = false;
    EXPECT_EQ(allocations.load(), 0) << "allocations over 36 frames of carrying";
    EXPECT_EQ(sim.mark(), before) << "nothing happened meanwhile";
}

TEST(SteadyFrame, TheDessertCounterCarriesADessertAndAStickerWithoutAllocating) {
    pantrio::test::Sim sim;
    ASSERT_TRUE(sim.booted());
    sim.advance(1.5);
    ASSERT_TRUE(sim.run("scene desserts\nwait 7"));
    carryWithoutAllocating(sim, {258, 523}, "a dessert");
    sim.up(258, 523);
    ASSERT_TRUE(
        sim.run("wait 0.5\ndrag 258 523 600 160\ndrag 526 523 600 70\ndrag 794 523 760 160\n"
                "tap 300 700\nwait 0.6\ndrag 397 651 760 70\nwait 4\n"
                "drag 424 497 650 110\ntap 982 615\nwait 0.6\ndrag 424 510 650 110\ntap 982 615\nwait 0.6"));
    carryWithoutAllocating(sim, {356, 558}, "a sticker");
    sim.up(356, 558);
}

}  // namespace
