// The seafood counter's small glass: taking an animal out by pulling it up, holding it low, and the
// net's idle reset at any moment of a catch or of a lift, with nothing lost. Every frame is held
// against the layer's own rules.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/input/TouchDispatcher.h"
#include "tests/game/GameTrace.h"
#include "tests/game/counters/SeafoodFixture.h"

namespace pantrio::test {
namespace {

using Strings = std::vector<std::string>;

// A point of the glass in world points, from the glass's own coordinates.
engine::Point inWorld(Tank& t, engine::Point inGlass) {
    const NodeView glass = t.glass();
    return {glass.box().minX() + inGlass.x, glass.box().minY() + inGlass.y};
}

// The animal of the glass with the tag, in world points.
engine::Point glassAnimalAt(Tank& t, int tag) {
    for (const NodeView& a : t.glassAnimals()) {
        if (a.tag() == tag) {
            return a.wpos();
        }
    }
    ADD_FAILURE() << "no animal " << tag << " in the glass";
    return {};
}

// Every animal is somewhere: the nine kinds, each once, in the tank or in the glass.
void expectEveryKindOnce(Tank& t) {
    std::vector<int> kinds;
    for (const NodeView& a : t.tankAnimals()) {
        kinds.push_back(a.tag());
        EXPECT_TRUE(a.visible()) << a.describe();
    }
    for (const NodeView& a : t.glassAnimals()) {
        kinds.push_back(a.tag() - 100);
    }
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(kinds, (std::vector<int>{101, 102, 103, 104, 105, 106, 107, 108, 109}));
    EXPECT_FALSE(t.net().byTag(TQCatchTool::kCatchCopyTag));
}

TEST(SeafoodGlass, TakingTheOnlyAnimalOutEmptiesTheScaleAndBringsAFreshOneIntoTheTank) {
    Tank t;
    t.readyNet();
    ASSERT_EQ(t.catchAndSettle(101), 101);
    ASSERT_TRUE(t.payButtonShown());
    const engine::Point crab = glassAnimalAt(t, 201);
    t.sim.down(crab.x, crab.y);
    t.advance(0.5);
    EXPECT_EQ(t.state(), EOverSmallGlass);
    EXPECT_EQ(t.net().pos(), kNetOverGlass);
    const engine::Point high = inWorld(t, {0, 140});
    t.sim.move(crab.x, high.y);
    t.sim.frames(1);
    const std::size_t mark = t.sim.mark();
    t.sim.up(crab.x, high.y);
    t.sim.frames(1);
    t.check();
    EXPECT_EQ(t.state(), EReturnFromSmall);
    EXPECT_EQ(t.shownWeight(), 0);
    EXPECT_TRUE(t.glassAnimals().empty());
    EXPECT_EQ(t.scaleLook(), "A");
    EXPECT_EQ(effects(t.sim, mark), Strings{"pubweightchange.wav"});
    EXPECT_TRUE(t.net().byTag(TQCatchTool::kCatchCopyTag));
    EXPECT_FALSE(t.payButtonShown()) << "the pay button goes in the frame the weight comes to 0";
    EXPECT_EQ(t.counter().amountToPay(), 0);
    EXPECT_FALSE(t.tankAnimal(101));
    // The net carries it to the tank: a fresh crab there, swimming.
    ASSERT_TRUE(t.settle());
    const auto fresh = t.tankAnimal(101);
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(fresh->visible());
    const engine::Point was = fresh->pos();
    t.advance(0.5);
    EXPECT_NE(t.tankAnimal(101)->pos(), was);
    EXPECT_EQ(t.net().pos(), kNetRest);
    EXPECT_FLOAT_EQ(t.net().rot(), 0);
    expectEveryKindOnce(t);
    // It can be caught again.
    EXPECT_EQ(t.catchAndSettle(101), 101);
    EXPECT_EQ(t.shownWeight(), 2);
}

TEST(SeafoodGlass, AHeldAnimalMovesOnlyUpAndDownInsideItsBandAndSwimsOnWhenLetGoLow) {
    Tank t;
    t.readyNet();
    ASSERT_EQ(t.catchAndSettle(102), 102);
    const engine::Point fish = glassAnimalAt(t, 202);
    t.sim.down(fish.x, fish.y);
    t.advance(0.5);
    // It swims on until the finger first moves it.
    t.sim.move(fish.x, inWorld(t, {0, 90}).y);
    t.sim.frames(1);
    const engine::Point home = t.glassAnimals()[0].pos();
    EXPECT_FLOAT_EQ(home.y, 90);
    struct Move {
        float x;  // world x of the finger
        float y;  // in the glass
        float expectedY;
    };
    const Move moves[] = {{fish.x + 80, 120, 120}, {fish.x - 60, 60, 60},  {fish.x, 149, 149},
                          {fish.x, 150, 149},      {fish.x + 20, 30, 149}, {fish.x, 80, 80}};
    for (const Move& m : moves) {
        SCOPED_TRACE(m.y);
        t.sim.move(m.x, inWorld(t, {0, m.y}).y);
        t.sim.frames(1);
        const NodeView held = t.glassAnimals()[0];
        EXPECT_FLOAT_EQ(held.pos().x, home.x) << "only up and down";
        EXPECT_FLOAT_EQ(held.pos().y, m.expectedY);
        t.advance(0.2);
        EXPECT_FLOAT_EQ(t.glassAnimals()[0].pos().x, home.x) << "it stands still while held";
    }
    // A second finger neither moves it nor lets it go.
    engine::TouchDispatcher& touches = t.sim.engine().touches();
    touches.queueBegan(1, inWorld(t, {100, 90}));
    t.sim.frames(1);
    touches.queueMoved(1, inWorld(t, {100, 130}));
    t.sim.frames(1);
    touches.queueEnded(1, inWorld(t, {100, 130}));
    t.sim.frames(1);
    t.check();
    EXPECT_FLOAT_EQ(t.glassAnimals()[0].pos().y, 80);
    EXPECT_EQ(t.state(), EOverSmallGlass);

    // Let go at 100 or below: it stays in the glass, swims on, stays selected; the net goes to rest.
    t.sim.up(fish.x, inWorld(t, {0, 100}).y);
    t.sim.frames(1);
    EXPECT_EQ(t.state(), EReturnFromSmall);
    EXPECT_EQ(t.counter().selectedFish()->tag(), 202);
    ASSERT_TRUE(t.settle());
    EXPECT_EQ(t.net().pos(), kNetRest);
    EXPECT_EQ(t.shownWeight(), 2);
    ASSERT_EQ(t.glassAnimals().size(), 1u);
    const float x = t.glassAnimals()[0].pos().x;
    t.advance(0.5);
    EXPECT_NE(t.glassAnimals()[0].pos().x, x) << "it swims on";
    EXPECT_FLOAT_EQ(t.glassAnimals()[0].pos().y, 80) << "where it was put";
    EXPECT_EQ(t.counter().selectedFish()->tag(), 202);
}

// The idle reset (15 s after the last launch or net tap) at each moment of a catch or of a lift:
// the net is at home, and nothing is lost or counted twice.
TEST(SeafoodGlass, TheIdleResetAtAnyMomentLosesNothing) {
    struct Moment {
        const char* what;
        bool lift;         // a lift out of the glass (the glass holds a crab), or a catch
        int state;         // the net's state when the reset comes (-1: the moment below) ...
        double into;       // ... and how long it has been in it
        double afterLift;  // for a lift: seconds after the finger left; < 0 while it is held
        int weight;        // the weight after the reset
    };
    const Moment moments[] = {
        {"moving to the water", false, EMoveToCatch, 0, 0, 0},
        {"rising with the catch", false, EShowCatch, 0, 0, 0},
        {"showing the catch", false, EShowCatch, 1, 0, 0},
        {"carrying the catch", false, EPourOrRefuse, 0.5, 0, 0},
        {"tilting to pour", false, EPourDone, 0.2, 0, 0},
        {"back from pouring", false, EPourDone, 0.7, 0, 2},
        {"holding an animal in the glass", true, -1, 0, -1, 2},
        {"carrying an animal out of the glass", true, -1, 0, 0.5, 0},
        {"turning back after the lift", true, -1, 0, 1.45, 0},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.what);
        Tank t;
        t.readyNet();
        if (m.lift) {
            ASSERT_EQ(t.catchAndSettle(105), 105);
            // The reset comes 15 s after the last launch; the lift is timed to be under way then.
            const double launch = t.sim.now() - t.counter().idleTime();
            const double resetAt = launch + 15 + 1.0 / 60;
            const double liftAt = m.afterLift < 0 ? resetAt - 1 : resetAt - m.afterLift;
            t.advance(liftAt - 0.6 - t.sim.now());
            const engine::Point crab = glassAnimalAt(t, 205);
            t.sim.down(crab.x, crab.y);
            t.advance(0.5);
            const float y = inWorld(t, {0, 140}).y;
            t.sim.move(crab.x, y);
            t.advance(0.1);
            if (m.afterLift >= 0) {
                t.sim.up(crab.x, y);
            }
            t.advance(resetAt - t.sim.now() + 2.0 / 60);
            EXPECT_EQ(t.state(), EAtHome);
            if (m.afterLift < 0) {
                t.sim.up(crab.x, y);
                t.advance(0.1);
            }
        } else {
            t.tap(Tank::aimFor(t.tankAnimal(101)->wpos()));
            // Stretch the catch past the reset by holding the net where the state begins.
            ASSERT_TRUE(t.sim.advanceUntil([&] { return t.state() == m.state; }, 14));
            t.advance(m.into);
            const double left = t.counter().idleTime();
            t.counter().catchTool()->pauseSchedulerAndActions();
            t.advance(std::max(0.0, 15 - left - 0.05));
            t.counter().catchTool()->resumeSchedulerAndActions();
            t.advance(0.1);
            ASSERT_EQ(t.state(), EAtHome);
        }
        EXPECT_EQ(t.net().pos(), kNetHome);
        EXPECT_FLOAT_EQ(t.net().rot(), 0);
        EXPECT_FALSE(t.net().byFrame("p94pao0001.png"));
        EXPECT_EQ(t.shownWeight(), m.weight);
        // Nothing comes back later from what the net was doing.
        t.advance(4);
        EXPECT_EQ(t.state(), EAtHome);
        EXPECT_EQ(t.net().pos(), kNetHome);
        EXPECT_EQ(t.shownWeight(), m.weight);
        expectEveryKindOnce(t);
        // One tap brings the net to rest again, and it catches.
        t.tap(kOnTheNet);
        t.advance(0.5);
        EXPECT_EQ(t.state(), EReady);
        EXPECT_EQ(t.catchAndSettle(102), 102);
        EXPECT_EQ(t.shownWeight(), m.weight + 2);
    }
}

}  // namespace
}  // namespace pantrio::test
