// The dessert shelf from visit to visit: what is stocked, sold out and new, how it appears, and the
// covers over the top row.
#include <gtest/gtest.h>

#include "tests/game/counters/desserts/DessertsFixture.h"

namespace pantrio::test {
namespace {

using namespace desserts;

constexpr double kFrame = 1.0 / 60;

std::set<std::string> asSet(const std::vector<std::string>& v) {
    return {v.begin(), v.end()};
}

// What holds on every visit once the shelf has appeared: each dessert on its place with its picture,
// its price tag beside it, and the saved list naming exactly the desserts on sale.
void checkShelf(DessertCounter& c) {
    for (const NodeView& d : c.desserts()) {
        const int place = d.tag() - 1;
        ASSERT_GE(place, 0);
        ASSERT_LT(place, 8);
        const Kind* kind = kindOf(d.user().value_or(""));
        ASSERT_NE(kind, nullptr) << d.describe();
        EXPECT_EQ(d.pos(), kShelf[static_cast<std::size_t>(place)].dessert);
        EXPECT_EQ(d.z(), kDessertZ);
        const std::string frame = d.frame().value_or("");
        if (kind->twoLooks) {
            EXPECT_TRUE(frame == "s93food" + std::string(kind->id) + "_1.png" ||
                        frame == "s93food" + std::string(kind->id) + "_2.png")
                << frame;
        } else {
            EXPECT_EQ(frame, "s93food" + std::string(kind->id) + ".png");
        }
        const auto tag = c.childByTag(kPriceTagTag + place);
        ASSERT_TRUE(tag) << "no price tag on place " << place;
        EXPECT_EQ(tag->file(), "s92_price" + std::to_string(kind->price) + ".png");
        EXPECT_EQ(tag->pos(), kShelf[static_cast<std::size_t>(place)].priceTag);
        EXPECT_EQ(tag->z(), kPriceTagZ);
    }
    EXPECT_EQ(asSet(c.saved()), c.idsOnShelf());
    EXPECT_EQ(c.saved().size(), c.desserts().size()) << "an id saved twice";
}

TEST(DessertShelf, AFirstVisitStocksFivePlacesUnderTheSoldOutBottomRow) {
    for (const std::int64_t clock : {1700000000LL, 1700000001LL, 1712345678LL}) {
        SCOPED_TRACE(clock);
        DessertCounter c(DessertCounter::at(clock));
        c.advance(8);
        const auto shelf = c.shelf();
        ASSERT_EQ(shelf.size(), 5u);
        EXPECT_EQ(shelf.begin()->first, 0);
        EXPECT_EQ(shelf.rbegin()->first, 4);
        checkShelf(c);
        // In place order, as the shelf was filled.
        std::vector<std::string> inOrder;
        for (const auto& [place, id] : shelf) {
            inOrder.push_back(id);
        }
        EXPECT_EQ(c.saved(), inOrder);
        const auto signs = c.soldOutSigns();
        ASSERT_EQ(signs.size(), 3u);
        for (std::size_t i = 0; i < signs.size(); ++i) {
            EXPECT_EQ(signs[i].pos(), kFirstVisitSoldOut[i]);
            EXPECT_EQ(signs[i].z(), kFirstVisitSoldOutZ);
        }
        EXPECT_TRUE(c.badged().empty());
    }
}

TEST(DessertShelf, LaterVisitsSellOutNoneOneOrTwoAndBadgeWhatWasNotOnSale) {
    std::set<std::size_t> soldOutCounts;
    for (std::int64_t clock = 1700000000; clock < 1700000000 + 12 && soldOutCounts.size() < 3; ++clock) {
        SCOPED_TRACE(clock);
        DessertCounter c(DessertCounter::at(clock));
        const std::vector<std::string> before = c.saved();
        c.visitAgain();
        c.advance(9);
        checkShelf(c);
        const auto signs = c.soldOutSigns();
        const std::size_t soldOut = 8 - c.desserts().size();
        ASSERT_LE(soldOut, 2u);
        soldOutCounts.insert(soldOut);
        ASSERT_EQ(signs.size(), soldOut);
        for (const NodeView& sign : signs) {
            EXPECT_EQ(sign.z(), kSoldOutZ);
            // On a place whose dessert is gone, its price tag still there.
            const auto place = std::find_if(kShelf.begin(), kShelf.end(),
                                            [&sign](const ShelfPlace& p) { return p.dessert == sign.pos(); });
            ASSERT_NE(place, kShelf.end()) << sign.describe();
            const int index = static_cast<int>(place - kShelf.begin());
            EXPECT_FALSE(c.dessertOfPlace(index));
            EXPECT_TRUE(c.childByTag(kPriceTagTag + index));
        }
        std::set<std::string> expectBadges;
        for (const std::string& id : c.idsOnShelf()) {
            if (std::find(before.begin(), before.end(), id) == before.end()) {
                expectBadges.insert(id);
            }
        }
        EXPECT_EQ(c.badged(), expectBadges);
    }
    EXPECT_EQ(soldOutCounts, (std::set<std::size_t>{0, 1, 2})) << "every later stock came up";
}

// Two desserts sold out, the last place's among them: whichever goes first, both leave the shelf's
// price tags (the counter's own rules, asked every frame, count them against the desserts).
TEST(DessertShelf, TwoSoldOutLeaveTheShelfsPriceTagsWhateverTheirPlaces) {
    int visits = 0;
    for (std::int64_t clock = 1700000000; clock < 1700000000 + 300 && visits < 4; ++clock) {
        SCOPED_TRACE(clock);
        DessertCounter c(DessertCounter::at(clock));
        c.visitAgain();
        if (c.desserts().size() != 6 || c.dessertOfPlace(7)) {
            continue;
        }
        ++visits;
        c.advance(0.1);
    }
    EXPECT_EQ(visits, 4) << "too few visits sold the last place out with another";
}

TEST(DessertShelf, DessertsPopUpOneByOneThenTheCoversComeDownAndTheBadgesWiggle) {
    const std::int64_t clock = clockWhere(true, [](DessertCounter& c) {
        return c.dessertOfPlace(0) && c.dessertOfPlace(1) && !c.badged().empty();
    });
    DessertCounter c(DessertCounter::at(clock));
    c.visitAgain();
    const std::size_t mark = c.sim.mark();
    const auto placed = c.desserts();
    c.advance(3.5 + 0.5 * static_cast<double>(placed.size()) + 2.0);

    // A burst and its sound at each dessert, 0.5 s apart in shelf order, from 3.5 s after the entry.
    const auto bursts = c.sim.eventsSince(
        mark, "particle", [](const Event& e) { return e.str("file") == "wupinchuxianhou.plist"; });
    ASSERT_EQ(bursts.size(), placed.size());
    for (std::size_t i = 0; i < bursts.size(); ++i) {
        EXPECT_NEAR(bursts[i].t() - c.opened, 3.5 + 0.5 * static_cast<double>(i), 2 * kFrame) << i;
    }
    EXPECT_EQ(c.said(mark, "pubpopout.wav"), static_cast<int>(placed.size()));
    for (const NodeView& d : c.desserts()) {
        EXPECT_EQ(d.opacity(), 255);
        EXPECT_FLOAT_EQ(d.scaleX(), 1.0f);
    }
    // Both covers down over the top row.
    for (const Cover& cover : kCovers) {
        const auto node = c.childByTag(cover.tag);
        ASSERT_TRUE(node);
        EXPECT_EQ(node->pos(), cover.up - engine::Point(0, kCoverDrop));
        EXPECT_EQ(node->z(), kCoverZ);
    }
    // The badges are in sight and at rest.
    for (const NodeView& d : c.desserts()) {
        for (const NodeView& badge : d.children()) {
            if (badge.tag() == kBadgeTag) {
                EXPECT_EQ(badge.opacity(), 255);
                EXPECT_EQ(badge.rot(), 0);
                EXPECT_EQ(badge.pos(), kBadgeInDessert);
            }
        }
    }
}

TEST(DessertShelf, ASoldOutTopPlaceKeepsItsCoverUpAndTheOtherComesDownAfterHalfASecond) {
    for (const int soldTop : {0, 1}) {
        SCOPED_TRACE(soldTop);
        const std::int64_t clock =
            clockWhere(true, [soldTop](DessertCounter& c) { return !c.dessertOfPlace(soldTop); });
        DessertCounter c(DessertCounter::at(clock));
        c.visitAgain();
        const int other = 1 - soldTop;
        const auto coverOf = [&c](int which) {
            return c.childByTag(kCovers[static_cast<std::size_t>(which)].tag);
        };
        c.advance(3.5 + 0.5 - 2 * kFrame);  // the shelf's appearance began, the other cover not yet
        EXPECT_EQ(coverOf(other)->pos(), kCovers[static_cast<std::size_t>(other)].up);
        c.advance(0.5 + 6 * kFrame);
        EXPECT_EQ(coverOf(other)->pos(),
                  kCovers[static_cast<std::size_t>(other)].up - engine::Point(0, kCoverDrop));
        c.advance(5);
        EXPECT_EQ(coverOf(soldTop)->pos(), kCovers[static_cast<std::size_t>(soldTop)].up);
    }
}

TEST(DessertShelf, TouchesAreNotReceivedUntilTheShelfHasAppeared) {
    DessertCounter c;
    const int place = 2;
    const std::string word = soundOf(c.dessertOfPlace(place));
    // Just before the shelf opens a touch says nothing and moves nothing.
    c.advance(c.openAt() - c.sim.now() - 3 * kFrame);
    std::size_t mark = c.sim.mark();
    c.drag(c.pickPoint(place), kDropOnPlace[0]);
    c.advance(0.5);
    EXPECT_EQ(c.said(mark, word), 0);
    EXPECT_TRUE(c.box().empty());
    EXPECT_EQ(c.dessertOfPlace(place)->pos(), kShelf[place].dessert);
    // Once open, the same touch says the word and packs the dessert.
    c.waitUntilOpen();
    mark = c.sim.mark();
    c.take(place, kDropOnPlace[0]);
    EXPECT_EQ(c.said(mark, word), 1);
    EXPECT_EQ(c.box().size(), 1u);
}

TEST(DessertShelf, ACoveredDessertIsTakenOnlyThroughItsOpenCover) {
    DessertCounter c;
    c.waitUntilOpen();
    const std::string id = *c.dessertOfPlace(0)->user();
    // Closed, the cover takes the touch (and a touch beside it finds nothing to take).
    std::size_t mark = c.sim.mark();
    c.drag(c.pickPoint(0), kDropOnPlace[0]);
    c.advance(0.6);
    EXPECT_TRUE(c.box().empty());
    ASSERT_EQ(c.said(mark, "s93cover.wav"), 1) << "the drag began on the cover: it opens";
    EXPECT_EQ(c.childByTag(kCovers[0].tag)->rot(), kCoverOpen);

    // Open, the dessert can be taken; the cover closed afterwards leaves it in the box.
    c.take(0, kDropOnPlace[0]);
    EXPECT_EQ(c.box(), (std::map<int, std::string>{{0, id}}));
    mark = c.sim.mark();
    c.openCover(0);  // closes it
    EXPECT_EQ(c.childByTag(kCovers[0].tag)->rot(), 0);
    EXPECT_EQ(c.said(mark, "s93cover.wav"), 1);
    EXPECT_EQ(c.box(), (std::map<int, std::string>{{0, id}}));
}

// An open cover swings up and to the left of its dessert: a touch on the dessert's middle takes the
// dessert (it says its word) rather than closing the cover again.
TEST(DessertShelf, AnOpenCoverLeavesItsDessertsMiddleToTheTouch) {
    for (int top = 0; top < 2; ++top) {
        SCOPED_TRACE(top);
        DessertCounter c;
        c.waitUntilOpen();
        const auto dessert = c.dessertOfPlace(top);
        ASSERT_TRUE(dessert);
        c.openCover(top);
        const std::size_t mark = c.sim.mark();
        c.drag(dessert->pos(), kDropOnPlace[0]);
        c.advance(0.6);
        EXPECT_EQ(c.said(mark, soundOf(dessert)), 1);
        EXPECT_EQ(c.said(mark, "s93cover.wav"), 0);
        EXPECT_EQ(c.childByTag(kCovers[static_cast<std::size_t>(top)].tag)->rot(), kCoverOpen);
        EXPECT_EQ(c.box().size(), 1u);
    }
}

TEST(DessertShelf, ACoverClosedAgainHidesItsDessertAndATurningCoverIgnoresTouches) {
    DessertCounter c;
    c.waitUntilOpen();
    const auto cover = [&c] { return c.childByTag(kCovers[1].tag); };
    std::size_t mark = c.sim.mark();
    c.tap(kOnCover[1]);
    c.advance(0.1);
    c.tap(kOnCover[1]);  // while it turns
    c.advance(0.6);
    EXPECT_EQ(c.said(mark, "s93cover.wav"), 1);
    EXPECT_EQ(cover()->rot(), kCoverOpen);
    c.openCover(1);  // closes it
    EXPECT_EQ(cover()->rot(), 0);
    // Closed again, its dessert is out of reach: the touch turns the cover instead.
    mark = c.sim.mark();
    c.drag(c.pickPoint(1), kDropOnPlace[0]);
    c.advance(0.6);
    EXPECT_TRUE(c.box().empty());
    EXPECT_EQ(c.said(mark, soundOf(c.dessertOfPlace(1))), 0);
}

// Two pick squares may overlap (a tall dessert under an open cover over one of the middle row): the
// touch takes the last one only, and only it says its word and grows; the other stays as it was.
TEST(DessertShelf, WhereTwoPickSquaresOverlapOnlyTheLastDessertIsTaken) {
    const auto square = [](const NodeView& d) {
        return engine::Rect(d.box().minX(), d.box().minY(), kPickSquare, kPickSquare);
    };
    const auto overlap = [&square](DessertCounter& c) -> std::optional<engine::Point> {
        const auto top = c.dessertOfPlace(0);
        const auto middle = c.dessertOfPlace(2);
        if (!top || !middle) {
            return std::nullopt;
        }
        const engine::Rect a = square(*top);
        const engine::Rect b = square(*middle);
        const float minY = std::max(a.minY(), b.minY());
        const float maxY = std::min(a.maxY(), b.maxY());
        const float minX = std::max(a.minX(), b.minX());
        const float maxX = std::min(a.maxX(), b.maxX());
        // Below the open cover's box, which starts a little above the cover's hinge.
        if (minY > maxY || minX > maxX || minY >= 612) {
            return std::nullopt;
        }
        return engine::Point((minX + maxX) / 2, minY + 1);
    };
    const std::int64_t clock =
        clockWhere(false, [&overlap](DessertCounter& c) { return overlap(c).has_value(); });
    DessertCounter c(DessertCounter::at(clock));
    c.waitUntilOpen();
    c.openCover(0);
    const engine::Point p = *overlap(c);
    const std::string top = *c.dessertOfPlace(0)->user();
    const std::string middle = *c.dessertOfPlace(2)->user();
    const std::size_t mark = c.sim.mark();
    c.sim.down(p.x, p.y);
    c.advance(0.3);
    // The top dessert joined the desserts that can be taken when its cover opened: it comes last.
    EXPECT_EQ(c.dessertOfId(top)->z(), kCarriedZ);
    EXPECT_NEAR(c.dessertOfId(top)->scaleX(), 1.15f, 0.01);
    EXPECT_EQ(c.said(mark, soundOf(c.dessertOfId(top))), 1);
    EXPECT_EQ(c.dessertOfId(middle)->z(), kDessertZ);
    EXPECT_FLOAT_EQ(c.dessertOfId(middle)->scaleX(), 1.0f);
    EXPECT_EQ(c.said(mark, soundOf(c.dessertOfId(middle))), 0);
    c.sim.up(p.x, p.y);
    c.advance(0.3);
}

TEST(DessertShelf, ATouchedDessertShowsItsWordCardAndLosesItsBadge) {
    const std::int64_t clock = clockWhere(true, [](DessertCounter& c) {
        const auto b = c.badged();
        for (int place = 2; place < 8; ++place) {
            if (auto d = c.dessertOfPlace(place); d && b.count(*d->user())) {
                return true;
            }
        }
        return false;
    });
    DessertCounter c(DessertCounter::at(clock));
    c.visitAgain();
    c.waitUntilOpen();
    int place = 2;
    while (!(c.dessertOfPlace(place) && c.badged().count(*c.dessertOfPlace(place)->user()))) {
        ++place;
    }
    const std::string id = *c.dessertOfPlace(place)->user();
    const Kind& kind = *kindOf(id);
    const std::size_t mark = c.sim.mark();
    const engine::Point p = c.pickPoint(place);
    c.sim.down(p.x, p.y);
    c.advance(0.1);
    const auto d = c.dessertOfId(id);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->z(), kCarriedZ);
    EXPECT_FALSE(d->byTag(kBadgeTag)) << "the badge goes at the touch";
    const auto card = d->find([](const NodeView& n) { return n.frame() == "s90001.png"; });
    ASSERT_TRUE(card);
    EXPECT_EQ(card->pos(), kCardInDessert);
    EXPECT_EQ(card->z(), kCardZ);
    ASSERT_EQ(card->children().size(), 1u);
    EXPECT_EQ(card->children()[0].frame(), kind.word);
    EXPECT_EQ(card->children()[0].pos(), kWordInCard);
    EXPECT_EQ(c.said(mark, kind.sound), 1);
    c.advance(0.2);
    EXPECT_NEAR(c.dessertOfId(id)->scaleX(), 1.15f, 0.01);
    c.sim.up(p.x, p.y);
    c.advance(1.0);
    EXPECT_FALSE(c.dessertOfId(id)->find([](const NodeView& n) { return n.frame() == "s90001.png"; }))
        << "the card is gone after 0.2 s + 0.8 s";
    EXPECT_FALSE(c.dessertOfId(id)->byTag(kBadgeTag));
}

}  // namespace
}  // namespace pantrio::test
