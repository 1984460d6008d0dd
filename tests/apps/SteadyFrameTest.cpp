// A steady frame of the main menu allocates nothing: at 60 frames a second on a child's tablet,
// every allocation counts. This executable replaces the global operator new to count them.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/director/Director.h"
#include "engine/engine/Engine.h"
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

TEST(SteadyFrame, TheMainMenuRunsFramesWithoutAllocating) {
    pantrio::test::Sim sim;
    ASSERT_TRUE(sim.booted());
    sim.advance(5);  // the menu has come in and its opening moves are over
    allocations = 0;
    counting = true;
    sim.frames(300);
    counting = false;
    EXPECT_EQ(allocations.load(), 0) << "allocations over 300 steady frames";
}

// The counters' lion idles every 3 s with a sound. His animation is built once per layer: the frames
// between the idles allocate nothing, and an idle costs only what starting two kept actions and a
// sound costs the engine and the simulator's trace (about 25), no longer its frames, animation and
// sequence built anew (about 80 more).
TEST(SteadyFrame, TheVegetableAndFruitCountersIdleWithoutRebuildingTheLion) {
    for (const int variant : {1, 2}) {
        pantrio::test::Sim sim;
        ASSERT_TRUE(sim.booted());
        sim.advance(1.5);
        engine::director().replaceScene(pantrio::Vegetables_Fruit_Layer::scene(variant));
        sim.advance(15);  // the opening sentence, the stall's appearance and the first idles are over
        long framesAllocating = 0;
        allocations = 0;
        counting = true;
        for (int frame = 0; frame < 600; ++frame) {
            const long before = allocations.load();
            sim.frames(1);
            if (allocations.load() != before) {
                ++framesAllocating;
            }
        }
        counting = false;
        // 600 frames hold three or four idles: each starts, sounds and ends in a frame of its own.
        EXPECT_LE(framesAllocating, 12) << "variant " << variant << ": only the idles' own frames allocate";
        EXPECT_LE(allocations.load(), 4 * 30) << "variant " << variant << ": per idle, no animation built";
    }
}

// The seafood counter in steady play: nine animals swim, turn at the edges (their moves and turning
// pause made once each and run again), the net pulses and the light turns. Only the lion's idles
// allocate, as at the other counters.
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
    long framesAllocating = 0;
    long turnFrames = 0;
    long turnFramesAllocating = 0;
    allocations = 0;
    counting = true;
    for (int frame = 0; frame < 600; ++frame) {
        for (std::size_t i = 0; i < tank.size(); ++i) {
            flips[i] = tank[i]->isFlipX();
        }
        const long before = allocations.load();
        sim.frames(1);
        const bool allocated = allocations.load() != before;
        bool turned = false;
        for (std::size_t i = 0; i < tank.size(); ++i) {
            turned = turned || flips[i] != tank[i]->isFlipX();
        }
        framesAllocating += allocated ? 1 : 0;
        turnFrames += turned ? 1 : 0;
        turnFramesAllocating += turned && allocated ? 1 : 0;
    }
    counting = false;
    // The 600 frames hold several turns, none of which may allocate, and three or four idles.
    EXPECT_GE(turnFrames, 4);
    EXPECT_EQ(turnFramesAllocating, 0) << "of " << turnFrames << " frames with a turn";
    EXPECT_LE(framesAllocating, 12) << "only the lion's idles allocate";
    EXPECT_LE(allocations.load(), 4 * 30) << "per idle, no animation built";
}

}  // namespace

namespace {

// The toy and the clothes counter with the list down and a good in the finger, moving or held: the
// frames between two of the lion's idle animations (whose new actions and sound the counter base
// makes every 3 s) allocate nothing, the touch's way through the engine included.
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
