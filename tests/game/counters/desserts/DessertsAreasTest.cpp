// The dessert counter's touch and drop areas, as it states them for the player's F4: the covers,
// the desserts a touch takes and the free box places, then the packing's offers, its next button
// and where a drop takes, holding the points the tests tap and drop on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/toolkit/TouchAreas.h"
#include "tests/game/StatedAreas.h"
#include "tests/game/counters/desserts/DessertsFixture.h"

namespace pantrio::test {
namespace {

using Names = std::vector<std::string>;

std::vector<TouchArea> areasOf(DessertCounter& c) {
    std::vector<TouchArea> areas;
    c.the<BuyDessertsLayer>().touchAreas(areas);
    return areas;
}

TEST(DessertsAreas, TheCoversAndTheTakeableDessertsHoldThePointsTheTestsTouch) {
    DessertCounter c;
    // While the desserts appear the counter takes no touch, so it states nothing.
    c.advance(3);
    EXPECT_TRUE(areasOf(c).empty()) << areasOf(c).size() << " areas while the shelf appears";
    c.waitUntilOpen();
    const auto areas = areasOf(c);
    for (int cover = 0; cover < 2; ++cover) {
        EXPECT_EQ(areasAt(areas, kOnCover[cover], TouchArea::Kind::Tap),
                  Names{"cover " + std::to_string(cover)});
    }
    const std::vector<int> places = c.uncoveredPlaces();
    ASSERT_FALSE(places.empty());
    for (const int place : places) {
        const auto dessert = c.dessertOfPlace(place);
        EXPECT_EQ(areasAt(areas, c.pickPoint(place), TouchArea::Kind::Tap),
                  Names{"dessert " + dessert->user().value_or("")})
            << place;
    }
    EXPECT_TRUE(areasAt(areas, kNowhere, TouchArea::Kind::Tap).empty());
    EXPECT_TRUE(areasAt(areas, kPayButton, TouchArea::Kind::Tap).empty());
}

// The drop area is where the carried dessert's box corner must be: at each of the tests' drop points
// the first place that holds the corner is the one the dessert goes to, and a taken place is gone.
TEST(DessertsAreas, ACarriedDessertsCornerInAPlacesAreaIsWhereItGoes) {
    DessertCounter c;
    c.waitUntilOpen();
    const std::vector<int> places = c.uncoveredPlaces();
    ASSERT_GE(places.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string name = "box place " + std::to_string(i);
        SCOPED_TRACE(name);
        const int place = places[i];
        const std::string id = c.dessertOfPlace(place)->user().value_or("");
        const engine::Point from = c.pickPoint(place);
        c.sim.down(from.x, from.y);
        c.advance(0.3);  // grown as it is carried
        c.sim.move(kDropOnPlace[i].x, kDropOnPlace[i].y);
        c.sim.frames(1);
        const engine::Rect box = c.dessertOfPlace(place)->box();
        for (const TouchArea& area : areasOf(c)) {
            EXPECT_EQ(area.kind, TouchArea::Kind::Drop) << area.name << ": no touch takes anything now";
        }
        const Names under = areasAt(areasOf(c), {box.minX(), box.minY()}, TouchArea::Kind::Drop);
        ASSERT_FALSE(under.empty());
        EXPECT_EQ(under.front(), name);
        c.sim.up(kDropOnPlace[i].x, kDropOnPlace[i].y);
        c.advance(0.4);
        EXPECT_EQ(c.box()[static_cast<int>(i)], id);
        for (const TouchArea& area : areasOf(c)) {
            EXPECT_NE(area.name, name) << "a taken place takes no drop";
        }
    }
}

// Each packing stage states its offers at the points the tests take them from, the next button once
// something is applied, the stuck stickers, and where a carried look or ribbon covers the box (the
// stickers' area at the last stage); the packed box states nothing.
TEST(DessertsAreas, EachPackingStageStatesItsOffersTheNextButtonAndWhereADropTakes) {
    DessertCounter c;
    c.waitUntilOpen();
    c.fillBox();
    const engine::Point onTheBox{700, 100};
    const char* const offerNames[] = {"box look", "ribbon", "sticker"};
    for (const desserts::PackingStage& row : desserts::kPackingStages) {
        const std::string offer = offerNames[desserts::stageOf(row) - 1];
        SCOPED_TRACE(offer);
        auto areas = areasOf(c);
        for (int n = 1; n <= row.count(); ++n) {
            EXPECT_EQ(areasAt(areas, row.points[static_cast<std::size_t>(n - 1)], TouchArea::Kind::Tap),
                      Names{offer + " " + std::to_string(n)});
        }
        EXPECT_TRUE(areasAt(areas, kNextButton, TouchArea::Kind::Tap).empty()) << "nothing applied yet";
        const bool applies = row.applied != nullptr;
        const engine::Point drop = applies ? kOnBoxTarget : onTheBox;
        EXPECT_EQ(areasAt(areas, drop, TouchArea::Kind::Drop),
                  Names{applies ? "onto the box" : "sticker area"});
        c.drag(row.points[0], drop);
        c.advance(0.1);
        areas = areasOf(c);
        EXPECT_EQ(areasAt(areas, kNextButton, TouchArea::Kind::Tap), Names{"next"});
        if (!applies) {
            EXPECT_EQ(areasAt(areas, onTheBox, TouchArea::Kind::Tap), Names{"stuck sticker"});
            for (const engine::Point p :
                 {engine::Point{700, 100}, engine::Point{899, 211}, engine::Point{481, 21}}) {
                EXPECT_EQ(areasAt(areas, p, TouchArea::Kind::Drop), Names{"sticker area"})
                    << p.x << "," << p.y;
            }
            EXPECT_TRUE(areasAt(areas, {900, 250}, TouchArea::Kind::Drop).empty());
        }
        c.tap(kNextButton);
        c.advance(0.6);
    }
    EXPECT_TRUE(areasOf(c).empty()) << "the packed box takes no touch";
}

// The drawn area is the rule's: a look carried there covers the box's point. While it is carried
// only the drop is stated, the one drawn before it was taken.
TEST(DessertsAreas, ALookLetGoJustInsideTheDrawnAreaCoversTheBoxAndJustOutsideItNot) {
    DessertCounter c;
    c.waitUntilOpen();
    c.fillBox();
    const desserts::PackingStage& looks = desserts::kPackingStages[0];
    const engine::Point from = looks.points[0];
    const auto before = areasOf(c);
    c.sim.down(from.x, from.y);
    c.sim.frames(1);
    const auto carried = areasOf(c);
    ASSERT_EQ(carried.size(), 1u);
    EXPECT_EQ(carried[0].name, "onto the box");
    EXPECT_EQ(carried[0].kind, TouchArea::Kind::Drop);
    const engine::Rect r = carried[0].rect;
    ASSERT_EQ(areasAt(before, {r.midX(), r.midY()}, TouchArea::Kind::Drop), Names{"onto the box"});
    c.sim.up(from.x, from.y);
    c.sim.frames(1);
    const struct {
        engine::Point at;
        bool covers;
    } cases[] = {
        {{r.minX() + 1, r.minY() + 1}, true},
        {{r.maxX() - 1, r.maxY() - 1}, true},
        {{r.minX() - 1, r.midY()}, false},
        {{r.midX(), r.maxY() + 1}, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.at.x << "," << k.at.y);
        const std::size_t mark = c.sim.mark();
        c.drag(from, k.at);
        c.advance(0.1);
        EXPECT_EQ(c.said(mark, looks.sound), k.covers ? 1 : 0);
    }
}

}  // namespace
}  // namespace pantrio::test
