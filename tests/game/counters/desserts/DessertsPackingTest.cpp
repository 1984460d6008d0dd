// The packing table: box looks, ribbons and stickers stage after stage, the next button, the board
// leaving and the pay button; and whole visits one after the other.
#include <gtest/gtest.h>

#include "tests/game/counters/desserts/DessertsFixture.h"

namespace pantrio::test {
namespace {

using namespace desserts;

// One simulated frame in seconds. The pay button test uses it to step back to the moment of a
// touch and as its tolerance.
constexpr double kFrame = 1.0 / 60;

// A first visit with the box full and the box looks on the board.
struct PackingTable : DessertCounter {
    // The order matters: touches on the shelf are ignored until it has appeared, so fillBox has to
    // come after the wait. On a first visit only places 2, 3 and 4 lie uncovered, so fillBox opens
    // the cover of place 0 for its fourth dessert. It ends with a wait long enough for the looks
    // to fade in, so a test can start dragging at once.
    PackingTable() {
        waitUntilOpen();
        fillBox();
    }
    [[nodiscard]] std::vector<NodeView> withTag(int tag) {
        return childrenWhere([tag](const NodeView& n) { return n.tag() == tag; });
    }
    // An offer is known by its tag alone: offer n of a row carries firstTag + n. The range is half
    // open, so a row of three matches firstTag to firstTag + 2.
    [[nodiscard]] std::vector<NodeView> offers(const PackingStage& row) {
        return childrenWhere([&row](const NodeView& n) {
            return n.tag() >= row.firstTag && n.tag() < row.firstTag + row.count();
        });
    }
    // Both the tag and the start of the frame name must match, so a node that shares kStuckTag but
    // shows another picture is not counted. A node without a frame reads as "" and drops out.
    [[nodiscard]] std::vector<NodeView> stuck() {
        return childrenWhere([](const NodeView& n) {
            return n.tag() == kStuckTag && n.frame().value_or("").rfind("s93_3_obj", 0) == 0;
        });
    }
    [[nodiscard]] bool nextShown() { return childByTag(kNextButtonTag).has_value(); }
    // Applies offer n of the stage's row, then goes on with the next button.
    void applyAndGoOn(const PackingStage& row, int n = 0) {
        // The count starts at 0, while the picture names start at 1: offer 2 shows up as effect3.
        drag(row.points[static_cast<std::size_t>(n)], kOnBoxTarget);
        tap(kNextButton);
        // Gives the old row time to leave and the next one time to fade in fully. Tests read the
        // new offers right after this.
        advance(0.6);
    }
};

TEST(DessertPacking, TheBoardRisesWithTheBoxLooksAndTheNextButtonWaitsForAnAppliedOne) {
    PackingTable c;
    const auto board = c.childByTag(kBoardTag);
    ASSERT_TRUE(board);
    EXPECT_EQ(board->pos(), kBoardUp);
    EXPECT_EQ(board->z(), kBoardZ);
    const PackingStage& looks = kPackingStages[0];
    const auto offered = c.offers(looks);
    ASSERT_EQ(offered.size(), 3u);
    for (std::size_t i = 0; i < offered.size(); ++i) {
        EXPECT_EQ(offered[i].pos(), looks.points[i]);
        EXPECT_EQ(offered[i].opacity(), 255);
        EXPECT_EQ(offered[i].z(), kOfferZ);
    }
    // Touching the next button's place before anything is applied does nothing.
    EXPECT_FALSE(c.nextShown());
    // The tap must not bring the next row forward, so the looks must still be there and the
    // ribbons absent after the usual wait.
    c.tap(kNextButton);
    c.advance(0.6);
    EXPECT_EQ(c.offers(looks).size(), 3u);
    EXPECT_TRUE(c.offers(kPackingStages[1]).empty());

    // A look that misses the box is gone; the offer stays, nothing is applied.
    std::size_t mark = c.sim.mark();
    c.drag(looks.points[1], {650, 400});
    EXPECT_EQ(c.glad(mark), 1) << "picking an offer pleases the lion";
    EXPECT_EQ(c.offers(looks).size(), 3u);
    EXPECT_TRUE(c.withTag(looks.appliedTag).empty());
    EXPECT_FALSE(c.nextShown());
    // What the finger carries is a node apart from the offer, so the offers still being three does
    // not show that it was removed. This looks for a leftover at the carried z.
    EXPECT_FALSE(c.layerNode().find([](const NodeView& n) { return n.z() == kCarriedZ && n.tag() == 1005; }));

    // Look 1, then look 2: only look 2 stays, with its sound and burst each time.
    mark = c.sim.mark();
    c.drag(looks.points[0], kOnBoxTarget);
    c.drag(looks.points[1], kOnBoxTarget);
    const auto applied = c.withTag(looks.appliedTag);
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0].frame(), "s93_1_effect2.png");
    EXPECT_EQ(applied[0].pos(), looks.appliedAt);
    EXPECT_EQ(applied[0].z(), kAppliedZ);
    EXPECT_FLOAT_EQ(applied[0].scaleX(), kAppliedStretch);
    // The mark was set before both drags, so the replaced look counts too: two sounds and two
    // bursts for one look left on the box.
    EXPECT_EQ(c.said(mark, "s93change.wav"), 2);
    EXPECT_EQ(c.sim.eventsSince(mark, "particle").size(), 2u);
    const auto next = c.childByTag(kNextButtonTag);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->pos(), kNextButtonPoint);
    EXPECT_EQ(next->frame(), "s93back.png");
    EXPECT_EQ(c.withTag(kNextButtonTag).size(), 1u) << "one next button however many looks";
}

TEST(DessertPacking, TheNextButtonSwapsTheOffersAndARibbonThatMissesIsGone) {
    PackingTable c;
    const PackingStage& looks = kPackingStages[0];
    const PackingStage& ribbons = kPackingStages[1];
    c.applyAndGoOn(looks, 2);
    EXPECT_TRUE(c.offers(looks).empty());
    // The button goes with each stage and comes back only when something of the new row has been
    // applied.
    EXPECT_FALSE(c.nextShown());
    const auto offered = c.offers(ribbons);
    ASSERT_EQ(offered.size(), 3u);
    EXPECT_EQ(offered[0].pos(), ribbons.points[0]);
    EXPECT_EQ(offered[0].opacity(), 255);

    // Its box misses (650, 100): gone, the offer stays.
    c.drag(ribbons.points[0], {650, 300});
    EXPECT_EQ(c.offers(ribbons).size(), 3u);
    EXPECT_TRUE(c.withTag(ribbons.appliedTag).empty());
    EXPECT_FALSE(c.nextShown());
    const std::size_t mark = c.sim.mark();
    c.drag(ribbons.points[2], kOnBoxTarget);
    const auto applied = c.withTag(ribbons.appliedTag);
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0].frame(), "s93_2_effect3.png");
    EXPECT_EQ(applied[0].pos(), ribbons.appliedAt);
    EXPECT_EQ(c.said(mark, "s93belt.wav"), 1);
    EXPECT_EQ(c.withTag(looks.appliedTag).size(), 1u) << "the look stays under the ribbon";
    EXPECT_TRUE(c.nextShown());
}

TEST(DessertPacking, StickersStickInsideTheBoxOnlyAndCanBeMovedAgain) {
    PackingTable c;
    c.applyAndGoOn(kPackingStages[0]);
    c.applyAndGoOn(kPackingStages[1]);
    const PackingStage& stickers = kPackingStages[2];
    ASSERT_EQ(c.offers(stickers).size(), 5u);

    struct Drop {
        engine::Point at;
        bool sticks;
    };
    // The points stand on either side of each edge of the sticking area: x 480 and 900 fail while
    // 481 and 899 stick, y 20 and 212 fail while 21 and 211 stick. The edges themselves are
    // therefore outside. The two that stick come last and lie far apart, so the moves below can
    // pick up one without the other.
    for (const Drop d : {Drop{{700, 212}, false}, Drop{{900, 100}, false}, Drop{{480, 100}, false},
                         Drop{{700, 20}, false}, Drop{{899, 211}, true}, Drop{{481, 21}, true}}) {
        SCOPED_TRACE(testing::Message() << d.at.x << "," << d.at.y);
        // Counted anew for each drop because stickers pile up on the box from round to round.
        const std::size_t before = c.stuck().size();
        const std::size_t mark = c.sim.mark();
        c.drag(stickers.points[1], d.at);
        EXPECT_EQ(c.stuck().size(), before + (d.sticks ? 1 : 0));
        EXPECT_EQ(c.said(mark, "dragStick.wav"), d.sticks ? 1 : 0);
        EXPECT_EQ(c.offers(stickers).size(), 5u) << "the offer stays";
    }
    const auto first = c.stuck();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].pos(), engine::Point(899, 211));
    EXPECT_FLOAT_EQ(first[0].scaleX(), kStuckScale);
    EXPECT_EQ(first[0].z(), kStuckZ);
    EXPECT_EQ(first[0].frame(), "s93_3_obj2.png");
    EXPECT_TRUE(c.nextShown());

    // A stuck sticker moves within the box, and taken off the box it is gone.
    c.drag({899, 211}, {700, 150});
    auto moved = c.stuck();
    ASSERT_EQ(moved.size(), 2u);
    // Looks for the new position anywhere in the list, so the check does not depend on where a
    // moved sticker stands in it.
    EXPECT_TRUE(std::any_of(moved.begin(), moved.end(),
                            [](const NodeView& n) { return n.pos() == engine::Point(700, 150); }));
    c.drag({700, 150}, {700, 400});
    moved = c.stuck();
    // At y 400 the drop is above the upper edge of 212, so the sticker goes and only the one at
    // (481, 21) is left.
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].pos(), engine::Point(481, 21));
}

TEST(DessertPacking, AfterTheStickersTheBoardLeavesAndThePayButtonComesOneAndAHalfSecondsLater) {
    PackingTable c;
    c.applyAndGoOn(kPackingStages[0]);
    c.applyAndGoOn(kPackingStages[1]);
    c.drag(kPackingStages[2].points[3], {600, 120});
    const std::size_t mark = c.sim.mark();
    c.tap(kNextButton);
    const double touched = c.sim.now() - kFrame;  // the tap's finger came down a frame ago
    EXPECT_FALSE(c.nextShown());
    EXPECT_EQ(c.said(mark, "s93board2.WAV"), 1);
    // Steps until the pay button's node appears, giving up after 3 s, so the clock read next is
    // the moment it came, to within a frame or so.
    ASSERT_TRUE(c.sim.advanceUntil([&c] { return c.childByTag(998).has_value(); }, 3));
    EXPECT_NEAR(c.sim.now() - touched, 1.5, 3 * kFrame);
    const auto board = c.childByTag(kBoardTag);
    // The board is lowered by kBoardLeaves from its raised position and is still a child of the
    // layer, so it can be found by its tag.
    EXPECT_EQ(board->pos(), kBoardUp - engine::Point(0, kBoardLeaves));
    EXPECT_EQ(board->z(), kCarriedZ);
    for (const NodeView& sticker : c.offers(kPackingStages[2])) {
        EXPECT_LT(sticker.pos().y, 0) << "the offered stickers went with the board";
        EXPECT_EQ(sticker.z(), kCarriedZ);
    }
    EXPECT_EQ(c.stuck().size(), 1u) << "the stuck sticker stays on the box";
    // Packed: touches do nothing more.
    c.drag(kPackingStages[2].points[3], {600, 120});
    c.drag({600, 120}, {600, 400});
    EXPECT_EQ(c.stuck().size(), 1u);
}

TEST(DessertPacking, TwoWholeVisitsTheSecondStockedFromTheFirst) {
    DessertCounter c;
    // Both rounds run in one simulator, so the list saved by the first visit is what the second is
    // compared with. Round 0 uses the visit opened by the constructor.
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        // Must be read before visitAgain, since stocking the new shelf rewrites the list. With 1,
        // 2 and 3 saved before and 2, 3 and 6 on sale now, only 6 should carry a badge.
        const std::vector<std::string> before = c.saved();
        if (visit > 0) {
            c.visitAgain();
            std::set<std::string> expectBadges;
            for (const std::string& id : c.idsOnShelf()) {
                if (std::find(before.begin(), before.end(), id) == before.end()) {
                    expectBadges.insert(id);
                }
            }
            EXPECT_EQ(c.badged(), expectBadges);
            EXPECT_EQ(c.desserts().size() + c.soldOutSigns().size(), 8u);
        }
        const std::set<std::string> onSale = c.idsOnShelf();
        const std::vector<std::string> saved = c.saved();
        EXPECT_EQ(std::set<std::string>(saved.begin(), saved.end()), onSale);
        c.waitUntilOpen();
        c.fillBox();
        int bill = 0;
        // The bill is added up from what really lies in the box, because the stock, and so the
        // four desserts packed, can differ between visits.
        for (const auto& [place, id] : c.box()) {
            bill += priceOf(id);
        }
        c.packAll();
        // Set after the packing, so that only what the pay button itself sets off is searched for
        // the bill.
        const std::size_t mark = c.sim.mark();
        c.tap(kPayButton);
        EXPECT_EQ(checkoutBill(c.sim, mark), expectedBill(bill, 4));
        EXPECT_EQ(c.saved(), saved) << "paying keeps the list";
    }
}

}  // namespace
}  // namespace pantrio::test
