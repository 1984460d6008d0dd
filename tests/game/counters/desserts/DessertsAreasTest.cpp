// The dessert counter's touch and drop areas, as it states them for the player's F4: the covers,
// the desserts a touch takes, the free box places and the stickers' area, holding the points the
// tests tap and drop on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/toolkit/TouchAreas.h"
#include "tests/game/counters/desserts/DessertsFixture.h"

namespace pantrio::test {
namespace {

using Names = std::vector<std::string>;

std::vector<TouchArea> areasOf(DessertCounter& c) {
    std::vector<TouchArea> areas;
    c.the<BuyDessertsLayer>().touchAreas(areas);
    return areas;
}

Names areasAt(const std::vector<TouchArea>& areas, engine::Point p, TouchArea::Kind kind) {
    Names names;
    for (const TouchArea& area : areas) {
        if (area.kind == kind && area.rect.containsPoint(p)) {
            names.push_back(area.name);
        }
    }
    return names;
}

TEST(DessertsAreas, TheCoversAndTheTakeableDessertsHoldThePointsTheTestsTouch) {
    DessertCounter c;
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

TEST(DessertsAreas, AtTheStickersStageTheStickerAreaHoldsThePointsWhereOneSticks) {
    DessertCounter c;
    c.waitUntilOpen();
    c.fillBox();
    EXPECT_TRUE(areasOf(c).empty()) << "the box looks are dropped on a point, not an area";
    for (const desserts::PackingStage& row : {desserts::kPackingStages[0], desserts::kPackingStages[1]}) {
        c.drag(row.points[0], kOnBoxTarget);
        c.tap(kNextButton);
        c.advance(0.6);
    }
    const auto areas = areasOf(c);
    ASSERT_EQ(areas.size(), 1u);
    for (const engine::Point p : {engine::Point{700, 100}, engine::Point{899, 211}, engine::Point{481, 21}}) {
        EXPECT_EQ(areasAt(areas, p, TouchArea::Kind::Drop), Names{"sticker area"}) << p.x << "," << p.y;
    }
    EXPECT_TRUE(areasAt(areas, {900, 250}, TouchArea::Kind::Drop).empty());
}

}  // namespace
}  // namespace pantrio::test
