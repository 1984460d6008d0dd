// The seafood counter's play: the opening, the net's launch, the catch in its states, pouring and
// refusing, taking an animal out of the small glass, and the idle reset. Every frame of every test is
// also held against the layer's own rules (the weight is what the glass holds, every tank animal is
// in the tank and listed once, an animal is hidden only while the net carries its copy, the pay
// button follows the weight).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "tests/game/GameTrace.h"
#include "tests/game/counters/SeafoodFixture.h"

namespace pantrio::test {
namespace {

using Strings = std::vector<std::string>;

// Counts exact name matches only, so a sound with a longer or numbered name is not included. The
// cast keeps the result comparable with the plain int literals of the checks.
int countOf(const Strings& played, const std::string& name) {
    return static_cast<int>(std::count(played.begin(), played.end(), name));
}

// The states the net went through frame by frame, each run of equal states once.
struct StateLog {
    // Only neighbours are collapsed: frames in states 1, 1, 2, 1 give 1, 2, 1, so a state that is
    // entered again later shows up again and breaks the expected sequence.
    std::vector<int> states;
    // Has to be called once for each advanced frame. A state that begins and ends between two
    // calls leaves no entry, so the tests step by 1/60 s while they log.
    void note(int state) {
        if (states.empty() || states.back() != state) {
            states.push_back(state);
        }
    }
};

TEST(SeafoodPlay, TouchesDuringTheOpeningAreIgnoredAndTheNetPulsesAfterFourSeconds) {
    Tank t;
    t.advance(0.1);
    // Taken after the first 0.1 s, so the list of early sounds starts behind the opening ones. The
    // lion's sentence is counted from 0 instead, because it has already started by now.
    const std::size_t start = t.sim.mark();
    EXPECT_EQ(countOf(effects(t.sim, 0), "s94lion.mp3"), 1);
    const auto sentence = t.childByTag(GameBaseLayer::kWordTag);
    ASSERT_TRUE(sentence);
    EXPECT_EQ(sentence->frame(), "s94Sent.png");
    EXPECT_EQ(sentence->pos(), engine::Point(230, 300));

    // The times count from the opening, so each step advances only by what is left: with 0.1 s
    // gone, the first one advances 0.4 s. The last, 3.9 s, lies just before the pulse may begin.
    for (const double at : {0.5, 2.0, 3.9}) {
        t.advance(at - (t.sim.now() - t.opened));
        t.tap(kOnTheNet);
        t.tap({600, 550});
        EXPECT_EQ(t.state(), EAtHome);
        EXPECT_EQ(t.net().pos(), kNetHome);
        EXPECT_FLOAT_EQ(t.net().scaleX(), 0.7f) << "the net pulses before 4 s";
        EXPECT_FALSE(t.light());
    }
    const Strings early = effects(t.sim, start);
    // Counts cannot be negative, so a sum of 0 proves that neither the tap on the net nor the one
    // in the water made its sound.
    EXPECT_EQ(countOf(early, "s94netmove.wav") + countOf(early, "s94netdown.wav"), 0);
    t.open();
    t.advance(0.3);
    EXPECT_GT(t.net().scaleX(), 0.7f);
    const auto light = t.light();
    ASSERT_TRUE(light);
    EXPECT_EQ(light->pos(), engine::Point(918, 520));
    EXPECT_EQ(light->z(), 0);

    const std::size_t mark = t.sim.mark();
    t.tap(kOnTheNet);
    EXPECT_EQ(effects(t.sim, mark), Strings{"s94netmove.wav"});
    EXPECT_FALSE(t.light());
    t.advance(0.45);
    EXPECT_EQ(t.state(), EReady);
    EXPECT_EQ(t.net().pos(), kNetRest);
    // The pulse can be stopped at any size, so the test does not ask for a fixed scale. It
    // compares the scale with itself one second later; the text on the check describes the
    // failure.
    const float scale = t.net().scaleX();
    t.advance(1);
    EXPECT_FLOAT_EQ(t.net().scaleX(), scale) << "the pulse goes on at rest";
}

TEST(SeafoodPlay, ATouchInTheWaterAimsTheNetsMouthByItsRow) {
    struct Row {
        engine::Point touch;
        std::optional<engine::Point> aimed;
    };
    // Above y 494 the aimed point is the touch itself. Lower touches are raised to 494 and kept at
    // x 197 or more, so (170, 450) becomes (197, 494), while (150, 450) is too far left and does
    // nothing. (1063, 648) is the last accepted corner: one point more in x or in y is refused, as
    // the rows with 1064 and 649 show.
    const Row rows[] = {
        {{600, 550}, engine::Point(600, 550)},
        {{600, 450}, engine::Point(600, 494)},
        {{170, 450}, engine::Point(197, 494)},
        {{197, 400}, engine::Point(197, 494)},
        {{1063, 648}, engine::Point(1063, 648)},
        {{120, 550}, std::nullopt},
        {{600, 390}, std::nullopt},
        {{1064, 550}, std::nullopt},
        {{600, 649}, std::nullopt},
        {{150, 450}, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "touch " << row.touch.x << "," << row.touch.y);
        Tank t;
        t.readyNet();
        const std::size_t mark = t.sim.mark();
        t.tap(row.touch);
        // A refused touch must leave no trace: the net stays ready and no sound is played, so the
        // timing checks below do not apply to it.
        if (!row.aimed) {
            EXPECT_EQ(t.state(), EReady);
            EXPECT_TRUE(effects(t.sim, mark).empty());
            continue;
        }
        EXPECT_EQ(t.state(), EMoveToCatch);
        EXPECT_EQ(effects(t.sim, mark), Strings{"s94netdown.wav"});
        // The net's position is not that of its mouth. Taking the mouth's offset away gives the
        // place where the net must stand for the mouth to lie on the aimed point.
        const engine::Point destination = *row.aimed - kMouth;
        // The first row takes the time of the way to the net's destination, the others of the way
        // to the aimed point.
        const engine::Point measured = row.touch.y > 494 ? destination : *row.aimed;
        // The net travels 500 points a second from its rest: a way of 300 across and 400 up is 500
        // points long and takes 1 s.
        const double seconds = std::hypot(measured.x - kNetRest.x, measured.y - kNetRest.y) / 500;
        // The tap's own frame has moved the net already.
        t.advance(seconds - 2.0 / 60);
        // The tap used one frame and the advance stopped two short of the full time, so the net is
        // now one frame before its arrival. Together with the checks after the next frame this
        // pins the travel time to a single frame, which a check of the destination alone would not
        // do.
        EXPECT_NE(t.net().pos(), destination);
        t.advance(1.0 / 60);
        EXPECT_NEAR(t.net().pos().x, destination.x, 0.01);
        EXPECT_NEAR(t.net().pos().y, destination.y, 0.01);
    }
}

// Follows one crab from launch to rest and counts frames in two independent ways, by the card on
// the net and by the net's state, so that a card that comes late, stays too long or appears in
// another state is noticed.
TEST(SeafoodPlay, ACatchRunsItsStatesWithTheCardForExactlyTheTwoSecondsOfShowing) {
    Tank t;
    t.readyNet();
    StateLog log;
    const std::size_t mark = t.sim.mark();
    ASSERT_EQ(t.catchKind(101), 101);
    // From the launch to the lift, then frame by frame until the net is ready again.
    for (int s : {EMoveToCatch, EWaitCatch, ELiftNet}) {
        // These three are entered by hand, since catchKind has already run through them. Should
        // the first observed frame still be in ELiftNet, the log merges it with this entry.
        log.note(s);
    }
    int cardFrames = 0;
    int showFrames = 0;
    bool cardOutsideShow = false;
    std::optional<double> cardAt;
    // The limit of 40 s after the opening keeps a net that never gets ready from hanging the test;
    // the comparison of the states then fails instead.
    while (t.sim.now() < t.opened + 40) {
        t.advance(1.0 / 60);
        log.note(t.state());
        const NodeView net = t.net();
        const bool card = net.byFrame("s90001.png").has_value();
        // EShowCatch also covers the net's rise, during which an action runs on it. Only the
        // frames without a running action belong to the showing, and those are the ones that must
        // have the card.
        if (t.state() == EShowCatch && t.counter().catchTool()->runningActionCount() == 0) {
            ++showFrames;
        }
        if (card) {
            ++cardFrames;
            // value_or keeps the time of the first frame with the card; later frames write the
            // same value back.
            cardAt = cardAt.value_or(t.sim.now());
            cardOutsideShow = cardOutsideShow || t.state() != EShowCatch;
        }
        if (t.state() == EReady) {
            break;
        }
    }
    EXPECT_EQ(log.states, (std::vector<int>{EMoveToCatch, EWaitCatch, ELiftNet, EShowCatch, EMoveToSmallGlass,
                                            EPourOrRefuse, EPourDone, EReady}));
    EXPECT_FALSE(cardOutsideShow);
    EXPECT_EQ(cardFrames, showFrames);
    // Two seconds at 60 frames a second are 120 frames, with one frame of tolerance for where the
    // state changes fall.
    EXPECT_NEAR(cardFrames, 120, 1);
    const auto burst = t.sim.eventsSince(mark, "particle");
    ASSERT_EQ(burst.size(), 1u);
    EXPECT_EQ(burst[0].str("file"), "s94getfish.plist");
    ASSERT_TRUE(cardAt);
    // The tolerance is far below the 0.0167 s of a frame, so the burst has to come in the very
    // frame in which the card is first seen.
    EXPECT_NEAR(burst[0].number("t"), *cardAt, 0.0005) << "the burst starts with the card";
    const Strings played = effects(t.sim, mark);
    EXPECT_EQ(countOf(played, "pubcrab.mp3"), 1);
    EXPECT_EQ(countOf(played, "s94fishdown.mp3"), 1);
    EXPECT_EQ(t.sim.logs(mark), Strings{"EWaitCatch"});
    EXPECT_EQ(t.shownWeight(), 2);
    EXPECT_TRUE(t.payButtonShown());
    // An animal in the glass carries its tank tag plus 100, so crab 101 is found here as 201 and
    // must be gone from the tank.
    EXPECT_EQ(t.tagsOf(t.glassAnimals()), std::vector<int>{201});
    EXPECT_FALSE(t.tankAnimal(101));
    EXPECT_EQ(t.net().pos(), kNetRest);
    EXPECT_FLOAT_EQ(t.net().rot(), 0);
}

TEST(SeafoodPlay, EachWordLiesOnItsCard) {
    Tank t;
    t.readyNet();
    // One animal of each word, 9 in all, so that every one is poured.
    struct Word {
        int tag;
        const char* word;
    };
    // The weights add up to 2 + 2 + 3 + 2 = 9, which stays below the limit of 10. Another heavy
    // animal in this list could be refused.
    constexpr Word kWords[] = {
        {101, "s94crab.png"}, {102, "s94fish.png"}, {103, "s94lobater.png"}, {104, "s94clam.png"}};
    for (const auto& [tag, word] : kWords) {
        SCOPED_TRACE(word);
        ASSERT_EQ(t.catchKind(tag), tag);
        std::optional<NodeView> card;
        while (!card && t.sim.now() < t.opened + 120) {
            t.advance(1.0 / 60);
            card = t.net().byFrame("s90001.png");
        }
        ASSERT_TRUE(card);
        const auto picture = card->byFrame(word);
        ASSERT_TRUE(picture);
        const engine::Rect on = picture->box();
        const engine::Size size = card->size();
        // The word's box is held against a rectangle from (0, 0) to the card's size, so the word
        // may touch the card's edges but not cross them.
        EXPECT_TRUE(on.minX() >= 0 && on.minY() >= 0 && on.maxX() <= size.width && on.maxY() <= size.height)
            << "the word at [" << on.origin.x << ", " << on.origin.y << ", " << on.size.width << " x "
            << on.size.height << "] on a card of " << size.width << " x " << size.height;
        // The net has to finish pouring and come back before the next launch; otherwise the next
        // round would start in the middle of this catch.
        ASSERT_TRUE(t.settle());
    }
}

TEST(SeafoodPlay, AMissMakesTheLionCrossAndTheNetReadyAgain) {
    Tank t;
    t.readyNet();
    const std::size_t mark = t.sim.mark();
    t.tap(kEmptyWater);
    StateLog log;
    // The loop advances before it notes, so the state right after the tap is recorded here first.
    log.note(t.state());
    while (t.state() != EReady && t.sim.now() < t.opened + 30) {
        t.advance(1.0 / 60);
        log.note(t.state());
    }
    EXPECT_EQ(log.states,
              (std::vector<int>{EMoveToCatch, EWaitCatch, ELiftNet, EShowCatch, EMissCatch, EReady}));
    const Strings played = effects(t.sim, mark);
    const std::set<std::string> sad{"publionsad.mp3", "publionsad1.mp3", "publionsad2.mp3"};
    // Any one of the three sad sounds will do, but exactly one may be played, so the test does not
    // depend on which is chosen.
    EXPECT_EQ(
        std::count_if(played.begin(), played.end(), [&](const std::string& f) { return sad.count(f) > 0; }),
        1);
    EXPECT_TRUE(t.sim.eventsSince(mark, "particle").empty());
    EXPECT_FALSE(t.net().byFrame("s90001.png"));
    EXPECT_FALSE(t.net().byFrame("p94pao0001.png")) << "the bubbles go";
    EXPECT_EQ(t.net().pos(), kNetRest);
    EXPECT_EQ(t.catchKind(101), 101) << "the net is ready for the next launch";
}

TEST(SeafoodPlay, NineIsEnoughAndARefusedCrabSwimsOnWhereItHasGoneMeanwhile) {
    Tank t;
    t.readyNet();
    struct Pour {
        int tag;
        int weight;
        const char* look;
        float glassY;
    };
    // The weights are running totals: crab, fish and clam add 2 each and the lobster 3. The scale
    // keeps look A up to 4 and has B at 6 and 9, where the glass stands 13 points lower, at 254
    // instead of 267.
    const Pour pours[] = {{101, 2, "A", 267}, {102, 4, "A", 267}, {104, 6, "B", 254}, {103, 9, "B", 254}};
    for (const Pour& p : pours) {
        SCOPED_TRACE(p.tag);
        const std::size_t mark = t.sim.mark();
        ASSERT_EQ(t.catchAndSettle(p.tag), p.tag);
        EXPECT_EQ(t.shownWeight(), p.weight);
        EXPECT_EQ(t.scaleLook(), p.look);
        EXPECT_EQ(t.glass().pos(), engine::Point(758, p.glassY));
        const Strings played = effects(t.sim, mark);
        EXPECT_EQ(countOf(played, "pubweightchange.wav"), 1);
        EXPECT_EQ(countOf(played, "pubenough.mp3"), p.weight >= 9 ? 1 : 0);
        EXPECT_EQ(countOf(played, "pubweightlimit.mp3"), 0);
    }
    // The glass lists its animals in the order they were poured, not by tag, hence 204 before 203.
    EXPECT_EQ(t.tagsOf(t.glassAnimals()), (std::vector<int>{201, 202, 204, 203}));
    EXPECT_EQ(t.tankAnimals().size(), 5u);

    // A crab would make 11: the lion says it is enough and the crab goes back into the tank.
    const std::size_t mark = t.sim.mark();
    ASSERT_EQ(t.catchKind(105), 105);
    // Read while the crab is hidden, as the starting point for the check below that it kept moving
    // during the whole refusal.
    const engine::Point caughtAt = t.tankAnimal(105)->pos();
    EXPECT_FALSE(t.tankAnimal(105)->visible());
    StateLog log;
    while (t.state() != EReady && t.sim.now() < t.opened + 200) {
        t.advance(1.0 / 60);
        log.note(t.state());
        // The crab must stay hidden for all of this state, because the net still has its copy;
        // showing it earlier would put two of the same crab on the screen.
        if (t.state() == EReleaseCatch) {
            EXPECT_FALSE(t.tankAnimal(105)->visible());
            const auto sentence = t.childByTag(GameBaseLayer::kWordTag);
            ASSERT_TRUE(sentence);
            EXPECT_EQ(sentence->file(), GameBaseLayer::kEnoughSentence);
        }
    }
    // A refusal leaves EPourOrRefuse for EReleaseCatch and never reaches EPourDone. The log starts
    // at EShowCatch because noting begins one frame after catchKind returns.
    EXPECT_EQ(log.states,
              (std::vector<int>{EShowCatch, EMoveToSmallGlass, EPourOrRefuse, EReleaseCatch, EReady}));
    const auto crab = t.tankAnimal(105);
    ASSERT_TRUE(crab);
    EXPECT_TRUE(crab->visible());
    EXPECT_GT(std::abs(crab->pos().x - caughtAt.x), 100) << "it has swum on while it was away";
    EXPECT_FALSE(t.net().byTag(TQCatchTool::kCatchCopyTag));
    EXPECT_EQ(t.shownWeight(), 9);
    EXPECT_EQ(t.glassAnimals().size(), 4u);
    const Strings played = effects(t.sim, mark);
    EXPECT_EQ(countOf(played, "pubenough.mp3"), 1);
    EXPECT_EQ(countOf(played, "s94fishdown.mp3"), 0);
    t.settle();
    EXPECT_FLOAT_EQ(t.net().rot(), 0);
}

TEST(SeafoodPlay, FiveAnimalsOfTwoFillTheGlassToTen) {
    Tank t;
    t.readyNet();
    // The lobster, 103, is left out because it weighs 3. Four animals of 2 make 8, so the fifth
    // brings the glass to exactly 10, the highest weight it takes.
    for (const int tag : {101, 102, 104, 105}) {
        ASSERT_EQ(t.catchAndSettle(tag), tag);
    }
    EXPECT_EQ(t.shownWeight(), 8);
    const std::size_t mark = t.sim.mark();
    ASSERT_EQ(t.catchAndSettle(106), 106);
    EXPECT_EQ(t.shownWeight(), 10);
    EXPECT_EQ(t.scaleLook(), "C");
    EXPECT_EQ(t.glass().pos(), engine::Point(758, 230));
    const Strings played = effects(t.sim, mark);
    const auto limit = std::find(played.begin(), played.end(), "pubweightlimit.mp3");
    ASSERT_NE(limit, played.end());
    EXPECT_EQ(*std::next(limit), "pubweightchange.wav") << "the limit sound comes first";
    EXPECT_EQ(countOf(played, "pubenough.mp3"), 1);
    EXPECT_EQ(t.counter().amountToPay(), 10);
    // Any further catch is refused.
    ASSERT_EQ(t.catchAndSettle(103), 103);
    // The lobster would make 13, so it is caught but not poured, and it is visible in the tank
    // again once the net has settled.
    EXPECT_EQ(t.shownWeight(), 10);
    EXPECT_TRUE(t.tankAnimal(103)->visible());
}

TEST(SeafoodPlay, TwoAnimalsInTheMouthGiveTheFirstOfTheTanksList) {
    Tank t;
    t.readyNet();
    // A crab (fifth in the list) and the fish (second) come over the same spot as the net arrives.
    const engine::Point spot{400, 170};  // in the tank
    const NodeView tank = t.tank();
    // Only x is stretched by the tank's scale; y is added to the tank's lower edge as it is.
    const engine::Point world{tank.box().minX() + spot.x * tank.scaleX(), tank.box().minY() + spot.y};
    t.tap(Tank::aimFor(world));
    // The animals are moved only once the net waits in the water. Put there earlier, they would
    // have swum away from the spot before the catch is decided.
    while (t.state() != EWaitCatch && t.sim.now() < t.opened + 30) {
        t.advance(1.0 / 60);
    }
    // Crab 105 is placed before fish 102 on purpose: if the order of placing decided, the crab
    // would be caught, so getting 102 shows that the list's order counts.
    for (const int tag : {105, 102}) {
        for (const engine::Ptr<TQAnimals>& a : *t.counter().getBigGlassFishArray()) {
            if (a->tag() == tag) {
                a->setPosition(spot);
            }
        }
    }
    t.advance(1.0 / 60);
    ASSERT_NE(t.counter().catchTool()->caughtAnimal(), nullptr);
    EXPECT_EQ(t.counter().catchTool()->caughtAnimal()->tag(), 102);
    EXPECT_TRUE(t.tankAnimal(105)->visible());
}

}  // namespace
}  // namespace pantrio::test
