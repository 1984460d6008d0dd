// The checkout's touch and drop areas, as it states them for the player's F4: the wallet's coins as
// taps, and each open slot as the points where the coin in hand is taken.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/StatedAreas.h"
#include "tests/game/counters/checkout/CheckoutSim.h"

namespace pantrio::test {
namespace {

using Names = std::vector<std::string>;

const TouchArea* named(const std::vector<TouchArea>& areas, const std::string& name) {
    for (const TouchArea& area : areas) {
        if (area.name == name) {
            return &area;
        }
    }
    return nullptr;
}

TEST(CheckoutAreas, TheCoinsAreTapsAndEachSlotADropAroundItsPoint) {
    CheckoutSim c(3, 4);
    c.at(CheckoutSim::kWalletOpen - 0.5);
    EXPECT_TRUE(statedAreas(c.sim).empty()) << "nothing takes a touch before the wallet opens";
    c.checkedUntil(CheckoutSim::kDrawerOut + 0.9);
    const auto areas = statedAreas(c.sim);
    for (int n = 0; n < 10; ++n) {
        const auto coin = c.node(31 + n);
        ASSERT_TRUE(coin);
        const TouchArea* area = named(areas, "coin " + std::to_string(n));
        ASSERT_NE(area, nullptr) << n;
        EXPECT_EQ(area->kind, TouchArea::Kind::Tap);
        EXPECT_TRUE(area->rect.containsPoint(coin->pos())) << "where the tests pick coin " << n;
    }
    for (int i = 0; i < 3; ++i) {
        const auto slot = c.node(41 + i);
        ASSERT_TRUE(slot);
        const TouchArea* area = named(areas, "slot " + std::to_string(i));
        ASSERT_NE(area, nullptr) << i;
        EXPECT_EQ(area->kind, TouchArea::Kind::Drop);
        EXPECT_TRUE(area->rect.containsPoint(slot->pos())) << "where the tests drop on slot " << i;
    }
    EXPECT_FALSE(named(areas, "slot 3"));
    EXPECT_TRUE(areasAt(areas, {640, 500}).empty()) << "where the tests let a coin go on nothing";
}

// The drawn edge is the rule's: with the coin in hand, a let-go just inside a slot's area lands it
// and one just outside sends it back.
TEST(CheckoutAreas, ACoinLetGoJustInsideASlotsAreaLandsAndJustOutsideFliesBack) {
    for (const float beyond : {-1.0f, 1.0f}) {
        SCOPED_TRACE(beyond < 0 ? "inside" : "outside");
        CheckoutSim c(1, 4);
        c.checkedUntil(CheckoutSim::kDrawerOut + 0.9);
        const engine::Point home = c.node(40)->pos();
        c.sim.down(home.x, home.y);
        c.sim.frames(1);
        const auto areas = statedAreas(c.sim);
        const TouchArea* slot = named(areas, "slot 0");
        ASSERT_NE(slot, nullptr);
        EXPECT_FALSE(named(areas, "coin 0")) << "no coin is taken while one is in hand";
        const engine::Point at{slot->rect.maxX() + beyond, slot->rect.midY()};
        c.sim.move(at.x, at.y);
        c.sim.frames(1);
        c.sim.up(at.x, at.y);
        c.sim.frames(1);
        EXPECT_EQ(c.node(41).has_value(), beyond > 0) << "the slot goes once it has a coin";
    }
}

}  // namespace
}  // namespace pantrio::test
