// The toy and clothes counters' shelf, stock and list: goods sold out and stored for the next visit
// (shared by both counters), the new-badges of goods back on the shelf, and the shopping list. Every
// frame is also held against the layer's own rules.
#include <gtest/gtest.h>

#include <set>

#include "tests/game/GameTrace.h"
#include "tests/game/counters/ToysClothesFixture.h"

namespace pantrio::test {
namespace {

using toys_clothes::kDefaultShelf;

// The numbers live in the application and not in a layer, which is how both counters share them. A
// slot holding -1 is empty, and the set makes the order of the two slots irrelevant.
std::set<int> storedNumbers() {
    GameApplication* app = GameApplication::sharedApplication();
    std::set<int> out;
    for (const int k : {app->getShortToyOneTag(), app->getShortToyTwoTag()}) {
        if (k != -1) {
            out.insert(k);
        }
    }
    return out;
}

// Drops order and repeats, so comparing its size with the vector's length reveals a good listed
// twice.
std::set<int> asSet(const std::vector<int>& v) {
    return {v.begin(), v.end()};
}

// Covers none, one and two goods sold out at both counters, and checks that the stored numbers
// match the signs on the shelf.
TEST(ToysClothesStock, TheGoodsSoldOutAreMarkedAndStoredForTheNextVisit) {
    for (const Shelf which : {Shelf::Toys, Shelf::Clothes}) {
        for (const int count : {8, 7, 6}) {
            SCOPED_TRACE(std::string(nameOf(which)) + ", " + std::to_string(count) + " on the shelf");
            // The goods are already chosen at the set-up, so the search need not wait for the
            // list. The shop below is then built with the seed found, to get the same count again.
            const std::uint32_t seed = seedWhere(
                which, false, [count](Shop& s) { return static_cast<int>(s.onShelf().size()) == count; });
            Shop s(which, withSeed(seed));
            const std::vector<int> gone = s.soldOut();
            EXPECT_EQ(gone.size(), static_cast<std::size_t>(8 - count));
            EXPECT_EQ(storedNumbers(), asSet(gone));
            // The set cannot tell which slot was used; with one good sold out it must be the
            // first, leaving the second empty.
            if (count == 7) {
                EXPECT_EQ(GameApplication::sharedApplication()->getShortToyTwoTag(), -1);
            }
            for (const int k : gone) {
                for (const int base : {toys_clothes::kItemTag, toys_clothes::kShadowTag,
                                       toys_clothes::kWordCardTag, toys_clothes::kCardBackTag}) {
                    EXPECT_FALSE(s.childByTag(base + k)) << "tag " << base + k << " of a sold-out good";
                }
                const NodeView sign = *s.childByTag(toys_clothes::kPriceTag + k);
                EXPECT_EQ(sign.z(), 22);
                EXPECT_FLOAT_EQ(sign.scaleX(), 0.5f);
                EXPECT_FLOAT_EQ(sign.scaleY(), 0.4f);
                // In the price tag's place, 10 higher: a shelf place + (70, -80) + (0, 10).
                const bool onAPlace =
                    std::any_of(kDefaultShelf.begin(), kDefaultShelf.end(), [&](engine::Point p) {
                        // The place's own offset for this counter comes first, then 70 across;
                        // down it is -80 + 10 = -70. Any place will do, because a sold-out good
                        // has no item left to tell where it stood.
                        return sign.pos() == engine::Point(p.x + s.row().itemOffsetX + 70, p.y - 70);
                    });
                EXPECT_TRUE(onAPlace) << sign.describe();
            }
            EXPECT_TRUE(s.sim.events("missing").empty()) << s.sim.traceText();
        }
    }
}

// Visits the two counters in turn; at every visit the badges are exactly the goods sold out last
// visit (at either counter) that are on the shelf now.
TEST(ToysClothesStock, GoodsSoldOutLastVisitComeBackWithABadgeAtEitherCounter) {
    // One shop serves the whole test, since the sold-out numbers have to carry over from visit to
    // visit.
    Shop s(Shelf::Toys);
    EXPECT_TRUE(s.badged().empty()) << "a fresh run has nothing back";
    bool sawBadge = false;
    bool sawSoldOutAgain = false;
    bool sawTwinBadge = false;
    // Starting from the toys, odd visits go to the clothes and even ones to the toys. The loop
    // stops once all the wanted cases have turned up, after 39 visits at most, and the check
    // behind it fails if one is still missing.
    for (int visit = 1; visit < 40 && !(sawBadge && sawSoldOutAgain && sawTwinBadge); ++visit) {
        // Must be read before the visit, whose set-up stores its own sold-out goods over these.
        const std::set<int> last = storedNumbers();
        const Shelf before = s.which;
        s.visit(visit % 2 == 1 ? Shelf::Clothes : Shelf::Toys);
        SCOPED_TRACE("visit " + std::to_string(visit) + " to the " + nameOf(s.which));
        const std::set<int> now = asSet(s.soldOut());
        std::set<int> expected;
        for (const int k : last) {
            // If 2 and 5 were sold out last time and 5 and 7 are now, only 2 is back on the shelf
            // and gets a badge; 5 counts as sold out again.
            if (now.count(k) == 0) {
                expected.insert(k);
            } else {
                sawSoldOutAgain = true;
            }
        }
        EXPECT_EQ(asSet(s.badged()), expected);
        for (const int k : s.badged()) {
            const NodeView badge = *s.childByTag(toys_clothes::kBadgeTag + k);
            const engine::Point price = s.childByTag(toys_clothes::kPriceTag + k)->pos();
            EXPECT_EQ(badge.pos(), engine::Point(price.x - 20, price.y + 110));
            EXPECT_EQ(badge.frame(), s.row().newBadge);
            EXPECT_EQ(badge.z(), 22);
            EXPECT_EQ(badge.opacity(), 0) << "badges wait for the goods to appear";
        }
        sawBadge = sawBadge || !expected.empty();
        sawTwinBadge = sawTwinBadge || (!expected.empty() && before != s.which);
    }
    EXPECT_TRUE(sawBadge && sawSoldOutAgain && sawTwinBadge);

    // The badge shows once the goods are out, and goes when its good is first picked up.
    while (s.badged().empty()) {
        // The visit that ended the loop may have no badge, so the counters are swapped until one
        // does.
        s.visit(s.which == Shelf::Toys ? Shelf::Clothes : Shelf::Toys);
    }
    s.waitUntilOpen();
    const int k = s.badged().front();
    EXPECT_EQ(s.childByTag(toys_clothes::kBadgeTag + k)->opacity(), 255);
    s.tap(s.itemAt(k));
    // The badge is removed from the layer, not just made invisible.
    EXPECT_FALSE(s.childByTag(toys_clothes::kBadgeTag + k));
}

// The expected list of one counter, with heights and tickHeights given row by row from the top.
// The third toy tick, at 505, is level with its silhouette while the others stand 8 higher, so the
// tick heights are written out and not worked out from the rows.
struct ListRow {
    Shelf which;
    std::size_t rows;
    int minCoins;
    int maxCoins;
    float silhouetteX;
    float tickX;
    std::vector<float> heights;
    std::vector<float> tickHeights;
    engine::Point paper;
};

TEST(ToysClothesStock, TheListTakesDifferentGoodsFromTheShelfAndComesToRest) {
    const ListRow rows[] = {
        {Shelf::Toys, 4, 5, 9, 95, 180, {705, 605, 505, 405}, {713, 613, 505, 413}, {133, 526}},
        {Shelf::Clothes, 2, 2, 5, 155, 240, {705, 605}, {713, 613}, {193, 626}},
    };
    for (const ListRow& row : rows) {
        for (const std::uint32_t seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(std::string(nameOf(row.which)) + ", seed " + std::to_string(seed));
            Shop s(row.which, withSeed(seed));
            // The paper, silhouettes and ticks are checked at their resting places, which they
            // reach only when the list is down.
            s.waitUntilOpen();
            const std::vector<int> list = s.listed();
            // Stops the test on a wrong length, since the rows below index the expected heights.
            ASSERT_EQ(list.size(), row.rows);
            EXPECT_EQ(asSet(list).size(), row.rows) << "a good listed twice";
            const std::set<int> shelf = asSet(s.onShelf());
            int coins = 0;
            for (std::size_t r = 0; r < list.size(); ++r) {
                const int k = list[r];
                EXPECT_EQ(shelf.count(k), 1u) << "good " << k << " is not on the shelf";
                coins += toys_clothes::priceOf(k);
                const NodeView silhouette = *s.childByTag(toys_clothes::kSilhouetteTag + k);
                EXPECT_EQ(silhouette.pos(), engine::Point(row.silhouetteX, row.heights[r]));
                // Good 1 of the clothes has a silhouette scale of its own; the others share their
                // counter's.
                const float scale = row.which == Shelf::Clothes && k == 1 ? 0.4f : s.row().silhouetteScale;
                EXPECT_FLOAT_EQ(silhouette.scaleX(), scale);
                const NodeView tick = *s.childByTag(toys_clothes::kTickTag + k);
                EXPECT_EQ(tick.pos(), engine::Point(row.tickX, row.tickHeights[r]));
                EXPECT_EQ(tick.opacity(), 0);
            }
            // The counter's total must equal the sum of the listed prices, which the range below
            // then bounds: 5 to 9 for four toys, 2 to 5 for two clothes.
            EXPECT_EQ(s.counter().coinCount(), coins);
            EXPECT_GE(coins, row.minCoins);
            EXPECT_LE(coins, row.maxCoins);
            EXPECT_EQ(s.childByTag(toys_clothes::kListPaperTag)->pos(), row.paper);
            const NodeView box = *s.childByTag(toys_clothes::kBoxTag);
            EXPECT_EQ(box.pos(), toys_clothes::kBoxPoint);
            EXPECT_EQ(box.frame(), "s96box1.png");
        }
    }
}

TEST(ToysClothesStock, TheGoodsAppearOneByOneAndTheListComesAfterThem) {
    for (const Shelf which : {Shelf::Toys, Shelf::Clothes}) {
        SCOPED_TRACE(nameOf(which));
        Shop s(which);
        // Set right after the set-up, so that the opening sound at 0.5 s still falls behind it.
        const std::size_t mark = s.sim.mark();
        const int count = static_cast<int>(s.onShelf().size());
        for (const int k : s.onShelf()) {
            // The goods are on the layer from the start and only invisible, which is why the shelf
            // can be counted before they appear.
            EXPECT_EQ(s.item(k)->opacity(), 0);
        }
        // Long enough for a full shelf: with 8 goods the list sounds at 3.5 + 5.6 + 2.5 = 11.6 s.
        s.advance(14);
        const auto pops = s.sim.eventsSince(
            mark, "particle", [](const Event& e) { return e.str("file") == "wupinchuxianhou.plist"; });
        // One a good, 0.7 s apart from 4.5 s after the set-up; then the box's.
        ASSERT_EQ(pops.size(), static_cast<std::size_t>(count + 1));
        for (int j = 0; j < count; ++j) {
            // The first good comes at 4.5 s and the eighth, j = 7, at 9.4 s.
            EXPECT_NEAR(pops[static_cast<std::size_t>(j)].t() - s.opened, 4.5 + 0.7 * j, 0.02) << j;
        }
        const auto list =
            s.sim.eventsSince(mark, "effect", [](const Event& e) { return e.str("file") == "s96list.wav"; });
        ASSERT_EQ(list.size(), 1u);
        // The list waits for the last good, so a shorter shelf brings it sooner: with 6 goods it
        // sounds at 10.2 s.
        EXPECT_NEAR(list[0].t() - s.opened, 3.5 + 0.7 * count + 2.5, 0.02);
        for (const int k : s.onShelf()) {
            EXPECT_EQ(s.item(k)->opacity(), 255);
            EXPECT_FLOAT_EQ(s.item(k)->scaleX(), 1.0f);
        }
        const auto opening = s.sim.eventsSince(
            mark, "effect", [&](const Event& e) { return e.str("file") == s.row().openingSound; });
        ASSERT_EQ(opening.size(), 1u);
        EXPECT_NEAR(opening[0].t() - s.opened, 0.5, 0.02);
    }
}

}  // namespace
}  // namespace pantrio::test
