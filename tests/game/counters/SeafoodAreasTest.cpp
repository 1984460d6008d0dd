// The seafood counter's touch and drop areas, as it states them for the player's F4: each while its
// rule takes a touch, holding the points the tests tap, press and let go on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/StatedAreas.h"
#include "tests/game/counters/SeafoodFixture.h"

namespace pantrio::test {
namespace {

using Names = std::vector<std::string>;

std::vector<TouchArea> areasOf(Tank& t) {
    std::vector<TouchArea> areas;
    t.counter().touchAreas(areas);
    return areas;
}

TEST(SeafoodAreas, TheNetAtHomeThenTheLaunchRowsHoldThePointsTheTestsTap) {
    Tank t;
    t.open();
    auto areas = areasOf(t);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areasAt(areas, kOnTheNet), Names{"net"});
    EXPECT_EQ(areas[0].kind, TouchArea::Kind::Tap);

    t.tap(kOnTheNet);
    t.advance(0.5);
    areas = areasOf(t);
    ASSERT_EQ(areas.size(), 3u) << "the net at rest takes no tap of its own";
    // The touches that launch, one row each, and those that do not, away from the rows' edges.
    const struct {
        engine::Point touch;
        const char* row;
    } cases[] = {
        {{600, 550}, "launch row 0"}, {kEmptyWater, "launch row 0"}, {{1063, 648}, "launch row 0"},
        {{170, 450}, "launch row 1"}, {{600, 450}, "launch row 2"},  {kOnTheNet, "launch row 0"},
        {{120, 550}, nullptr},        {{600, 300}, nullptr},         {kPayButton, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.touch.x << "," << c.touch.y);
        EXPECT_EQ(areasAt(areas, c.touch), c.row ? Names{c.row} : Names{});
    }
}

// The drawn row is the rule's: a tap at each row's middle launches, and one just below the lowest
// row's edge does not.
TEST(SeafoodAreas, ATapInsideEachLaunchRowLaunchesAndJustBelowThemNot) {
    std::vector<TouchArea> rows;
    {
        Tank probe;
        probe.readyNet();
        rows = areasOf(probe);
    }
    ASSERT_EQ(rows.size(), 3u);
    for (const TouchArea& row : rows) {
        SCOPED_TRACE(row.name);
        for (const bool inside : {true, false}) {
            Tank t;
            t.readyNet();
            t.tap({row.rect.midX(), inside ? row.rect.midY() : rows[1].rect.minY() - 1});
            EXPECT_EQ(t.state(), inside ? EMoveToCatch : EReady);
        }
    }
}

TEST(SeafoodAreas, AnAnimalInTheGlassIsATapAndHeldItHasTheLiftOutSideAsADrop) {
    Tank t;
    t.readyNet();
    ASSERT_EQ(t.catchAndSettle(101), 101);
    auto areas = areasOf(t);
    const NodeView crab = t.glassAnimals().at(0);
    EXPECT_EQ(areasAt(areas, crab.wpos()), Names{"glass animal 101"});

    t.sim.down(crab.wpos().x, crab.wpos().y);
    t.advance(0.5);
    ASSERT_EQ(t.state(), EOverSmallGlass);
    areas = areasOf(t);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0].kind, TouchArea::Kind::Drop);
    const float glassBottom = t.glass().box().minY();
    // The let-go heights the glass tests use: 140 takes it out, 100 and below keep it in.
    EXPECT_EQ(areasAt(areas, {crab.wpos().x, glassBottom + 140}), Names{"out of the glass"});
    EXPECT_TRUE(areasAt(areas, {crab.wpos().x, glassBottom + 99}).empty());
    // Let go just inside the drawn edge, it leaves the glass.
    t.sim.move(crab.wpos().x, areas[0].rect.minY() + 2);
    t.sim.frames(1);
    t.sim.up(crab.wpos().x, areas[0].rect.minY() + 2);
    t.sim.frames(1);
    EXPECT_TRUE(t.glassAnimals().empty());
}

}  // namespace
}  // namespace pantrio::test
