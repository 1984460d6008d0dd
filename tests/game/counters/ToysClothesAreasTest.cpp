// The toy and clothes counters' touch and drop areas, as they state them for the player's F4: the
// goods a touch can take now and the box, holding the points the tests touch and drop on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/StatedAreas.h"
#include "tests/game/counters/ToysClothesFixture.h"

namespace pantrio::test {
namespace {

TEST(ToysClothesAreas, TheGoodsOnTheShelfAndTheBoxHoldThePointsTheTestsUse) {
    for (const Shelf which : {Shelf::Toys, Shelf::Clothes}) {
        SCOPED_TRACE(nameOf(which));
        Shop s(which);
        std::vector<TouchArea> areas;
        // While the goods appear and the list comes down nothing takes a touch, so nothing is stated.
        s.advance(4);
        s.counter().touchAreas(areas);
        EXPECT_TRUE(areas.empty()) << areas.size() << " areas while the shelf appears";
        s.waitUntilOpen();
        areas.clear();
        s.counter().touchAreas(areas);
        ASSERT_EQ(areas.size(), s.onShelf().size() + 1);
        EXPECT_EQ(areasAt(areas, kIntoBox), std::vector<std::string>{"box"});
        EXPECT_EQ(areas.back().kind, TouchArea::Kind::Drop);
        for (const int k : s.onShelf()) {
            EXPECT_EQ(areasAt(areas, s.itemAt(k)), std::vector<std::string>{"good " + std::to_string(k)});
        }
        EXPECT_TRUE(areasAt(areas, {300, 250}).empty()) << "the place the tests use for nothing";
        EXPECT_TRUE(areasAt(areas, kCounterPayButton).empty());

        // A carried good: only the box, where it may be let go.
        const engine::Point home = s.itemAt(s.onShelf().front());
        s.sim.down(home.x, home.y);
        areas.clear();
        s.counter().touchAreas(areas);
        ASSERT_EQ(areas.size(), 1u);
        EXPECT_EQ(areas.front().name, "box");
        s.sim.up(home.x, home.y);
        s.advance(1.1);

        // A boxed good is no longer one a touch takes.
        const int boxed = s.listed().front();
        s.moveItem(boxed, kIntoBox);
        areas.clear();
        s.counter().touchAreas(areas);
        for (const TouchArea& area : areas) {
            EXPECT_NE(area.name, "good " + std::to_string(boxed));
        }
    }
}

}  // namespace
}  // namespace pantrio::test
