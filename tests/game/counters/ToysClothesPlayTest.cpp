// The toy and clothes counters' play: picking a good with its word card, the box rule, boxing in
// drop order, refused goods going back, packing and the pay button to the checkout. Every frame is
// also held against the layer's own rules (each listed good on the shelf or boxed and ticked, one
// good carried at most and only with a finger down, the list's coins its goods' prices).
#include <gtest/gtest.h>

#include <set>

#include "engine/input/TouchDispatcher.h"
#include "tests/game/GameTrace.h"
#include "tests/game/counters/ToysClothesFixture.h"

namespace pantrio::test {
namespace {

// One of these three stands for the lion being cross, so the tests look for membership in the set
// and not for one fixed file name.
const std::set<std::string> kSadSounds{"publionsad.mp3", "publionsad1.mp3", "publionsad2.mp3"};

// Repeats count, so a sound played twice gives 2. The cast from the iterator difference type lets
// the result be compared with plain int literals.
int countIn(const std::vector<std::string>& played, const std::set<std::string>& names) {
    return static_cast<int>(std::count_if(played.begin(), played.end(),
                                          [&](const std::string& f) { return names.count(f) > 0; }));
}

// The seed fixes the goods and the list, so a failing test can be repeated. The wait's ASSERT
// leaves only waitUntilOpen: a shelf that never opens is reported as a failure, yet the caller
// still gets its shop and goes on.
std::unique_ptr<Shop> openShop(Shelf which, std::uint32_t seed = 1) {
    auto s = std::make_unique<Shop>(which, withSeed(seed));
    s->waitUntilOpen();
    return s;
}

// Takes the goods of the shelf one after another in a single shop, so each round has to end with
// the good home and the shelf open, or the next round starts from a wrong state.
TEST(ToysClothesPlay, APickedGoodIsSpokenAndCarriedAboveTheFingerWithItsCard) {
    for (const Shelf which : {Shelf::Toys, Shelf::Clothes}) {
        SCOPED_TRACE(nameOf(which));
        auto s = openShop(which);
        for (const int k : s->onShelf()) {
            SCOPED_TRACE("good " + std::to_string(k));
            // Read before the touch, because the good leaves this point as soon as it is taken;
            // both the finger's path and the return are measured from it.
            const engine::Point home = s->itemAt(k);
            const std::size_t mark = s->sim.mark();
            s->sim.down(home.x, home.y);
            s->sim.move(home.x + 10, home.y - 30);
            s->advance(0.3);
            const std::vector<std::string> played = effects(s->sim, mark);
            // Goods count from 1 and the words from 0, so good 1 is checked against words[0].
            // Exactly one play also shows that the move after the touch does not speak the word
            // again.
            EXPECT_EQ(
                std::count(played.begin(), played.end(), s->row().words[static_cast<std::size_t>(k - 1)]), 1);
            const engine::Point finger{home.x + 10, home.y - 30};
            const NodeView item = *s->item(k);
            // The good rides 40 above the finger. From a home of (x, y) the finger goes to (x +
            // 10, y - 30), so the good must stand at (x + 10, y + 10).
            EXPECT_EQ(item.pos(), engine::Point(finger.x, finger.y + 40));
            EXPECT_EQ(item.z(), 66);
            EXPECT_FLOAT_EQ(item.scaleX(), 1.3f);
            const NodeView card = *s->childByTag(toys_clothes::kWordCardTag + k);
            const NodeView back = *s->childByTag(toys_clothes::kCardBackTag + k);
            EXPECT_EQ(card.pos(), engine::Point(finger.x - 170, finger.y + 75));
            EXPECT_EQ(back.pos(), engine::Point(finger.x - 170, finger.y + 80));
            EXPECT_EQ(card.opacity(), 255);
            EXPECT_EQ(back.opacity(), 255);
            EXPECT_EQ(s->childByTag(toys_clothes::kShadowTag + k)->opacity(), 0);
            // Let go on the shelf: refused, back home with the card hidden; the shelf opens after 1 s.
            s->sim.up(finger.x, finger.y);
            s->advance(1.1);
            EXPECT_EQ(s->itemAt(k), home);
            EXPECT_EQ(s->item(k)->z(), 21);
            EXPECT_EQ(s->childByTag(toys_clothes::kWordCardTag + k)->opacity(), 0);
            // The hidden card must travel home as well; opacity alone would not show a card left
            // behind at the finger.
            EXPECT_EQ(s->childByTag(toys_clothes::kWordCardTag + k)->pos(), home + toys_clothes::kCardOffset);
            EXPECT_EQ(s->childByTag(toys_clothes::kShadowTag + k)->opacity(), 255);
            EXPECT_TRUE(s->counter().canTouch());
        }
    }
}

// Tries the box rule on its edges and one unit inside them. Only two of the four listed toys go
// in, so the list stays unfinished and the packing never starts to disturb the later drops.
TEST(ToysClothesPlay, OnlyADropStrictlyInsideTheBoxIsTaken) {
    auto s = openShop(Shelf::Toys);
    const std::vector<int> list = s->listed();
    const int k = list.front();
    const engine::Point home = s->itemAt(k);
    struct Drop {
        engine::Point at;
        bool taken;
    };
    // The first three points lie exactly on the edges x = 430, x = 720 and y = 220 and must be
    // refused; 431 and (719, 219) are one unit inside and must be taken. The refused drops come
    // first because they all reuse the first listed good, which the first taken drop then puts in
    // the box.
    const Drop drops[] = {
        {{430, 150}, false}, {{720, 150}, false}, {{575, 220}, false}, {{431, 150}, true}, {{719, 219}, true},
    };
    std::size_t next = 0;
    for (const Drop& drop : drops) {
        SCOPED_TRACE("drop at " + std::to_string(drop.at.x) + ", " + std::to_string(drop.at.y));
        // A taken drop uses up the next listed good, while a refused one sends the same good k
        // back for another try. Hence next moves on only when the drop is taken.
        const int good = drop.taken ? list[next++] : k;
        const std::size_t mark = s->sim.mark();
        // The default 1.1 s of settling outlasts a refusal's closed second, so the next drop finds
        // the shelf open.
        s->moveItem(good, drop.at);
        const std::vector<std::string> played = effects(s->sim, mark);
        EXPECT_EQ(std::count(played.begin(), played.end(), drop.taken ? "s96ok.wav" : "pubdragwrong.wav"), 1);
        EXPECT_EQ(std::count(played.begin(), played.end(), drop.taken ? "pubdragwrong.wav" : "s96ok.wav"), 0);
        const int tick = s->childByTag(toys_clothes::kTickTag + good)->opacity();
        EXPECT_EQ(tick, drop.taken ? 255 : 0);
        if (!drop.taken) {
            EXPECT_EQ(s->itemAt(good), home);
        }
    }
}

// Follows a refusal in two looks: at 0.6 s the good is already home but the shelf still shut, and
// at 1.1 s the cross sound has played and touches are taken again.
TEST(ToysClothesPlay, AnUnlistedGoodInTheBoxGoesBackAndTheLionIsCrossASecondLater) {
    for (const Shelf which : {Shelf::Toys, Shelf::Clothes}) {
        SCOPED_TRACE(nameOf(which));
        auto s = openShop(which);
        const int k = s->unlisted().front();
        const engine::Point home = s->itemAt(k);
        const std::size_t mark = s->sim.mark();
        // A bare drag, without the settling of moveItem, so that the state in the middle of the
        // refusal can be seen.
        s->drag(home, kIntoBox);
        // The zero point for the lion's delay, taken before any more time is run.
        const double dropped = s->sim.now();
        s->advance(0.6);
        EXPECT_EQ(s->itemAt(k), home);
        EXPECT_EQ(s->item(k)->z(), 21);
        EXPECT_EQ(countIn(effects(s->sim, mark), {"pubdragwrong.wav"}), 1);
        EXPECT_EQ(countIn(effects(s->sim, mark), kSadSounds), 0) << "the lion is cross only after 1 s";
        EXPECT_FALSE(s->counter().canTouch());
        // Brings the time since the drop to 1.1 s, just past the second at which the lion reacts.
        s->advance(0.5);
        const auto sad = s->sim.eventsSince(
            mark, "effect", [](const Event& e) { return kSadSounds.count(e.str("file")) > 0; });
        ASSERT_EQ(sad.size(), 1u);
        EXPECT_NEAR(sad[0].t() - dropped, 1.0, 0.02);
        EXPECT_TRUE(s->counter().canTouch());
        // A refused good must not tick any row of the list.
        for (const int listed : s->listed()) {
            EXPECT_EQ(s->childByTag(toys_clothes::kTickTag + listed)->opacity(), 0);
        }
    }
}

TEST(ToysClothesPlay, ATouchOnNoGoodOrOnABoxedGoodTakesNothing) {
    auto s = openShop(Shelf::Toys);
    const int boxed = s->listed().front();
    s->moveItem(boxed, kIntoBox);
    // Taken after the good has settled, so this is its resting place in the box and not the point
    // where it was dropped.
    const engine::Point inBox = s->itemAt(boxed);
    // Goes by the item tags, which a boxed good keeps until the wrapping. The list therefore holds
    // the boxed good too, and the comparison below also shows that it was not pulled out of the
    // box.
    const std::vector<int> shelf = s->onShelf();
    std::vector<engine::Point> before;
    for (const int k : shelf) {
        before.push_back(s->itemAt(k));
    }
    const std::size_t mark = s->sim.mark();
    // From an empty place across a good into the box; then the boxed good out of the box.
    s->drag({300, 250}, s->itemAt(s->unlisted().front()));
    s->drag({300, 250}, kIntoBox);
    s->drag(inBox, {800, 500});
    s->advance(1.0);
    // The idle sound may come any number of times, so its count is held against the total: a
    // single other sound makes the two differ.
    EXPECT_TRUE(effects(s->sim, mark).empty() || countIn(effects(s->sim, mark), {"publionradom.wav"}) ==
                                                     static_cast<int>(effects(s->sim, mark).size()))
        << "only the lion's idle sound";
    for (std::size_t i = 0; i < shelf.size(); ++i) {
        EXPECT_EQ(s->itemAt(shelf[i]), before[i]) << "good " << shelf[i];
    }
    EXPECT_TRUE(s->counter().canTouch());

    // Not claimed: the engine keeps no touch that nobody took; a good's touch is kept.
    const engine::TouchDispatcher& touches = s->sim.engine().touches();
    // An empty place, a boxed good and a good on the shelf, expected to leave 0, 0 and 1 active
    // touches. The x of 300 marks the empty place in the check.
    for (const engine::Point p : {engine::Point{300, 250}, inBox, s->itemAt(s->unlisted().front())}) {
        s->sim.down(p.x, p.y);
        EXPECT_EQ(touches.activeTouchCount(), p == inBox || p.x == 300 ? 0u : 1u) << p.x << ", " << p.y;
        s->sim.up(p.x, p.y);
        // The shelf good was let go where it stood and is refused, so the wait lets the shelf open
        // again.
        s->advance(1.1);
    }
}

// What one counter should show once its list is boxed. Entry i of rests and zs belongs to the i-th
// good dropped, whatever its number; kind goes into the expected bill.
struct Boxing {
    Shelf which;
    std::vector<engine::Point> rests;
    std::vector<int> zs;
    int kind;
};

TEST(ToysClothesPlay, TheListedGoodsStackInTheBoxThenItIsWrappedAndPaid) {
    // Later goods lie lower and have a higher z, so they cover earlier ones. The two clothes take
    // the last two of the four toy places, with z 9 and 10, and do not start at the first.
    const Boxing cases[] = {
        {Shelf::Toys, {{520, 210}, {590, 190}, {520, 170}, {590, 150}}, {7, 8, 9, 10}, 5},
        {Shelf::Clothes, {{520, 170}, {590, 150}}, {9, 10}, 6},
    };
    for (const Boxing& c : cases) {
        SCOPED_TRACE(nameOf(c.which));
        auto s = openShop(c.which);
        const std::vector<int> list = s->listed();
        ASSERT_EQ(list.size(), c.rests.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            // The last good settles for only 0.6 s, so the mark below is set before the first
            // packing sound at 1.0 s.
            s->moveItem(list[i], kIntoBox, i + 1 < list.size() ? 0.7 : 0.6);
        }
        for (std::size_t i = 0; i < list.size(); ++i) {
            const NodeView item = *s->item(list[i]);
            EXPECT_EQ(item.pos(), c.rests[i]) << "good " << list[i];
            EXPECT_EQ(item.z(), c.zs[i]) << "good " << list[i];
            EXPECT_EQ(s->childByTag(toys_clothes::kTickTag + list[i])->opacity(), 255);
        }
        // Takes the settling time off again to get the moment of the last drop, from which the
        // packing times are measured.
        const double last = s->sim.now() - 0.6;
        const std::size_t mark = s->sim.mark();
        // Ends 4.1 s after the last drop, beyond the pay button's 3.5 s.
        s->advance(3.5);
        // Gives the seconds from the last drop to the first play of the file. A sound that never
        // came gives -1, which fails the checks below without reading an empty result.
        auto at = [&](const std::string& file) {
            const auto found =
                s->sim.eventsSince(mark, "effect", [&](const Event& e) { return e.str("file") == file; });
            return found.empty() ? -1.0 : found.front().t() - last;
        };
        EXPECT_NEAR(at("pubenough.mp3"), 1.0, 0.05);
        EXPECT_NEAR(at("s96Package.WAV"), 2.0, 0.05);
        EXPECT_NEAR(at("pubpopout.wav"), 3.5, 0.05) << "the pay button pops up";
        const auto flash = s->sim.eventsSince(mark, "particle");
        ASSERT_EQ(flash.size(), 1u);
        EXPECT_EQ(flash[0].str("file"), "s96PackFlash.plist");
        EXPECT_NEAR(flash[0].t() - last, 2.5, 0.05);
        for (const int k : list) {
            EXPECT_FALSE(s->item(k)) << "good " << k << " is wrapped";
        }
        // Wrapping takes the open box off the layer and leaves only its front, now with the closed
        // picture.
        EXPECT_FALSE(s->childByTag(toys_clothes::kBoxTag));
        const NodeView front = *s->childByTag(toys_clothes::kBoxFrontTag);
        EXPECT_EQ(front.frame(), "s96box4.png");
        EXPECT_EQ(front.opacity(), 255);
        ASSERT_TRUE(s->childByTag(998)) << "no pay button";
        // Read while the counter is still the running scene, since the tap leads on to the
        // checkout.
        const int coins = s->counter().coinCount();
        const std::size_t beforePay = s->sim.mark();
        s->advance(0.5);
        s->tap(kCounterPayButton);
        s->sim.advance(0.6);
        EXPECT_EQ(checkoutBill(s->sim, beforePay), expectedBill(coins, c.kind));
        EXPECT_TRUE(s->sim.events("missing").empty()) << s->sim.traceText();
    }
}

// Once the list is boxed the shelf opens again while the packing's last steps are still to come;
// a good carried through them keeps its word card, and one taken again on its way back to the
// shelf keeps its shadow hidden.
TEST(ToysClothesPlay, AGoodCarriedWhileThePackingEndsKeepsItsCardAndHidesItsShadow) {
    for (const bool takenOnItsWayBack : {false, true}) {
        SCOPED_TRACE(takenOnItsWayBack ? "taken again on its way back" : "carried from the shelf");
        auto s = openShop(Shelf::Clothes);
        const std::vector<int> list = s->listed();
        for (std::size_t i = 0; i < list.size(); ++i) {
            // No settling after the last drop, so the wait that follows counts from the drop
            // itself.
            s->moveItem(list[i], kIntoBox, i + 1 < list.size() ? 0.7 : 0);
        }
        // 3 s after the last drop the shelf opens; the pay button comes 0.5 s later.
        s->advance(3.05);
        ASSERT_TRUE(s->counter().canTouch());
        const int k = s->unlisted().front();
        engine::Point at = s->itemAt(k);
        if (takenOnItsWayBack) {
            // A drop on the shelf is refused, which alone would keep the shelf shut for a second;
            // here the pay button opens it sooner, while the good is still in flight.
            s->drag(at, {at.x, at.y - 60}, 0.1);
            s->advance(0.35);  // the pay button has opened the shelf; the good is still flying home
            ASSERT_TRUE(s->counter().canTouch());
            // A good already home would make this the same case as the first one.
            ASSERT_NE(s->itemAt(k), at);
            // The good is in flight, so the touch has to start where it is now, with no time run
            // in between.
            at = s->itemAt(k);
        }
        s->sim.down(at.x, at.y);
        s->sim.move(at.x + 5, at.y + 5);
        // Carries the good across the pay button's arrival: in the first case from 3.05 s to 3.75
        // s after the last drop.
        s->advance(0.7);
        ASSERT_EQ(s->counter().dragTag(), toys_clothes::kItemTag + k);
        ASSERT_TRUE(s->childByTag(998)) << "the pay button came while the good was carried";
        // Full opacity here means that neither the end of the packing nor the broken-off flight
        // home hid the card of the good in hand.
        EXPECT_EQ(s->childByTag(toys_clothes::kWordCardTag + k)->opacity(), 255);
        EXPECT_EQ(s->childByTag(toys_clothes::kCardBackTag + k)->opacity(), 255);
        EXPECT_EQ(s->childByTag(toys_clothes::kShadowTag + k)->opacity(), 0);
        s->sim.up(at.x + 5, at.y + 5);
        s->advance(1.1);
        // After the release the states must swap, so keeping the card during the carry has not
        // left it showing for good.
        EXPECT_EQ(s->childByTag(toys_clothes::kWordCardTag + k)->opacity(), 0);
        EXPECT_EQ(s->childByTag(toys_clothes::kShadowTag + k)->opacity(), 255);
    }
}

// The finger's last move places the good; letting go only decides where it goes from there.
TEST(ToysClothesPlay, LettingGoMovesTheGoodFromWhereTheLastMoveLeftIt) {
    auto s = openShop(Shelf::Toys);
    const int k = s->listed().front();
    const engine::Point home = s->itemAt(k);
    s->sim.down(home.x, home.y);
    // No move comes before the release, so the finger ends inside the box while the good still
    // stands 40 above its home. The end point decides that it is taken.
    s->sim.up(kIntoBox.x, kIntoBox.y);
    EXPECT_EQ(s->itemAt(k), engine::Point(home.x, home.y + 40)) << "the good jumped to the end of the touch";
    s->advance(0.6);
    // The first resting place of the toys, reached from the shelf.
    EXPECT_EQ(s->itemAt(k), engine::Point(520, 210)) << "the good did not go into the box";
}

TEST(ToysClothesPlay, AfterTheListEveryDropIsRefused) {
    auto s = openShop(Shelf::Clothes);
    for (const int k : s->listed()) {
        s->moveItem(k, kIntoBox, 0.7);
    }
    // With the 0.7 s after the last good this makes 3.7 s, past both the shelf's opening at 3 s
    // and the pay button at 3.5 s.
    s->advance(3.0);
    ASSERT_TRUE(s->counter().canTouch());
    // The listed goods were wrapped and have left the layer, so what remains on the shelf is
    // unlisted.
    const int k = s->unlisted().front();
    const engine::Point home = s->itemAt(k);
    const std::size_t mark = s->sim.mark();
    s->moveItem(k, kIntoBox);
    EXPECT_EQ(countIn(effects(s->sim, mark), {"pubdragwrong.wav"}), 1);
    EXPECT_EQ(s->itemAt(k), home);
}

}  // namespace
}  // namespace pantrio::test
