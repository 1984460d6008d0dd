// The box's four places: where a dropped dessert goes, what the lion says, and the bill of a full box.
#include <gtest/gtest.h>

#include "tests/game/counters/desserts/DessertsFixture.h"

namespace pantrio::test {
namespace {

using namespace desserts;

// A later visit with every dessert on the shelf (none sold out), open for touches.
struct FullShelf : DessertCounter {
    FullShelf()
        : DessertCounter(at(clockWhere(true, [](DessertCounter& c) { return c.desserts().size() == 8; }))) {
        visitAgain();
        waitUntilOpen();
        openCover(0);
        openCover(1);
    }
    [[nodiscard]] int placeOf(const std::string& id) {
        const auto d = dessertOfId(id);
        if (!d) {
            ADD_FAILURE() << "no dessert " << id;
            return -1;
        }
        return d->tag() - 1;
    }
};

TEST(DessertBox, ADessertDroppedOnATakenPlaceGoesBackAndTheLionIsCross) {
    FullShelf c;
    c.take(2, kDropOnPlace[1]);
    const std::string second = *c.dessertOfPlace(3)->user();
    const std::size_t mark = c.sim.mark();
    c.take(3, kDropOnPlace[1]);
    EXPECT_EQ(c.box().size(), 1u);
    EXPECT_EQ(c.sad(mark), 1);
    EXPECT_EQ(c.glad(mark), 0);
    const auto back = c.dessertOfId(second);
    EXPECT_EQ(back->pos(), kShelf[3].dessert);
    EXPECT_EQ(back->z(), kDessertZ);
    EXPECT_NEAR(back->scaleX(), 1.15f, 0.01) << "it keeps the size it was picked up with";
    // Off a taken place of the right column it lies a little higher.
    c.take(4, kDropOnPlace[2]);
    c.take(5, kDropOnPlace[2]);
    EXPECT_EQ(c.dessertOfPlace(5)->pos(), kShelf[5].dessert);
    EXPECT_EQ(c.dessertOfPlace(5)->z(), kBouncedOffRightZ);
}

TEST(DessertBox, ABoxDessertMovesToAFreePlaceOrBackToItsShelfPlaceAndStopsCounting) {
    FullShelf c;
    const std::string id = *c.dessertOfPlace(2)->user();
    c.take(2, kDropOnPlace[0]);
    c.take(3, kDropOnPlace[1]);
    ASSERT_EQ(c.box().size(), 2u);

    // From place 0 to the free place 2; place 0 is free again.
    std::size_t mark = c.sim.mark();
    c.drag(kBoxPlaces[0], kMoveToPlace[2]);
    c.advance(0.4);
    EXPECT_EQ(c.box().at(2), id);
    EXPECT_FALSE(c.box().count(0));
    EXPECT_EQ(c.said(mark, "pubweightchange.wav"), 1);
    EXPECT_EQ(c.glad(mark) + c.sad(mark), 0) << "a move inside the box says nothing";

    // Onto the taken place 1 it goes back to place 2, which stays taken.
    c.drag(kBoxPlaces[2], kMoveToPlace[1]);
    c.advance(0.4);
    EXPECT_EQ(c.box().at(2), id);
    c.take(4, kDropOnPlace[2]);
    EXPECT_EQ(c.dessertOfPlace(4)->pos(), kShelf[4].dessert) << "place 2 is still taken";

    // Dropped nowhere it goes home to its shelf place, at the shelf's z and size.
    mark = c.sim.mark();
    c.drag(kBoxPlaces[2], kNowhere);
    c.advance(0.4);
    const auto home = c.dessertOfId(id);
    EXPECT_EQ(home->pos(), kShelf[2].dessert);
    EXPECT_EQ(home->z(), kDessertZ);
    EXPECT_FLOAT_EQ(home->scaleX(), 1.0f);
    EXPECT_EQ(c.sad(mark), 1);
    EXPECT_EQ(c.box().size(), 1u);
    // It no longer counts: three more fill the box, and it can be taken from the shelf again.
    c.take(2, kDropOnPlace[0]);
    c.take(4, kDropOnPlace[2]);
    mark = c.sim.mark();
    c.take(5, kDropOnPlace[3]);
    EXPECT_EQ(c.said(mark, "pubenough.mp3"), 1);
}

// A dessert lifted again while it still slides into its place gives that place up all the same.
TEST(DessertBox, ADessertTakenOnItsWayIntoTheBoxFreesItsPlace) {
    FullShelf c;
    const std::string id = *c.dessertOfPlace(2)->user();
    c.drag(c.pickPoint(2), kDropOnPlace[0]);
    c.drag({592, 156}, kMoveToPlace[2]);  // the frame after the drop
    c.advance(0.4);
    EXPECT_EQ(c.box(), (std::map<int, std::string>{{2, id}}));
    c.take(3, kDropOnPlace[0]);
    EXPECT_EQ(c.box().size(), 2u) << "place 0 is free again";
    // Bounced off a taken place it goes back to its own place, not where it was lifted.
    c.drag(c.pickPoint(4), kDropOnPlace[1]);
    c.drag({592, 80}, kMoveToPlace[2]);
    c.advance(0.4);
    EXPECT_EQ(c.box().size(), 3u);
    EXPECT_EQ(c.box().count(1), 1u);
}

TEST(DessertBox, AShelfDessertDroppedNowhereGoesBackAtItsSize) {
    FullShelf c;
    const std::size_t mark = c.sim.mark();
    c.take(6, kNowhere);
    const auto d = c.dessertOfPlace(6);
    EXPECT_EQ(d->pos(), kShelf[6].dessert);
    EXPECT_EQ(d->z(), kDessertZ);
    EXPECT_FLOAT_EQ(d->scaleX(), 1.0f);
    EXPECT_EQ(c.sad(mark), 1);
    EXPECT_TRUE(c.box().empty());
}

TEST(DessertBox, TheFourthDessertBillsTheFourPricesAndEndsTheChoosing) {
    struct Case {
        std::vector<std::string> ids;
        int bill;
    };
    for (const Case& k : {Case{{"1", "5", "7", "2"}, 5}, Case{{"3", "4", "2", "8"}, 10}}) {
        SCOPED_TRACE(k.bill);
        FullShelf c;
        std::size_t mark = c.sim.mark();
        for (std::size_t i = 0; i < k.ids.size(); ++i) {
            c.take(c.placeOf(k.ids[i]), kDropOnPlace[i]);
        }
        EXPECT_EQ(c.glad(mark), 4);
        std::map<int, std::string> full;
        for (std::size_t i = 0; i < k.ids.size(); ++i) {
            full[static_cast<int>(i)] = k.ids[i];
        }
        EXPECT_EQ(c.box(), full);
        for (const auto& [place, id] : c.box()) {
            EXPECT_NEAR(c.dessertOfId(id)->scaleX(), 0.7f, 0.01);
            EXPECT_EQ(c.dessertOfId(id)->z(), kDessertZ);
        }
        const auto enough = c.childByTag(999);
        ASSERT_TRUE(enough);
        EXPECT_EQ(enough->file(), "PuSent_its enough.png");
        EXPECT_EQ(enough->pos(), kLionWordPoint);
        EXPECT_EQ(c.said(mark, "pubenough.mp3"), 1);

        // No fifth dessert, and none taken out again.
        const int fifth = c.uncoveredPlaces().front();
        mark = c.sim.mark();
        c.take(fifth, kDropOnPlace[0]);
        c.drag(kBoxPlaces[1], kNowhere);
        c.advance(0.3);
        EXPECT_EQ(c.box(), full);
        EXPECT_EQ(c.dessertOfPlace(fifth)->pos(), kShelf[static_cast<std::size_t>(fifth)].dessert);
        EXPECT_EQ(c.said(mark, soundOf(c.dessertOfPlace(fifth))), 0);

        // The board brings the packing; the bill reaches the checkout with the counter kind.
        c.advance(4);
        EXPECT_TRUE(c.childByTag(kBoardTag));
        c.packAll();
        mark = c.sim.mark();
        c.tap(kPayButton);
        EXPECT_EQ(checkoutBill(c.sim, mark), expectedBill(k.bill, 4));
    }
}

}  // namespace
}  // namespace pantrio::test
