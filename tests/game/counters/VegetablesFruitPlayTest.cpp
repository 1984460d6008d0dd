// The vegetable and fruit counter's play: picking, the word card, weighing, the discard pile, taking
// items back and paying. Every frame of every test is also held against the layer's own rules (the
// weight is what lies on the scale, nothing is carried between touches, the pay button follows the
// weight).
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "engine/input/TouchDispatcher.h"
#include "engine/resources/SpriteFrameCache.h"
#include "tests/game/GameTrace.h"
#include "tests/game/counters/VegetablesFruitFixture.h"

namespace pantrio::test {
namespace {

// Counting the whole set at once lets a test ask for exactly one sad sound without caring which of
// the three was played. It serves both the refused heavy item and the bad items thrown away.
const std::set<std::string> kSadSounds{"publionsad.mp3", "publionsad1.mp3", "publionsad2.mp3"};

// A later visit (four or five kinds) of a seed whose shelf has what the test needs, open for touches.
template <class Wish>
std::unique_ptr<Stall> openStall(int variant, Wish wish) {
    // seedWhere judges the wish on a probe that is gone when it returns, so only the seed comes
    // back. The stall below repeats the probe's steps with that seed (flag cleared, then a new
    // visit) to get the same shelf; a change to the steps here has to be made there too.
    const std::uint32_t seed = seedWhere(variant, true, wish);
    sim::Options options = Sim::defaultOptions();
    options.seed = seed;
    auto s = std::make_unique<Stall>(variant, options);
    // The flag is cleared before the counter is opened again, in the order seedWhere's probe uses,
    // so that the second opening counts as a later visit.
    s->setFirstVisit(false);
    s->visitAgain();
    s->waitUntilOpen();
    return s;
}

// Where the i-th item put on the scale is let go: side by side across the pan.
engine::Point scaleSpot(std::size_t i) {
    // Nine spots from x 680 to 904 in steps of 28. The tenth item (i = 9) wraps round to 680,
    // where the first one was let go.
    return {680 + 28 * static_cast<float>(i % 9), 220};
}

int sumOfCounts(const std::vector<std::string>& played, const std::set<std::string>& names) {
    // Counts plays, not names: a sound played twice counts twice, so a result of 1 means a single
    // play from the whole set.
    return static_cast<int>(std::count_if(played.begin(), played.end(),
                                          [&names](const std::string& f) { return names.count(f) > 0; }));
}

int countOf(const std::vector<std::string>& played, const std::string& name) {
    return sumOfCounts(played, {name});
}

// The pan's items rest at one height, the one of the scale's look.
void expectItemsRestAt(Stall& s, float y) {
    // With the anchor at the bottom centre, pos().y is the item's lower edge, so one number holds
    // for pictures of different heights. An empty pan passes without a check, which is why the
    // callers look at the shown weight first.
    for (const NodeView& item : s.onScale()) {
        EXPECT_FLOAT_EQ(item.pos().y, y) << item.describe();
        EXPECT_EQ(item.anchor(), engine::Point(0.5f, 0));
    }
}

// The shelf place has to be noted before the move, because afterwards the item's position is the
// one on the pan. Tests need it to bring the item back to its own cell.
struct Put {
    int tag;
    engine::Point home;  // where it lay on the shelf
};

// Puts light items on the scale until it shows `weight`.
std::vector<Put> fillWithLight(Stall& s, int weight) {
    // Counts on an empty scale and on light items weighing 1 each: the weight is read from the
    // display before each move and the loop ends once it is reached. If the shelf runs out of
    // light items first, the check after the loop reports it.
    std::vector<Put> put;
    for (int tag : s.pickableGood(false)) {
        if (s.shownWeight() >= weight) {
            break;
        }
        const engine::Point home = s.item(tag)->pos();
        // The number of items already put serves as the index of the next spot, so the third item
        // goes to 680 + 2 * 28 = 736.
        s.move(tag, scaleSpot(put.size()), 0.8);
        put.push_back({tag, home});
    }
    EXPECT_EQ(s.shownWeight(), weight) << "not enough light items";
    s.advance(1.0);
    return put;
}

// Works through the stocked cells one after another on the same stall. Each round must therefore
// end with the card gone, or the next cell's tap would be ignored.
TEST(VegetablesFruitPlay, PickingSaysTheWordAndShowsItsCardOverTheCellForASecond) {
    for (const int variant : {1, 2}) {
        SCOPED_TRACE(variant == 1 ? "vegetables" : "fruit");
        auto s = openStall(variant, [](Stall& st) { return st.kindByCell().size() == 5; });
        for (const auto& [cell, kind] : s->kindByCell()) {
            SCOPED_TRACE("cell " + std::to_string(cell));
            const auto tags = s->itemsWhere(
                [cell = cell](const NodeView& n) { return n.z() == 49 && shelf::cellAt(n.pos()) == cell; });
            ASSERT_FALSE(tags.empty());
            // Items on the shelf can cover each other, so the tap needs a point where only this
            // one lies; otherwise a neighbour might be taken instead.
            const auto from = s->solePoint(tags.front().tag());
            ASSERT_TRUE(from);
            const std::size_t mark = s->sim.mark();
            s->tap(*from);
            // Kinds are numbered from 1 because 0 stands for a tag that is no item, while the
            // table starts at 0: kind 3 is found in kinds[2].
            const shelf::Kind& row = s->data().kinds[kind - 1];
            EXPECT_EQ(countOf(effects(s->sim, mark), row.sound), 1);
            const auto cards = s->childrenWhere([](const NodeView& n) { return n.z() == 105; });
            // This has to stop the test on failure, since the next lines index both nodes: the
            // card's picture first, its word second.
            ASSERT_EQ(cards.size(), 2u);
            EXPECT_EQ(cards[0].file(), "s90001.png");
            EXPECT_EQ(cards[1].frame(), row.word);
            for (const NodeView& card : cards) {
                EXPECT_TRUE(card.visible());
                EXPECT_EQ(card.pos(), shelf::kCellTable[cell].wordCard);
            }
            // No further pick while the card shows.
            s->advance(0.5);
            // Half a second after the tap the card is still up. If this drag were accepted, the
            // item would leave its place and the scale would show 1 or 2 instead of 0.
            const NodeView other = s->shelfGood().back();
            const auto otherFrom = s->solePoint(other.tag());
            if (otherFrom) {
                s->drag(*otherFrom, kOnScale);
                EXPECT_EQ(s->item(other.tag())->pos(), other.pos());
                EXPECT_EQ(s->shownWeight(), 0);
            }
            // Together with the 0.5 s above, at least 1.1 s have passed since the tap, just past
            // the second the card stays. The card's nodes may remain on the layer as long as they
            // are not visible.
            s->advance(0.6);
            for (const NodeView& card : s->childrenWhere([](const NodeView& n) { return n.z() == 105; })) {
                EXPECT_FALSE(card.visible());
            }
        }
        EXPECT_TRUE(s->sim.events("missing").empty()) << s->sim.traceText();
    }
}

TEST(VegetablesFruitPlay, ATouchOnNothingOrASecondFingerPicksNothing) {
    auto s = openStall(1, [](Stall& st) { return st.pickableGood(false).size() >= 2; });
    // Taken before the first touch, this is the reference both for the drags from nothing and for
    // the second finger's item at the end.
    const auto before = s->items();
    const std::vector<int> tags = s->pickableGood(false);
    const engine::Point a = *s->solePoint(tags[0]);
    const engine::Point b = *s->solePoint(tags[1]);

    // From nothing across an item onto the scale: nothing moves.
    s->drag(kNowhere, b);
    s->drag(kNowhere, kOnScale);
    s->advance(0.5);
    EXPECT_EQ(s->shownWeight(), 0);
    for (const NodeView& item : before) {
        EXPECT_EQ(s->item(item.tag())->pos(), item.pos()) << item.describe();
    }

    // A second finger while one item is carried neither picks nor moves anything.
    s->sim.down(a.x, a.y);
    // The small shift brings the carried item to a place that is neither its home nor the second
    // finger's path, so the position check further down can tell whose movement it followed.
    s->sim.move(a.x + 20, a.y - 20);
    engine::TouchDispatcher& touches = s->sim.engine().touches();
    // The second finger is queued straight at the dispatcher under its own id, 1, while the first
    // stays down. A frame runs after each step, so that began, moved and ended are handled
    // separately.
    touches.queueBegan(1, b);
    s->sim.frames(1);
    touches.queueMoved(1, kOnScale);
    s->sim.frames(1);
    touches.queueEnded(1, kOnScale);
    s->sim.frames(1);
    // These frames were run on the simulator directly and not through the stall's drag, so the
    // layer's rules are asked for by hand.
    s->check();
    EXPECT_EQ(s->shownWeight(), 0);
    // A carried item has its position at the finger itself: picked at a and moved by (20, -20), it
    // lies exactly there. The second finger's trip to the scale must not have pulled it along.
    EXPECT_EQ(s->item(tags[0])->pos(), engine::Point(a.x + 20, a.y - 20));
    // The first finger still carries its item onto the scale.
    s->sim.move(kOnScale.x, kOnScale.y);
    s->sim.up(kOnScale.x, kOnScale.y);
    s->advance(0.5);
    EXPECT_EQ(s->shownWeight(), 1);
    ASSERT_EQ(s->onScale().size(), 1u);
    EXPECT_EQ(s->onScale()[0].tag(), tags[0]);
    const auto second =
        std::find_if(before.begin(), before.end(), [&](const NodeView& n) { return n.tag() == tags[1]; });
    EXPECT_EQ(s->item(tags[1])->pos(), second->pos());
}

// Adds six light items one at a time, which passes the change of look at 5. The fifth shows that
// the items already lying there sink with the pan, the sixth that a newcomer joins them at the
// lower height.
TEST(VegetablesFruitPlay, TheWeightFollowsTheItemsAndTheLookTheWeight) {
    for (const int variant : {1, 2}) {
        SCOPED_TRACE(variant == 1 ? "vegetables" : "fruit");
        auto s = openStall(variant, [](Stall& st) { return st.pickableGood(false).size() >= 6; });
        const std::vector<int> tags = s->pickableGood(false);
        EXPECT_EQ(s->scaleLook(), "A");
        for (std::size_t i = 0; i < 6; ++i) {
            // A new mark for each item makes the sound counts below those of this drop alone: one
            // weight change and one happy sound, whichever of the three it is.
            const std::size_t mark = s->sim.mark();
            s->move(tags[i], scaleSpot(i), 0.8);
            EXPECT_EQ(s->shownWeight(), static_cast<int>(i + 1));
            const auto played = effects(s->sim, mark);
            EXPECT_EQ(countOf(played, "pubweightchange.wav"), 1);
            EXPECT_EQ(sumOfCounts(played, {"publionhappy1.mp3", "publionhappy2.mp3", "publionhappy3.mp3"}),
                      1);
            // Look B from 5 on, the items 18 lower; the sixth lies at once where the others are.
            EXPECT_EQ(s->scaleLook(), i + 1 >= 5 ? "B" : "A");
            expectItemsRestAt(*s, i + 1 >= 5 ? 167 : 185);
            // The scale sets only the height; the x is kept from where the item was let go, so the
            // sixth stays at 680 + 5 * 28 = 820.
            EXPECT_FLOAT_EQ(s->item(tags[i])->pos().x, scaleSpot(i).x);
        }
    }
}

TEST(VegetablesFruitPlay, CrossingFiveBackAndForthLeavesTheItemsWhereTheyWere) {
    auto s = openStall(2, [](Stall& st) { return st.pickableGood(false).size() >= 5; });
    const std::vector<int> tags = s->pickableGood(false);
    std::vector<engine::Point> homes;
    for (std::size_t i = 0; i < 5; ++i) {
        homes.push_back(s->item(tags[i])->pos());
        s->move(tags[i], scaleSpot(i), 0.8);
    }
    ASSERT_EQ(s->scaleLook(), "B");
    // Snapshot at weight 5, look B. The height then goes from 167 to 185 and back, and the
    // comparison after that must be exact, so no offset may add up over repeated crossings.
    const auto full = s->onScale();
    // The last one back to its own cell: 4 units, look A, the others lifted back to 185.
    s->move(tags[4], homes[4]);
    EXPECT_EQ(s->shownWeight(), 4);
    EXPECT_EQ(s->scaleLook(), "A");
    expectItemsRestAt(*s, 185);
    EXPECT_EQ(s->item(tags[4])->pos(), homes[4]);
    EXPECT_EQ(s->item(tags[4])->z(), 49);
    // On the pan the anchor is the bottom centre, on the shelf the middle. If it were not set
    // back, the picture would stand half its height too high although its position was right.
    EXPECT_EQ(s->item(tags[4])->anchor(), engine::Point(0.5f, 0.5f));
    s->move(tags[4], scaleSpot(4));
    ASSERT_EQ(s->scaleLook(), "B");
    for (const NodeView& was : full) {
        EXPECT_EQ(s->item(was.tag())->pos(), was.pos()) << was.describe();
    }
    // Emptied, the scale ends in look A.
    for (std::size_t i = 0; i < 5; ++i) {
        s->move(tags[i], homes[i]);
    }
    EXPECT_EQ(s->shownWeight(), 0);
    EXPECT_EQ(s->scaleLook(), "A");
}

// The weight jumps from 4 to 6 without ever being 5, so the change to look B has to hold from 5
// upward and not only at the moment 5 is reached.
TEST(VegetablesFruitPlay, AHeavyItemThatMakesSixLiesAtTheHeightOfTheOthers) {
    for (const int variant : {1, 2}) {
        SCOPED_TRACE(variant == 1 ? "vegetables" : "fruit");
        auto s = openStall(variant, [](Stall& st) {
            return st.pickableGood(false).size() >= 4 && !st.pickableGood(true).empty();
        });
        fillWithLight(*s, 4);
        // Asked only after the light items have gone: moving them may uncover heavy ones, and the
        // list holds just what can be touched now.
        s->move(s->pickableGood(true).front(), scaleSpot(4), 0.8);
        EXPECT_EQ(s->shownWeight(), 6);
        EXPECT_EQ(s->scaleLook(), "B");
        expectItemsRestAt(*s, 167);
    }
}

// The limit is 10 units, not a number of items: 9 + 2 = 11 is turned away, 9 + 1 = 10 still fits.
// The wish asks for ten light items because nine fill the scale and one more is dropped at the
// end.
TEST(VegetablesFruitPlay, NinePlusAHeavyItemIsRefusedAndALightOneMakesTen) {
    auto s = openStall(
        2, [](Stall& st) { return st.pickableGood(false).size() >= 10 && !st.pickableGood(true).empty(); });
    fillWithLight(*s, 9);
    const int heavy = s->pickableGood(true).front();
    const engine::Point home = s->item(heavy)->pos();
    const std::size_t mark = s->sim.mark();
    s->move(heavy, scaleSpot(9));
    EXPECT_EQ(s->shownWeight(), 9);
    // A refused item goes back to its exact shelf place and drawing order, with one sad sound and
    // no weight change sound.
    EXPECT_EQ(s->item(heavy)->pos(), home);
    EXPECT_EQ(s->item(heavy)->z(), 49);
    EXPECT_EQ(sumOfCounts(effects(s->sim, mark), kSadSounds), 1);
    EXPECT_EQ(countOf(effects(s->sim, mark), "pubweightchange.wav"), 0);

    // The list is made anew, and it looks at the shelf's drawing order (49) only, so the nine
    // items on the pan (97) are not in it.
    const int last = s->pickableGood(false).front();
    s->move(last, scaleSpot(9), 0.8);
    EXPECT_EQ(s->shownWeight(), 10);
    EXPECT_EQ(s->scaleLook(), "C");
    expectItemsRestAt(*s, 140);
}

// Reaches the limit exactly, 8 + 2 = 10, and then tries each kind of drop on the full scale in
// turn: a good item, a bad one, one already weighed, and one taken back. The order matters, as
// each step starts from the 10 left by the one before.
TEST(VegetablesFruitPlay, EightPlusAHeavyItemFillsTheScaleUntilAnItemIsTakenBack) {
    auto s = openStall(2, [](Stall& st) {
        return st.pickableGood(false).size() >= 9 && !st.pickableGood(true).empty() && !st.shelfBad().empty();
    });
    const std::vector<Put> light = fillWithLight(*s, 8);
    const int heavy = s->pickableGood(true).front();
    std::size_t mark = s->sim.mark();
    s->move(heavy, scaleSpot(8), 0.8);
    EXPECT_EQ(s->shownWeight(), 10);
    EXPECT_EQ(s->scaleLook(), "C");
    expectItemsRestAt(*s, 140);
    const auto sentence = s->childByTag(999);
    ASSERT_TRUE(sentence);
    EXPECT_EQ(sentence->file(), "PuSent_its enough.png");
    EXPECT_EQ(countOf(effects(s->sim, mark), "pubenough.mp3"), 1);
    // The mark is still the one from before the heavy item's drop, so the 3 warnings are counted
    // from the moment the scale filled.
    s->advance(3.0);
    EXPECT_EQ(countOf(effects(s->sim, mark), "s9295warning.mp3"), 3) << "one warning a second";

    // At 10 a good item over the scale flies back, and the lion repeats that it is enough.
    const int more = s->pickableGood(false).front();
    const engine::Point home = s->item(more)->pos();
    // Moved forward so that the sentence and sound from filling the scale are not counted with
    // this drop.
    mark = s->sim.mark();
    s->move(more, scaleSpot(3), 0.8);
    EXPECT_EQ(s->item(more)->pos(), home);
    EXPECT_EQ(s->shownWeight(), 10);
    EXPECT_EQ(countOf(effects(s->sim, mark), "pubenough.mp3"), 1);

    // A bad item goes to the pile even now.
    const NodeView bad = s->shelfBad().front();
    // Waits longer than for the good items, because a bad one starts its flight to the pile only 1
    // s after it is let go.
    s->move(bad.tag(), scaleSpot(3), 1.5);
    EXPECT_EQ(s->item(bad.tag())->pos(), s->data().discard[0]);
    EXPECT_EQ(s->shownWeight(), 10);

    // Dropped nowhere or on the scale, an item from the scale goes back onto it at its place.
    const Put first = light.front();
    // Noted now, in look C, so its height is the 140 of the full pan and not the one the item had
    // when it was first put down.
    const NodeView lying = *s->item(first.tag);
    // The second drop lies inside the scale's own area. The item must not be counted again there,
    // nor stay at the new point: the weight remains 10 and it returns to its old spot.
    for (const engine::Point to : {kNowhere, kOnScale}) {
        s->move(first.tag, to, 0.8);
        EXPECT_EQ(s->item(first.tag)->pos(), lying.pos());
        EXPECT_EQ(s->item(first.tag)->z(), 97);
        EXPECT_EQ(s->shownWeight(), 10);
    }

    // Taken back to its own cell: look B, the items 27 higher, one more warning and then quiet.
    const auto from = s->solePoint(first.tag);
    ASSERT_TRUE(from);
    // Uses drag instead of move so that the mark can be set right after the drop, before any time
    // passes. The count then covers just what sounds once the item is on its way back.
    s->drag(*from, first.home);
    mark = s->sim.mark();
    s->advance(3.0);
    EXPECT_EQ(s->item(first.tag)->pos(), first.home);
    EXPECT_EQ(s->shownWeight(), 9);
    EXPECT_EQ(s->scaleLook(), "B");
    expectItemsRestAt(*s, 167);
    EXPECT_EQ(countOf(effects(s->sim, mark), "s9295warning.mp3"), 1);
}

TEST(VegetablesFruitPlay, TheWarningKeepsItsBeatWhileTheChildFiddlesWithAFullScale) {
    auto s = openStall(2, [](Stall& st) { return st.pickableGood(false).size() >= 10; });
    fillWithLight(*s, 10);
    // Items on the pan lie only 28 apart and can hide one another, so one that can still be
    // touched alone is looked for; the last such item is used.
    int lifted = -1;
    for (const NodeView& item : s->onScale()) {
        if (s->solePoint(item.tag())) {
            lifted = item.tag();
        }
    }
    ASSERT_NE(lifted, -1);
    // Lifted off the pan (no word card, so no pause between touches) and let go beside it, every
    // 0.6 s: each drop says again that it is enough, and the warning still sounds once a second.
    const std::size_t mark = s->sim.mark();
    const double start = s->sim.now();
    for (int drop = 0; drop < 6; ++drop) {
        s->move(lifted, kNowhere, 0.25);
    }
    // Makes sure the play lasted long enough for the three warnings asked for below; six drops at
    // about 0.6 s each give some 3.6 s.
    ASSERT_GT(s->sim.now() - start, 3.0);
    EXPECT_EQ(s->shownWeight(), 10);
    EXPECT_EQ(countOf(effects(s->sim, mark), "pubenough.mp3"), 6);
    std::vector<double> warnings;
    for (const Event& e : s->sim.eventsSince(mark, "effect")) {
        if (e.str("file") == "s9295warning.mp3") {
            warnings.push_back(e.t());
        }
    }
    ASSERT_GE(warnings.size(), 3u);
    // Checks the gaps and not just the number. If each drop restarted the one-second wait, drops
    // 0.6 s apart would keep it from running out; if each drop added a warning, the gaps would
    // come out shorter than 1 s.
    for (std::size_t i = 1; i < warnings.size(); ++i) {
        EXPECT_NEAR(warnings[i] - warnings[i - 1], 1.0, 0.02);
    }
}

TEST(VegetablesFruitPlay, AnItemFromTheScaleGoesBackToTheShelfOnlyInItsOwnCell) {
    for (const int variant : {1, 2}) {
        SCOPED_TRACE(variant == 1 ? "vegetables" : "fruit");
        auto s = openStall(variant, [](Stall& st) { return st.pickableGood(false).size() >= 2; });
        const std::vector<Put> put = fillWithLight(*s, 2);
        const int ownCell = shelf::cellAt(put[0].home);
        // The next cell, with the last one wrapping round to cell 0, so that the index stays
        // inside the table.
        const int otherCell = (ownCell + 1) % shelf::kCells;
        const engine::Point elsewhere{shelf::kCellTable[otherCell].area.midX(),
                                      shelf::kCellTable[otherCell].area.midY()};
        const NodeView lying = *s->item(put[0].tag);
        // The scale lies outside every cell: picking there says no word and shows no card, and
        // still picks.
        const auto onPan = s->solePoint(put[0].tag);
        ASSERT_TRUE(onPan);
        // The silence checked below means something only if the touched point is in no cell;
        // cellAt gives a negative number there.
        ASSERT_LT(shelf::cellAt(*onPan), 0);
        const std::size_t mark = s->sim.mark();
        // Down, move and up are sent one by one so the item can be looked at while it is carried:
        // it lies at the finger with drawing order 99, above the shelf's 49 and the pan's 97.
        s->sim.down(onPan->x, onPan->y);
        s->sim.move(onPan->x + 30, onPan->y + 40);
        EXPECT_EQ(s->item(put[0].tag)->pos(), engine::Point(onPan->x + 30, onPan->y + 40));
        EXPECT_EQ(s->item(put[0].tag)->z(), 99);
        for (const NodeView& card : s->childrenWhere([](const NodeView& n) { return n.z() == 105; })) {
            EXPECT_FALSE(card.visible());
        }
        EXPECT_TRUE(effects(s->sim, mark).empty());
        s->sim.up(onPan->x + 30, onPan->y + 40);
        s->advance(0.5);
        EXPECT_EQ(s->item(put[0].tag)->pos(), lying.pos());
        s->move(put[0].tag, elsewhere, 0.8);
        EXPECT_EQ(s->item(put[0].tag)->pos(), lying.pos());
        EXPECT_EQ(s->shownWeight(), 2);

        // Anywhere in its own cell will do; it lands on its old place.
        const engine::Rect own = shelf::kCellTable[ownCell].area;
        // A point 12 inside the cell's upper left corner. The item lands on its noted home and not
        // where it was let go, so the drop point only decides whether the cell is the right one.
        s->move(put[0].tag, {own.minX() + 12, own.maxY() - 12}, 0.8);
        EXPECT_EQ(s->item(put[0].tag)->pos(), put[0].home);
        EXPECT_EQ(s->item(put[0].tag)->z(), 49);
        EXPECT_EQ(s->shownWeight(), 1);
        // And it can be weighed again.
        s->move(put[0].tag, kOnScale, 0.8);
        EXPECT_EQ(s->shownWeight(), 2);
    }
}

TEST(VegetablesFruitPlay, TheCellAreasMeetButOverlapNeitherEachOtherNorTheScale) {
    // The comparison is strict, so areas that merely share an edge do not overlap: one ending at x
    // = 100 and one starting at x = 100 pass.
    auto overlaps = [](const engine::Rect& a, const engine::Rect& b) {
        return std::min(a.maxX(), b.maxX()) > std::max(a.minX(), b.minX()) &&
               std::min(a.maxY(), b.maxY()) > std::max(a.minY(), b.minY());
    };
    for (int i = 0; i < shelf::kCells; ++i) {
        const engine::Rect area = shelf::kCellTable[i].area;
        for (int j = i + 1; j < shelf::kCells; ++j) {
            EXPECT_FALSE(overlaps(area, shelf::kCellTable[j].area)) << "cells " << i << " and " << j;
        }
        // Both stalls use the same cell table but each has its own scale area, so the cells are
        // held against both.
        for (const shelf::Variant* v : {&shelf::kVegetables, &shelf::kFruit}) {
            EXPECT_FALSE(overlaps(area, v->scaleArea)) << "cell " << i << " and the " << v->name << " scale";
        }
    }
}

// Beside the scale's left edge, where cell 4's area once reached over it.
TEST(VegetablesFruitPlay, AScaleItemTouchedOrLetGoAtTheScalesLeftEdgeStaysOnTheScale) {
    for (const int variant : {1, 2}) {
        SCOPED_TRACE(variant == 1 ? "vegetables" : "fruit");
        auto inCell4 = [](Stall& st) {
            for (int tag : st.pickableGood(false)) {
                if (shelf::cellAt(st.item(tag)->pos()) == 4) {
                    return true;
                }
            }
            return false;
        };
        auto s = openStall(variant, inCell4);
        // The search is repeated here because the wish only tells that a light item of cell 4
        // exists, not which one it is.
        int tag = -1;
        for (int t : s->pickableGood(false)) {
            if (shelf::cellAt(s->item(t)->pos()) == 4) {
                tag = t;
            }
        }
        ASSERT_NE(tag, -1);
        s->move(tag, {663, 220});
        ASSERT_EQ(s->shownWeight(), 1);
        const NodeView lying = *s->item(tag);

        // Let go at the edge: back onto the scale, not onto the shelf of cell 4.
        s->move(tag, {660, 280}, 0.8);
        EXPECT_EQ(s->item(tag)->pos(), lying.pos());
        EXPECT_EQ(s->item(tag)->z(), 97);
        EXPECT_EQ(s->shownWeight(), 1);

        // Touched there: no word card of cell 4.
        const engine::Rect box = lying.box();
        // Stays 2 below the item's top edge and no higher than 294. A top at 280 gives y = 278,
        // one at 400 gives 294, and one at 250 gives 248, which the next check skips.
        const engine::Point edge{663, std::min(box.maxY() - 2, 294.0f)};
        if (edge.y < 254 || !box.containsPoint(edge)) {
            continue;  // the pack's picture does not reach the strip; the drop above still counts
        }
        const std::size_t mark = s->sim.mark();
        s->tap(edge);
        // Kept short on purpose: a card shown by mistake would stay for a second, so after 0.1 s
        // it would still be seen.
        s->advance(0.1);
        for (const NodeView& card : s->childrenWhere([](const NodeView& n) { return n.z() == 105; })) {
            EXPECT_FALSE(card.visible());
        }
        EXPECT_TRUE(effects(s->sim, mark).empty()) << "no word said";
        s->advance(0.5);
        EXPECT_EQ(s->item(tag)->pos(), lying.pos());
        EXPECT_EQ(s->shownWeight(), 1);
    }
}

TEST(VegetablesFruitPlay, AnItemOfCell2LetGoInCell1StaysOnTheScale) {
    for (const int variant : {1, 2}) {
        SCOPED_TRACE(variant == 1 ? "vegetables" : "fruit");
        // Needs a light item from cell 2, as both the wrong cell and the right one are tried with
        // the same item.
        auto inCell2 = [](Stall& st) {
            for (int tag : st.pickableGood(false)) {
                if (shelf::cellAt(st.item(tag)->pos()) == 2) {
                    return true;
                }
            }
            return false;
        };
        auto s = openStall(variant, inCell2);
        int tag = -1;
        for (int t : s->pickableGood(false)) {
            if (shelf::cellAt(s->item(t)->pos()) == 2) {
                tag = t;
            }
        }
        ASSERT_NE(tag, -1);
        const engine::Point home = s->item(tag)->pos();
        s->move(tag, kOnScale);
        ASSERT_EQ(s->shownWeight(), 1);
        const NodeView lying = *s->item(tag);
        // 640 lies in cell 1, where cell 2's way back once reached.
        s->move(tag, {640, 600}, 0.8);
        EXPECT_EQ(s->item(tag)->pos(), lying.pos());
        EXPECT_EQ(s->shownWeight(), 1);
        // Just inside cell 2 it goes home.
        s->move(tag, {690, 600}, 0.8);
        // Between the two drops only x differs, 640 and then 690, so it is the border between the
        // cells that decides whether the item goes home or stays weighed.
        EXPECT_EQ(s->item(tag)->pos(), home);
        EXPECT_EQ(s->shownWeight(), 0);
    }
}

TEST(VegetablesFruitPlay, BadItemsGoOntoThePileWhereverTheyAreLetGo) {
    for (const int variant : {1, 2}) {
        SCOPED_TRACE(variant == 1 ? "vegetables" : "fruit");
        // Counts only bad items that can be touched alone, as the test has to take four of them,
        // one after another.
        auto s = openStall(variant, [](Stall& st) {
            std::size_t alone = 0;
            for (const NodeView& bad : st.shelfBad()) {
                alone += st.solePoint(bad.tag()) ? 1 : 0;
            }
            return alone >= 4;
        });
        std::vector<int> bad;
        for (const NodeView& n : s->shelfBad()) {
            if (s->solePoint(n.tag())) {
                bad.push_back(n.tag());
            }
        }
        const engine::Point places[] = {
            kOnScale, kNowhere, {shelf::kCellTable[4].area.midX(), 300}, *s->solePoint(bad[3])};
        for (std::size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE("bad item " + std::to_string(i + 1));
            const std::size_t mark = s->sim.mark();
            const engine::Point to = i == 3 ? engine::Point{1200, 700} : places[i];
            // At 0.9 s the item has not yet set off, so the sad sound and the unhappy face are
            // checked during the wait. The further 0.4 s below bring it to 1.3 s, when it lies on
            // the pile.
            s->move(bad[i], to, 0.9);
            EXPECT_EQ(sumOfCounts(effects(s->sim, mark), kSadSounds), 1);
            const auto mood = s->childrenWhere(
                [](const NodeView& n) { return n.frame().value_or("").rfind("s92Icon_Unhappy", 0) == 0; });
            ASSERT_EQ(mood.size(), 1u);
            s->advance(0.4);
            // The pile fills in order: the first bad item thrown lies at discard[0], the fourth at
            // discard[3].
            EXPECT_EQ(s->item(bad[i])->pos(), s->data().discard[i]);
            EXPECT_EQ(s->item(bad[i])->z(), 49);
            EXPECT_EQ(s->shownWeight(), 0);
            // Never picked again.
            const auto pile = s->solePoint(bad[i]);
            // An item on the pile may be covered by others; it is then left out of this check, as
            // no touch could be meant for it alone.
            if (pile) {
                s->drag(*pile, kOnScale);
                s->advance(0.5);
                EXPECT_EQ(s->item(bad[i])->pos(), s->data().discard[i]);
            }
        }
    }
}

TEST(VegetablesFruitPlay, NothingIsPickedWhileABadItemIsThrownEvenAfterItsWordCardHasGone) {
    auto s = openStall(1, [](Stall& st) {
        const auto bad = st.shelfBad();
        return std::any_of(bad.begin(), bad.end(),
                           [&st](const NodeView& n) { return st.solePoint(n.tag()); }) &&
               !st.pickableGood(false).empty();
    });
    int bad = -1;
    for (const NodeView& n : s->shelfBad()) {
        if (s->solePoint(n.tag())) {
            bad = n.tag();
        }
    }
    const int good = s->pickableGood(false).front();
    const engine::Point home = s->item(good)->pos();
    // Let go at once: the card goes after 1 s, the bad item flies to the pile from 1 s after the drop.
    const double picked = s->sim.now();
    // The quick drag of 0.05 s puts the drop close behind the pick, so the card goes while the
    // throw is still under way.
    s->drag(*s->solePoint(bad), kNowhere, 0.05);
    // Advances to 1.1 s after the pick whatever the drag itself took: the card's second is over,
    // but the bad item is still flying.
    s->advance(picked + 1.1 - s->sim.now());
    // Without this the next check could pass or fail for the wrong reason, since the stall opens
    // again once the item has landed.
    ASSERT_NE(s->item(bad)->pos(), s->data().discard[0]) << "still in the air";
    s->move(good, kOnScale, 0.1);
    EXPECT_EQ(s->shownWeight(), 0);
    EXPECT_EQ(s->item(good)->pos(), home);
    // Once it has landed the stall is open again.
    s->advance(0.5);
    EXPECT_EQ(s->item(bad)->pos(), s->data().discard[0]);
    s->move(good, kOnScale, 0.8);
    EXPECT_EQ(s->shownWeight(), 1);
}

TEST(VegetablesFruitPlay, ThePayButtonComesAtTheFirstUnitsGoesAtZeroAndPaysWhatTheScaleShows) {
    struct Case {
        int variant;
        bool heavyFirst;
        int kind;  // the checkout's counter kind
    };
    // The checkout's kind runs opposite to the stall's variant: vegetables, variant 1, are 2
    // there, and fruit, variant 2, is 1. Each is tried with a light and with a heavy first item.
    for (const Case k : {Case{1, false, 2}, Case{1, true, 2}, Case{2, false, 1}, Case{2, true, 1}}) {
        SCOPED_TRACE(std::to_string(k.variant) + (k.heavyFirst ? ", heavy first" : ", light first"));
        auto s = openStall(k.variant, [](Stall& st) {
            return st.pickableGood(false).size() >= 3 && !st.pickableGood(true).empty();
        });
        const int first = s->pickableGood(k.heavyFirst).front();
        const engine::Point home = s->item(first)->pos();
        std::size_t mark = s->sim.mark();
        s->move(first, kOnScale, 1.0);
        EXPECT_EQ(s->shownWeight(), k.heavyFirst ? 2 : 1);
        const auto button = s->childByTag(222);
        ASSERT_TRUE(button);
        EXPECT_EQ(button->z(), 99);
        EXPECT_EQ(button->pos(), engine::Point(1056, 69));
        EXPECT_EQ(countOf(effects(s->sim, mark), "pubPayBtOut.wav"), 1);
        // Back to 0, so the button has to go; the second filling below shows that it also comes
        // again and can be tapped.
        s->move(first, home, 0.8);
        EXPECT_EQ(s->shownWeight(), 0);
        EXPECT_FALSE(s->payButtonShown());

        const std::vector<int> light = s->pickableGood(false);
        s->move(light[0], scaleSpot(0), 0.8);
        s->move(light[1], scaleSpot(1), 0.8);
        s->move(first, scaleSpot(2), 1.0);
        // Read from the scale and not worked out. With a heavy first item it is 1 + 1 + 2 = 4, but
        // a light first item may be one of the two just moved, and then the third move only lifts
        // it off the pan and the sum stays 2.
        const int weight = s->shownWeight();
        mark = s->sim.mark();
        s->tap(kPayButton);
        EXPECT_EQ(countOf(effects(s->sim, mark), "pubclickBig.wav"), 1);
        const auto change = s->sim.lastEvent("scene");
        ASSERT_TRUE(change);
        EXPECT_EQ(change->str("layer"), "CheckoutPageLayer");
        EXPECT_EQ(change->str("transition"), "none");
        EXPECT_EQ(checkoutBill(s->sim, mark), expectedBill(weight, k.kind));
        EXPECT_FALSE(s->firstVisitFlag());
    }
}

TEST(VegetablesFruitPlay, RandomPlayKeepsTheRulesEveryFrame) {
    // Drags from items to anywhere but the two buttons, with short pauses and now and then a second
    // finger; the layer's rules are asked after every frame.
    for (const int variant : {1, 2}) {
        SCOPED_TRACE(variant == 1 ? "vegetables" : "fruit");
        auto s = openStall(variant, [](Stall& st) { return st.kindByCell().size() == 5; });
        // A fixed seed for each variant makes a failing run repeatable. Plain remainders are used
        // below, since the standard distributions may give other numbers with another library.
        std::mt19937 random(static_cast<unsigned>(variant));
        auto anywhere = [&random] {
            // Draws again until the point is clear of the two corners with the buttons. A tap
            // there could leave the counter, and the layer check after each move would end the
            // test.
            for (;;) {
                const engine::Point p{static_cast<float>(random() % 1280),
                                      static_cast<float>(random() % 768)};
                const bool onBack = p.x < 140 && p.y > 650;
                const bool onPay = p.x > 940 && p.y < 150;
                if (!onBack && !onPay) {
                    return p;
                }
            }
        };
        int heaviest = 0;
        for (int move = 0; move < 120; ++move) {
            const auto all = s->items();
            const NodeView& from = all[random() % all.size()];
            // The middle of the item, 10 above its lower edge. Another item may cover that point,
            // so which one is taken, or whether one is, stays open; the rules have to hold in each
            // case.
            const engine::Point start = from.box().origin + engine::Point(from.box().size.width / 2, 10);
            // About a third of the drags aim at the pan, so that the scale fills now and then
            // instead of being hit only by chance.
            const engine::Point end = random() % 3 == 0 ? scaleSpot(random() % 9) : anywhere();
            if (random() % 8 == 0) {
                s->sim.down(start.x, start.y);
                s->sim.engine().touches().queueBegan(1, anywhere());
                s->sim.frames(1);
                s->sim.engine().touches().queueEnded(1, end);
                s->sim.frames(1);
                s->sim.up(end.x, end.y);
                s->check();
            } else {
                s->drag(start, end, 0.1 + 0.05 * static_cast<double>(random() % 4));
            }
            // Pauses run from 0 to 1.45 s, so some touches come while a word card or a throw is
            // still going on and others after it.
            s->advance(0.05 * static_cast<double>(random() % 30));
            ASSERT_EQ(s->sim.dump().layer(), "Vegetables_Fruit_Layer");
            const int shown = s->shownWeight();
            // shownWeight gives -1 when no number is drawn, so this also catches a scale that has
            // lost its display.
            ASSERT_GE(shown, 0);
            ASSERT_LE(shown, 10);
            heaviest = std::max(heaviest, shown);
        }
        // Guards against a run in which hardly a drag took hold and the rules held only because
        // nothing happened; 5 also means that look B was reached.
        EXPECT_GE(heaviest, 5) << "the play reached the scale";
        s->advance(2.0);
        EXPECT_TRUE(s->sim.events("missing").empty()) << s->sim.traceText();
    }
}

}  // namespace
}  // namespace pantrio::test
