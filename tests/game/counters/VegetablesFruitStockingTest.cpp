// The vegetable and fruit counter's stock from visit to visit, the shelf it builds, and how the kinds
// appear before the stall opens.
#include <gtest/gtest.h>

#include <memory>

#include "tests/game/GameTrace.h"
#include "tests/game/counters/VegetablesFruitFixture.h"

namespace pantrio::test {
namespace {

// One frame in seconds at 60 frames a second. The timing checks allow two of these, about 0.033 s,
// since an event can only land on a frame step.
constexpr double kFrame = 1.0 / 60;

std::set<int> allKinds() {
    return {1, 2, 3, 4, 5, 6};
}

// Collapses the map to its kinds, so a kind sitting in two cells counts once here but twice in the
// map's size. checkShelf relies on that difference.
std::set<int> valuesOf(const std::map<int, int>& byCell) {
    std::set<int> out;
    for (const auto& [cell, kind] : byCell) {
        out.insert(kind);
    }
    return out;
}

// Works on its own copy of the first set, so the caller's set stays whole. Values of b that a
// lacks are ignored.
std::set<int> minus(std::set<int> a, const std::set<int>& b) {
    for (int x : b) {
        a.erase(x);
    }
    return a;
}

// The cells whose price card shows sold out, checked against the card's place.
std::set<int> soldOutCells(Stall& s) {
    std::set<int> out;
    for (int cell = 0; cell < shelf::kCells; ++cell) {
        const auto card = s.childByTag(shelf::kPriceCardTag + cell);
        if (!card) {
            ADD_FAILURE() << "no price card " << cell;
            // A missing card fails the test but does not stop the loop, so the remaining cells
            // still get checked.
            continue;
        }
        // The picture decides which place is expected: a sold-out card has its own point in the
        // cell table, apart from that of a price card.
        const bool soldOut = card->frame() == "s93soldout.png";
        EXPECT_EQ(card->pos(), soldOut ? shelf::kCellTable[cell].soldOut : shelf::kCellTable[cell].priceCard);
        EXPECT_EQ(card->z(), 51);
        if (soldOut) {
            out.insert(cell);
        }
    }
    return out;
}

std::set<int> badgedCells(Stall& s) {
    std::set<int> out;
    for (const NodeView& n :
         s.childrenWhere([](const NodeView& n) { return n.file() == "s92icon_new.png"; })) {
        // A badge is matched to its cell by position alone, which must equal the table's badge
        // point exactly.
        for (int cell = 0; cell < shelf::kCells; ++cell) {
            if (n.pos() == shelf::kCellTable[cell].newBadge) {
                out.insert(cell);
            }
        }
        EXPECT_EQ(n.z(), 51);
    }
    return out;
}

// What holds on every visit: each stocked kind keeps its items in one cell, with the heavy kinds'
// dearer price card, and the left-out list names exactly the kinds not on sale.
void checkShelf(Stall& s, const std::map<int, int>& byCell) {
    std::set<int> cells;
    for (const auto& [cell, kind] : byCell) {
        // An ASSERT here leaves only this helper. The calling test runs on after the failure is
        // recorded.
        ASSERT_GE(cell, 0) << "an item outside every cell";
        cells.insert(cell);
        const auto card = s.childByTag(shelf::kPriceCardTag + cell);
        ASSERT_TRUE(card);
        // The card's picture may come from a sprite frame or from a plain file, so whichever is
        // present is compared. Kinds count from 1 and table rows from 0: kind 3 reads kinds[2].
        EXPECT_EQ(card->frame().value_or(card->file().value_or("")),
                  s.data().kinds[kind - 1].heavy ? "S92_price2.png" : "s92_price1.png")
            << "cell " << cell;
    }
    std::set<int> empty;
    for (int cell = 0; cell < shelf::kCells; ++cell) {
        if (!cells.count(cell)) {
            empty.insert(cell);
        }
    }
    // Checks both directions: a cell without stock must show sold out, and a stocked cell must
    // not.
    EXPECT_EQ(soldOutCells(s), empty);
    const std::vector<int> leftOut = s.leftOut();
    EXPECT_EQ(std::set<int>(leftOut.begin(), leftOut.end()), minus(allKinds(), valuesOf(byCell)));
    // The set comparison above hides repeats, so the length is checked too. With 3 kinds stocked
    // the list must have 3 entries. If one kind filled two cells, the set would want one more
    // entry than this count allows, and one of the two checks would fail.
    EXPECT_EQ(leftOut.size(), 6 - byCell.size()) << "a kind left out twice";
}

// Goes through one whole sale: waits for opening, puts a single good item on the scale, taps the
// pay button and ends on the checkout layer. The second, wider attempt is made only when the first
// list is empty.
void payOnce(Stall& s) {
    s.waitUntilOpen();
    std::vector<int> good = s.pickableGood(false);
    if (good.empty()) {
        good = s.pickableGood(true);
    }
    ASSERT_FALSE(good.empty());
    s.move(good.front(), kOnScale);
    ASSERT_TRUE(s.payButtonShown());
    s.tap(kPayButton);
    s.advance(0.2);
    ASSERT_EQ(s.sim.dump().layer(), "CheckoutPageLayer");
}

TEST(VegetablesFruitStocking, FirstVisitsRepeatUntilPaidThenLaterVisitsBadgeWhatCameBack) {
    for (const int variant : {1, 2}) {
        SCOPED_TRACE(variant == 1 ? "vegetables" : "fruit");
        Stall s(variant);
        for (int visit = 0; visit < 2; ++visit) {
            SCOPED_TRACE("first visit " + std::to_string(visit));
            const std::map<int, int> byCell = s.kindByCell();
            ASSERT_EQ(byCell.size(), 3u);
            checkShelf(s, byCell);
            // In kind order, cell after cell.
            int previous = 0;
            // The map iterates by ascending cell, so kinds 2, 4, 5 pass and 2, 5, 4 fail.
            for (const auto& [cell, kind] : byCell) {
                EXPECT_GT(kind, previous);
                previous = kind;
            }
            EXPECT_TRUE(badgedCells(s).empty());
            const std::size_t mark = s.sim.mark();
            // Runs past the 12 s mark at which later visits play the new-goods sound, so a count
            // of zero means it was really left out.
            s.advance(12.5);
            const auto said = effects(s.sim, mark);
            EXPECT_EQ(std::count(said.begin(), said.end(), std::string(s.data().newGoodsSound)), 0);
            // Leaving by the back button keeps the first-visit flag.
            s.sim.back();
            s.advance(1.0);
            EXPECT_TRUE(s.firstVisitFlag());
            // After the second round this opens a third unpaid visit, and that is the one payOnce
            // sells from.
            s.visitAgain();
        }

        // Paying clears the flag of this variant only.
        payOnce(s);
        EXPECT_FALSE(s.firstVisitFlag());
        // Reads the flag of the variant that was not paid for, which must still be set.
        EXPECT_TRUE(variant == 1 ? GameApplication::sharedApplication()->getfristFscenejudage()
                                 : GameApplication::sharedApplication()->getfristVscenejudage());

        // Gathers the stock sizes over the six visits. Each visit may have 4 or 5 kinds, but both
        // sizes must turn up by the end.
        std::set<std::size_t> sizes;
        for (int visit = 0; visit < 6; ++visit) {
            SCOPED_TRACE("later visit " + std::to_string(visit));
            // Must be read before visitAgain, which puts a new stock in place. The list therefore
            // has to outlast leaving the stall.
            const std::vector<int> before = s.leftOut();
            s.visitAgain();
            const std::map<int, int> byCell = s.kindByCell();
            ASSERT_TRUE(byCell.size() == 4 || byCell.size() == 5) << byCell.size();
            sizes.insert(byCell.size());
            checkShelf(s, byCell);
            std::set<int> expectBadges;
            for (const auto& [cell, kind] : byCell) {
                // A badge belongs to a kind that was absent last time and is on sale now. If kind
                // 5 was left out before and now lies in cell 2, cell 2 is expected to have one.
                if (std::find(before.begin(), before.end(), kind) != before.end()) {
                    expectBadges.insert(cell);
                }
            }
            EXPECT_EQ(badgedCells(s), expectBadges);

            const std::size_t mark = s.sim.mark();
            // Stops just 0.1 s after the sound is due, while the sentence picture is still
            // expected on screen.
            s.advance(12.1);
            const auto said = s.sim.eventsSince(
                mark, "effect", [&s](const Event& e) { return e.str("file") == s.data().newGoodsSound; });
            ASSERT_EQ(said.size(), 1u);
            EXPECT_NEAR(said[0].t() - s.opened, 12.0, 2 * kFrame);
            const auto word = s.childByTag(999);
            ASSERT_TRUE(word);
            EXPECT_EQ(word->frame(), s.data().newGoodsSentence);
            EXPECT_EQ(word->pos(), engine::Point(230, 300));
            s.sim.back();
            s.advance(1.0);
        }
        EXPECT_EQ(sizes, (std::set<std::size_t>{4, 5})) << "both later stocks came up";
    }
}

TEST(VegetablesFruitStocking, ABadgeShowsFromTheSetUpAndPulsesOnceAfterTenSeconds) {
    // The stock is random, so a seed is sought whose later visit has at least one badge. Without
    // it the lookup by at(0) below could find nothing.
    const std::uint32_t seed = seedWhere(1, true, [](Stall& s) { return !badgedCells(s).empty(); });
    sim::Options options = Sim::defaultOptions();
    options.seed = seed;
    Stall s(1, options);
    s.setFirstVisit(false);
    s.visitAgain();
    // Looks the badge up again on every call, so each step reads the scale of that moment.
    auto badge = [&s] {
        return s.childrenWhere([](const NodeView& n) { return n.file() == "s92icon_new.png"; }).at(0);
    };
    struct Step {
        double at;
        float scale;
    };
    // Times are seconds after opening. The badge rests at 1 until 10 s, then swells to 1.2 at 10.2
    // and again at 10.6, returning to 1 after each. The sample at 13 s shows that it does not go
    // on.
    for (const Step step : {Step{0.1, 1}, Step{9.9, 1}, Step{10.2, 1.2f}, Step{10.4, 1}, Step{10.6, 1.2f},
                            Step{10.8, 1}, Step{13, 1}}) {
        // advance takes a duration, so the target time is turned into the time still to go. With
        // the stall opened at 5.0 and the clock at 5.1, the 9.9 step advances 9.8 s.
        s.advance(s.opened + step.at - s.sim.now());
        EXPECT_NEAR(badge().scaleX(), step.scale, 0.03) << "at " << step.at;
    }
}

TEST(VegetablesFruitStocking, KindsAppearEveryTwoSecondsAndTheStallOpensAfterTheLast) {
    struct Case {
        const char* name;
        bool later;
        std::size_t kinds;
    };
    for (const Case k :
         {Case{"first visit", false, 3}, Case{"four kinds", true, 4}, Case{"five kinds", true, 5}}) {
        for (const int variant : {1, 2}) {
            SCOPED_TRACE(std::string(k.name) + (variant == 1 ? ", vegetables" : ", fruit"));
            // Each case needs a set number of kinds, so the seed is picked by the stock size it
            // produces.
            const std::uint32_t seed =
                seedWhere(variant, k.later, [&k](Stall& s) { return s.kindByCell().size() == k.kinds; });
            sim::Options options = Sim::defaultOptions();
            options.seed = seed;
            Stall s(variant, options);
            std::size_t mark = s.sim.mark();
            if (k.later) {
                s.setFirstVisit(false);
                // Taken again just before the second visit, so that events of the first stall are
                // not counted among this one's bursts and sounds.
                mark = s.sim.mark();
                s.visitAgain();
            }
            const std::map<int, int> byCell = s.kindByCell();
            // Items are on the shelf from the set-up but scaled to nothing until their kind
            // appears.
            for (const NodeView& item : s.items()) {
                EXPECT_FLOAT_EQ(item.scaleX(), 0) << item.describe();
            }
            // Two seconds for each kind: 3 kinds open at 6 s, 4 at 8 s and 5 at 10 s.
            const double openAt = 2.0 * static_cast<double>(k.kinds);
            // Just before the last kind has appeared a touch picks nothing.
            s.advance(s.opened + openAt - 0.1 - s.sim.now());
            const NodeView some = s.shelfGood().front();
            s.drag(some.pos(), kOnScale);
            s.advance(0.05);
            // The item is fetched again by its tag and compared with the view taken before the
            // drag: it must not have moved.
            EXPECT_EQ(s.item(some.tag())->pos(), some.pos());
            EXPECT_EQ(s.shownWeight(), 0);

            // Together with the steps above this passes the opening time: for 3 kinds, 5.9 + 0.05
            // + 0.3 is 6.25 s, past the last burst at 6 s.
            s.advance(0.3);
            const auto particles = s.sim.eventsSince(mark, "particle");
            ASSERT_EQ(particles.size(), k.kinds);
            std::vector<engine::Point> where;
            for (std::size_t i = 0; i < particles.size(); ++i) {
                EXPECT_EQ(particles[i].str("file"), "thingAppear.plist");
                // Bursts are expected at 2, 4, 6 s and so on; the first comes two seconds after
                // opening, not at once.
                EXPECT_NEAR(particles[i].t() - s.opened, 2.0 * static_cast<double>(i + 1), 2 * kFrame);
                where.emplace_back(static_cast<float>(asNumber(particles[i]["pos"][0])),
                                   static_cast<float>(asNumber(particles[i]["pos"][1])));
            }
            // One flash per stocked cell, at its flash point.
            std::vector<engine::Point> expected;
            for (const auto& [cell, kind] : byCell) {
                expected.push_back(shelf::kCellTable[cell].flash);
            }
            // The test does not fix which cell flashes first, so both lists are sorted by the same
            // key, x + 10y, before they are compared.
            std::sort(where.begin(), where.end(),
                      [](auto a, auto b) { return a.x + 10 * a.y < b.x + 10 * b.y; });
            std::sort(expected.begin(), expected.end(),
                      [](auto a, auto b) { return a.x + 10 * a.y < b.x + 10 * b.y; });
            EXPECT_EQ(where, expected);
            const auto pops = s.sim.eventsSince(
                mark, "effect", [](const Event& e) { return e.str("file") == "pubpopout.wav"; });
            EXPECT_EQ(pops.size(), k.kinds);
            for (const NodeView& item : s.items()) {
                EXPECT_FLOAT_EQ(item.scaleX(), 1) << item.describe();
            }
            EXPECT_TRUE(s.counter().touchOpen());
            EXPECT_TRUE(s.sim.eventsSince(mark, "missing").empty()) << s.sim.traceText();
        }
    }
}

TEST(VegetablesFruitStocking, GroupsHoldTwoToSixGoodItemsAndTheirTagsAndLooksFollowTheTables) {
    // Collects the number of bad items per group over all seeds and both variants. One shelf need
    // not show every count, but together they must show 0, 1 and 2.
    std::set<int> badCounts;
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        for (const int variant : {1, 2}) {
            sim::Options options = Sim::defaultOptions();
            options.seed = seed;
            Stall s(variant, options);
            s.setFirstVisit(false);
            s.visitAgain();
            std::map<int, std::vector<NodeView>> byKind;
            for (const NodeView& item : s.items()) {
                byKind[shelf::kindOfTag(item.tag())].push_back(item);
            }
            for (const auto& [kind, group] : byKind) {
                SCOPED_TRACE("seed " + std::to_string(seed) + ", kind " + std::to_string(kind));
                const shelf::Kind& row = s.data().kinds[kind - 1];
                ASSERT_EQ(group.size(), static_cast<std::size_t>(row.items));
                int bad = 0;
                std::set<int> places;
                for (const NodeView& item : group) {
                    const bool good = shelf::isGoodTag(item.tag());
                    // A good item's tag is 10 × kind + place and a bad one's is 100 × kind +
                    // place. For kind 3 at place 4 these are 34 and 304, and both give back place
                    // 4.
                    const int place = good ? item.tag() - 10 * kind : item.tag() - 100 * kind;
                    places.insert(place);
                    bad += good ? 0 : 1;
                    EXPECT_EQ(item.frame(), good ? row.good : row.bad);
                    EXPECT_EQ(item.z(), 49);
                    // The look of its place stays, good or bad.
                    EXPECT_FLOAT_EQ(item.rot(), row.looks[place].rotation);
                    EXPECT_EQ(item.flipX(), row.looks[place].flipX);
                    // Its home point, moved by the offset of the cell it went into.
                    const int cell = shelf::cellAt(item.pos());
                    ASSERT_GE(cell, 0);
                    // Homes are indexed by kind and place, offsets by kind and cell, so one layout
                    // of a group serves whichever cell it is put in.
                    EXPECT_EQ(item.pos(), s.data().homes[kind - 1][place] + s.data().offsets[kind - 1][cell]);
                }
                // A good and a bad item on the same place have different tags, such as 32 and 302,
                // but both reduce to place 2 and would shrink the set.
                EXPECT_EQ(places.size(), group.size()) << "two items share a place";
                EXPECT_LE(bad, 2);
                badCounts.insert(bad);
            }
        }
    }
    EXPECT_EQ(badCounts, (std::set<int>{0, 1, 2}));
}

TEST(VegetablesFruitStocking, AVisitRightAfterAVisitKeepsItsPictures) {
    // The new stall is set up before the old one goes; the old one's clean-up must leave the
    // pictures they share.
    for (const int variant : {1, 2}) {
        Stall s(variant);
        // Opens the next stall directly, without the back button, so that the two overlap.
        s.open(Stall::makerOf(variant));
        s.waitUntilOpen();
        const int tag = s.pickableGood(false).front();
        s.move(tag, kOnScale);
        EXPECT_EQ(s.shownWeight(), 1);
        // Leaves time for the old stall's clean-up to show its effect. The check below covers the
        // whole trace, not just the events since a mark.
        s.advance(3.0);
        EXPECT_TRUE(s.sim.events("missing").empty()) << s.sim.traceText();
    }
}

}  // namespace
}  // namespace pantrio::test
