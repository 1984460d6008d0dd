// The vegetable and fruit counter's touch and drop areas, as it states them for the player's F4:
// they hold the points its tests tap and drop on, and they are the ones its rules read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/StatedAreas.h"
#include "tests/game/counters/VegetablesFruitFixture.h"

namespace pantrio::test {
namespace {

TEST(VegetablesFruitAreas, HoldThePointsTheTestsTapAndDropOn) {
    for (const int variant : {1, 2}) {
        SCOPED_TRACE(variant == 1 ? "vegetables" : "fruit");
        Stall s(variant);
        s.waitUntilOpen();
        std::vector<TouchArea> areas;
        s.counter().touchAreas(areas);
        ASSERT_EQ(areas.size(), 6u);
        // Where the tests let an item go on the scale, and the spots a row of items takes there.
        EXPECT_EQ(areasAt(areas, kOnScale), std::vector<std::string>{"scale"});
        for (int x = 680; x <= 680 + 28 * 8; x += 28) {
            EXPECT_EQ(areasAt(areas, {static_cast<float>(x), 220}), std::vector<std::string>{"scale"}) << x;
        }
        for (const TouchArea& area : areas) {
            EXPECT_EQ(area.kind, area.name == "scale" ? TouchArea::Kind::Drop : TouchArea::Kind::Tap);
        }
        // Every item on the shelf lies in the cell that holds it, and a touch there takes it.
        const auto items = s.shelfGood();
        ASSERT_FALSE(items.empty());
        for (const NodeView& item : items) {
            const int cell = shelf::cellAt(item.pos());
            ASSERT_GE(cell, 0);
            EXPECT_EQ(areasAt(areas, item.pos()), std::vector<std::string>{"cell " + std::to_string(cell)});
            if (const auto p = s.solePoint(item.tag())) {
                EXPECT_EQ(areasAt(areas, *p).size(), 1u) << item.tag();
            }
        }
        // The point the tests use for "on nothing", and the pay button (a button, drawn as one).
        EXPECT_TRUE(areasAt(areas, kNowhere).empty());
        EXPECT_TRUE(areasAt(areas, kPayButton).empty());
    }
}

// A drop is taken where the area says and refused just outside it: the drawn edge is the rule's.
TEST(VegetablesFruitAreas, TheScaleTakesADropInsideItsAreaAndNotJustOutside) {
    Stall s(1);
    s.waitUntilOpen();
    std::vector<TouchArea> areas;
    s.counter().touchAreas(areas);
    const engine::Rect scale = areas.back().rect;
    ASSERT_EQ(areas.back().name, "scale");
    const auto light = s.pickableGood(false);
    ASSERT_GE(light.size(), 2u);
    s.move(light[0], {scale.midX(), scale.maxY() + 6});
    EXPECT_TRUE(s.onScale().empty()) << "a drop just above the area stayed";
    s.move(light[1], {scale.midX(), scale.maxY() - 6});
    EXPECT_EQ(s.onScale().size(), 1u) << "a drop just inside the area came back";
}

}  // namespace
}  // namespace pantrio::test
