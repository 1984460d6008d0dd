// The checkout's coins, the ending and the way back to the chooser.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/core/Random.h"
#include "engine/input/TouchDispatcher.h"
#include "tests/game/counters/checkout/CheckoutSim.h"

namespace pantrio::test {
namespace {

using Strings = std::vector<std::string>;

constexpr double kFrame = CheckoutSim::kFrame;
constexpr double kTolerance = 2 * kFrame + 1e-3;
// Played when a coin is picked up and again when it lands in a slot, so a paid coin gives two and
// a refused one gives one.
constexpr const char* kPick = "s97moneydrag.wav";
constexpr const char* kWrong = "pubdragwrong.wav";

// By 0.9 s after the drawer comes out the coins and slots have grown to full size, as the first
// test checks, so drags started here act on settled nodes. The time fits amounts below ten, whose
// drawer is not a second late.
void openDrawer(CheckoutSim& c) {
    c.checkedUntil(CheckoutSim::kDrawerOut + 0.9);
}

engine::Point where(CheckoutSim& c, int tag) {
    const auto n = c.node(tag);
    // ASSERT_TRUE cannot be used in a function that returns a value, so a missing node is recorded
    // as a failure and the origin is returned to let the test run on without a null dereference.
    EXPECT_TRUE(n) << "no node " << tag;
    return n ? n->pos() : engine::Point();
}

// Both ends of the range are included. Sorting makes the result independent of the order in which
// the layer holds its children, so tests can compare it with a plain list of tags.
std::vector<int> tagsIn(CheckoutSim& c, int from, int to) {
    std::vector<int> out;
    for (const NodeView& child : c.layer().children()) {
        if (child.tag() >= from && child.tag() <= to) {
            out.push_back(child.tag());
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<int> coins(CheckoutSim& c) {
    return tagsIn(c, 31, 40);
}

std::vector<int> slots(CheckoutSim& c) {
    return tagsIn(c, 41, 50);
}

// Counts pick sounds from the given mark on. Tests use zero to show that a touch took no coin,
// which the coin's place alone would not prove if it had been lifted and put back.
int picks(CheckoutSim& c, std::size_t since) {
    int n = 0;
    for (const auto& [t, file] : c.timedEffects(since)) {
        n += file == kPick ? 1 : 0;
    }
    return n;
}

// The wallet holds ten coins whatever the amount; only the number of slots follows it, here 41 to
// 44 for four.
TEST(CheckoutCoins, WalletOpensWithTenTurnedCoinsAndTheDrawerWithOneSlotPerCoinDue) {
    CheckoutSim c(4, 3);
    c.at(CheckoutSim::kWalletOpen + 0.1);
    EXPECT_EQ(c.frameOf(7), "s97_Wallet2.png");
    EXPECT_EQ(c.frameOf(4), "s97_Drawer1.png");
    EXPECT_EQ(coins(c), (std::vector<int>{31, 32, 33, 34, 35, 36, 37, 38, 39, 40}));
    EXPECT_TRUE(slots(c).empty());
    for (int tag = 31; tag <= 40; ++tag) {
        const auto coin = c.node(tag);
        SCOPED_TRACE(coin->describe());
        EXPECT_EQ(coin->z(), tag);
        EXPECT_EQ(coin->frame(), "s97_Mouny.png");
        const float turn = coin->rot();
        EXPECT_GE(turn, 0);
        EXPECT_LE(turn, 350);
        // Turns are whole steps of 35 degrees from 0 to 350, which makes eleven possible angles.
        // The draw is random, so the test checks the rule rather than given values.
        EXPECT_FLOAT_EQ(std::fmod(turn, 35.0f), 0.0f);
    }
    // The coins lie in the wallet, left of x = 400.
    for (int tag = 31; tag <= 40; ++tag) {
        EXPECT_LT(where(c, tag).x, 400);
    }

    c.at(CheckoutSim::kDrawerOut + 0.1);
    EXPECT_EQ(c.frameOf(4), "s97_Drawer2.png");
    EXPECT_EQ(slots(c), (std::vector<int>{41, 42, 43, 44}));
    for (int tag = 41; tag <= 44; ++tag) {
        EXPECT_EQ(c.node(tag)->z(), 5);
        EXPECT_EQ(c.node(tag)->frame(), "s97_Drawerpot.png");
        EXPECT_GT(where(c, tag).x, 400);
    }
    c.at(CheckoutSim::kDrawerOut + 0.9);
    // One slot and the top coin stand for the rest: after 0.9 s both have reached full size.
    EXPECT_FLOAT_EQ(c.node(41)->scaleX(), 1.0f);
    EXPECT_FLOAT_EQ(c.node(40)->scaleX(), 1.0f);
}

TEST(CheckoutCoins, PayingThreeLandsThreeCoinsAndCountsOneTwoThree) {
    CheckoutSim c(3, 4);
    openDrawer(c);
    const std::size_t mark = c.sim.mark();
    for (int i = 0; i < 3; ++i) {
        // Coins are taken from the top of the pile, since depth equals tag and 40 lies above the
        // others. The rounds pair coin 40 with slot 41, 39 with 42 and 38 with 43.
        const int coin = 40 - i;
        const int slot = 41 + i;
        // The slot's place must be read before the drag, because the slot node is removed when the
        // coin lands.
        const engine::Point target = where(c, slot);
        c.drag(where(c, coin), target);
        const auto landed = c.node(coin);
        ASSERT_TRUE(landed);
        EXPECT_EQ(landed->pos(), target);
        // A landed coin drops from its wallet depth to the slot's tag less 35, so slots 41, 42 and
        // 43 give 6, 7 and 8, just above the slots at 5.
        EXPECT_EQ(landed->z(), slot - 35);
        EXPECT_FALSE(c.node(slot)) << "the slot that took the coin goes";
        c.checkedUntil(c.since() + 0.1);
        // The coin lies at an angle in the wallet and is straight 0.1 s after landing.
        EXPECT_FLOAT_EQ(c.node(coin)->rot(), 0);
    }
    Strings said;
    for (const auto& [t, file] : c.timedEffects(mark)) {
        // With the pick sounds left out, what remains is the counting, one word per landed coin.
        if (file != kPick) {
            said.push_back(file);
        }
    }
    EXPECT_EQ(said, (Strings{"s97one.mp3", "s97two.mp3", "s97three.mp3"}));
    EXPECT_EQ(picks(c, mark), 6);  // picked up and landed, each coin

    Strings particles;
    for (const Event& e : c.sim.eventsSince(mark, "particle")) {
        particles.push_back(e.str("file"));
    }
    // Each landing flashes once, and the last coin adds the winning flash after its own.
    EXPECT_EQ(particles, (Strings{"s97coinFlash.plist", "s97coinFlash.plist", "s97coinFlash.plist",
                                  "s97winFlash.plist"}));
    const auto win = c.sim.eventsSince(mark, "particle").back();
    EXPECT_EQ(asNumber(win["pos"][0]), 512);
    EXPECT_EQ(asNumber(win["pos"][1]), 768);
}

TEST(CheckoutCoins, ACoinOverTwoSlotsLandsOnTheFirstInTagOrder) {
    CheckoutSim c(5, 1);
    openDrawer(c);
    const engine::Point first = where(c, 41);
    const engine::Point second = where(c, 42);
    // A turned coin's box is wide enough to hold two neighbouring slots' centres.
    const float needed = 2 * 0.55f * std::abs(second.x - first.x) + 2;
    int coin = 0;
    for (int tag = 40; tag >= 31 && coin == 0; --tag) {
        if (c.node(tag)->box().size.width > needed) {
            coin = tag;
        }
    }
    // The width depends on the random turns. Should no coin be wide enough, the test stops here
    // instead of dropping a narrow coin that covers one slot and proves nothing about order.
    ASSERT_NE(coin, 0) << "no coin turned enough with this seed";
    // Nearer the second slot, so that only the tag order picks the first.
    const engine::Point between{first.x + (second.x - first.x) * 0.55f,
                                first.y + (second.y - first.y) * 0.55f};
    c.drag(where(c, coin), between);
    const auto landed = c.node(coin);
    ASSERT_TRUE(landed);
    EXPECT_EQ(landed->pos(), first);
    EXPECT_EQ(landed->z(), 6);
    // The coin also covered slot 42, yet one coin uses up one slot, so 42 must still be there.
    EXPECT_EQ(slots(c), (std::vector<int>{42, 43, 44, 45}));
}

TEST(CheckoutCoins, ACoinLetGoElsewhereFliesBackAndOnlyThenCanAnotherBePicked) {
    CheckoutSim c(2, 6);
    openDrawer(c);
    const engine::Point home = where(c, 36);
    const int z = c.node(36)->z();
    std::size_t mark = c.sim.mark();
    // There is no slot at this place, so letting go here counts as a wrong drop.
    c.drag(home, {640, 500});
    EXPECT_EQ(c.node(36)->z(), 50) << "still above everything while it flies";
    EXPECT_EQ(c.timedEffects(mark).back().second, kWrong);

    // While it flies back another coin is not taken.
    mark = c.sim.mark();
    const engine::Point other = where(c, 33);
    // This drag would pay if it were accepted, since it ends on a real slot. No pick sound, an
    // unmoved coin and two remaining slots together show that it was ignored from the start.
    c.drag(other, where(c, 41));
    EXPECT_EQ(picks(c, mark), 0);
    EXPECT_EQ(where(c, 33), other);
    EXPECT_EQ(slots(c), (std::vector<int>{41, 42}));

    c.checkedUntil(c.since() + 0.4);
    EXPECT_EQ(where(c, 36), home);
    // The raised depth of 50 must be given up on arrival, or the coin would stay above its
    // neighbours in the wallet.
    EXPECT_EQ(c.node(36)->z(), z);
    mark = c.sim.mark();
    // The same drag as before now succeeds, which shows that the end of the flight frees the layer
    // for the next coin.
    c.drag(other, where(c, 41));
    EXPECT_EQ(picks(c, mark), 2);
    EXPECT_EQ(slots(c), (std::vector<int>{42}));
}

TEST(CheckoutCoins, ASecondFingerIsNotClaimedWhileACoinIsInHand) {
    CheckoutSim c(2, 5);
    openDrawer(c);
    const engine::Point held = where(c, 40);
    const engine::Point other = where(c, 31);
    const std::size_t mark = c.sim.mark();
    c.sim.down(held.x, held.y);
    engine::TouchDispatcher& touches = c.sim.engine().touches();
    // The second finger gets its own id and goes straight into the dispatcher's queue, so that it
    // overlaps the finger held down through the sim. The frames in between let the queued touches
    // be delivered.
    touches.queueBegan(7, other);
    c.sim.frames(1);
    touches.queueMoved(7, {700, 600});
    c.sim.frames(1);
    EXPECT_EQ(picks(c, mark), 1);
    EXPECT_EQ(where(c, 31), other);
    touches.queueEnded(7, {700, 600});
    const engine::Point slot = where(c, 41);
    c.sim.move(slot.x, slot.y);
    c.sim.up(slot.x, slot.y);
    // The end of finger 7 must not release the coin held by the first finger, which still carries
    // it to the slot.
    EXPECT_EQ(where(c, 40), slot);
    EXPECT_EQ(where(c, 31), other);
    EXPECT_TRUE(c.faults().empty());
}

TEST(CheckoutCoins, ACoinBeforeTheDrawerIsOutFindsNoSlotAndFliesBack) {
    CheckoutSim c(3, 2);
    c.at(CheckoutSim::kWalletOpen + 0.5);
    const engine::Point home = where(c, 38);
    const std::size_t mark = c.sim.mark();
    // The first slot's place (to the right of the wallet, on the drawer) before the slot is there.
    c.drag(home, {555, 150});
    EXPECT_EQ(c.timedEffects(mark).back().second, kWrong);
    c.checkedUntil(c.since() + 0.6);
    EXPECT_EQ(where(c, 38), home);
    openDrawer(c);
    // The failed drop used up nothing: the drawer still comes out with a slot for each of the
    // three coins due.
    EXPECT_EQ(slots(c), (std::vector<int>{41, 42, 43}));
}

TEST(CheckoutCoins, TouchesBeforeTheWalletOpensAndAfterTheLastCoinAreNotClaimed) {
    CheckoutSim c(1, 3);
    const engine::Point coinPlace{330, 240};  // the top coin's place in the wallet
    c.at(CheckoutSim::kWalletOpen - 1.0);
    std::size_t mark = c.sim.mark();
    // Held down over where the top coin will lie until after it is there.
    c.sim.down(coinPlace.x, coinPlace.y);
    c.at(CheckoutSim::kWalletOpen + 0.3);
    c.sim.move(640, 400);
    c.sim.up(640, 400);
    EXPECT_EQ(picks(c, mark), 0);
    EXPECT_EQ(where(c, 40), coinPlace);

    openDrawer(c);
    c.drag(where(c, 40), where(c, 41));
    // The mark is set after the single due coin has landed, so its own sounds are not counted
    // below.
    mark = c.sim.mark();
    const engine::Point left = where(c, 39);
    c.drag(left, {640, 400});
    EXPECT_EQ(picks(c, mark), 0);
    // A touch that was claimed and then refused would play the wrong sound. Its absence, together
    // with no pick, shows that the touch was not taken at all.
    EXPECT_TRUE(
        c.sim.eventsSince(mark, "effect", [](const Event& e) { return e.str("file") == kWrong; }).empty());
    EXPECT_EQ(where(c, 39), left);
}

TEST(CheckoutCoins, ADragTakenAwayFliesTheCoinHome) {
    CheckoutSim c(2, 1);
    openDrawer(c);
    const engine::Point home = where(c, 35);
    c.sim.down(home.x, home.y);
    c.sim.move(600, 400);
    // Finger 0 is the one the sim's down and move use. It is cancelled in place of an up, as when
    // the system takes a touch away in mid-drag.
    c.sim.engine().touches().queueCancelled(0, {600, 400});
    c.sim.frames(1);
    EXPECT_TRUE(c.faults().empty());
    c.checkedUntil(c.since() + 0.6);
    EXPECT_EQ(where(c, 35), home);
    const std::size_t mark = c.sim.mark();
    // Picking the same coin again shows that the cancel cleared the coin in hand; if it had not,
    // later touches would be refused.
    c.drag(home, where(c, 41));
    EXPECT_EQ(picks(c, mark), 2);
}

// ---- the ending

struct Goods {
    int kind;
    const char* lion;
    const char* sentence;
    const char* closing;
};
// The numbers do not run in step with the kinds: kind 4 has sentence 5 and kind 5 has sentence 4.
// Kind 6 shares the lion of kind 5 but has its own sentence, and its closing line lies in another
// folder.
constexpr Goods kGoods[] = {
    {1, "s97LionFruit", "s97Sent_1.png", "s97lionend1.mp3"},
    {2, "s97Lionveg", "s97Sent_2.png", "s97lionend2.mp3"},
    {3, "s97LionFishtank", "s97Sent_3.png", "s97lionend3.mp3"},
    {4, "s97LionCakeBox", "s97Sent_5.png", "s97lionend4.mp3"},
    {5, "s97LionGift", "s97Sent_4.png", "s97lionend5.mp3"},
    {6, "s97LionGift", "s97Sent_6.png", "BuyClothes/audio/s98lionend.mp3"},
};

// Pays `amount` coins from the top of the wallet; returns when the last one landed (after entering).
double payAll(CheckoutSim& c, int amount) {
    openDrawer(c);
    for (int i = 0; i < amount; ++i) {
        c.drag(where(c, 40 - i), where(c, 41 + i));
    }
    return c.since();  // the last coin landed on the frame the finger lifted
}

// Times count from the landing of the last coin: the wallet closes at 1.0 s, the drawer at 2.0,
// the lion comes at 4.3, the closing line at 5.3 and the way out at 8.3. Samples are taken a
// little after each step.
TEST(CheckoutEnding, EachCounterKindsLionWalksInWithItsGoodsAndReturnsToTheChooser) {
    for (const Goods& g : kGoods) {
        SCOPED_TRACE(std::string("kind ") + std::to_string(g.kind));
        CheckoutSim c(2, g.kind);
        // Set before paying, so that a scene change at any earlier point of the visit would be
        // caught as well.
        const std::size_t before = c.sim.mark();
        const double last = payAll(c, 2);

        c.checkedUntil(last + 1.1);
        EXPECT_EQ(c.frameOf(7), "s97_Wallet1.png");
        EXPECT_EQ(coins(c), (std::vector<int>{39, 40})) << "the coins in the wallet go, the paid ones stay";
        c.checkedUntil(last + 2.1);
        EXPECT_EQ(c.frameOf(4), "s97_Drawer1.png");
        // The two paid coins stay in the open drawer and go when it closes, a second after the
        // unpaid ones went with the wallet.
        EXPECT_TRUE(coins(c).empty());
        EXPECT_EQ(c.frameOf(5), "s97_Note1.png");
        c.checkedUntil(last + 2.0 + 0.95);
        EXPECT_EQ(c.frameOf(5), "s97_Note4.png");

        c.checkedUntil(last + 4.3 + 0.1);
        EXPECT_EQ(c.frameOf(10), std::string(g.lion) + "1.png");
        // Samples at 0.1, 0.3 and 0.9 s fit four frames of 0.2 s each: they fall in the middle of
        // frame 1, frame 2 and, after a full round of 0.8 s, frame 1 again.
        c.checkedUntil(last + 4.3 + 0.3);
        EXPECT_EQ(c.frameOf(10), std::string(g.lion) + "2.png");
        // The node that showed the amount's word now carries the lion's sentence.
        EXPECT_EQ(c.frameOf(11), g.sentence);
        // The table of the ending, settled.
        EXPECT_EQ(where(c, 7), engine::Point(203, -200));
        EXPECT_EQ(c.node(3)->opacity(), 0);
        EXPECT_EQ(where(c, 10), engine::Point(179, 191));
        EXPECT_EQ(c.node(10)->opacity(), 255);
        EXPECT_EQ(where(c, 8), engine::Point(180, 150));
        EXPECT_EQ(c.node(8)->opacity(), 0);
        EXPECT_FLOAT_EQ(c.node(8)->scaleX(), 0.5f);
        EXPECT_EQ(c.node(9)->opacity(), 0);
        c.checkedUntil(last + 4.3 + 0.55);
        EXPECT_EQ(where(c, 11), engine::Point(210, 450));
        EXPECT_EQ(c.node(11)->opacity(), 255);
        c.checkedUntil(last + 4.3 + 0.9);
        EXPECT_EQ(c.frameOf(10), std::string(g.lion) + "1.png") << "the lion's four frames go round";

        // Checking two frames before and two frames after 8.3 s pins the scene change between
        // them.
        c.checkedUntil(last + 8.3 - 2 * kFrame);
        EXPECT_TRUE(c.sim.eventsSince(before, "scene").empty());
        EXPECT_NEAR(c.whenPlayed(g.closing) - last, 5.3, kTolerance);
        c.checkedUntil(last + 8.3 + 2 * kFrame);
        const auto scenes = c.sim.eventsSince(before, "scene");
        ASSERT_EQ(scenes.size(), 1u);
        EXPECT_EQ(scenes[0].str("layer"), "NewChooseLayer");
        EXPECT_EQ(scenes[0].str("transition"), "fade");
        EXPECT_NEAR(asNumber(scenes[0]["duration"]), 0.5, 1e-6);
        EXPECT_EQ(asNumber(scenes[0]["color"][0]), 252);
        EXPECT_EQ(asNumber(scenes[0]["color"][1]), 204);
        EXPECT_EQ(asNumber(scenes[0]["color"][2]), 80);
        // Event times run on the sim's clock, so both the entering time and the last landing are
        // taken off to get 8.3.
        EXPECT_NEAR(scenes[0].t() - c.entered - last, 8.3, kTolerance);

        // Said in order: the cheer, the closing line, then the click of the way out.
        Strings ending;
        for (const auto& [t, file] : c.timedEffects()) {
            // The cut at 4 s drops the sounds of typing, counting and paying; the first one of the
            // ending comes at 4.3.
            if (t > last + 4) {
                ending.push_back(file);
            }
        }
        ASSERT_EQ(ending.size(), 3u);
        EXPECT_TRUE(ending[0] == "s97checklion1.mp3" || ending[0] == "s97checklion2.mp3") << ending[0];
        EXPECT_EQ(ending[1], g.closing);
        EXPECT_EQ(ending[2], "pubclick.mp3");
        c.sim.advance(1);
        EXPECT_EQ(c.sim.dump().layer(), "NewChooseLayer");
    }
}

TEST(CheckoutEnding, AKindTheTableDoesNotKnowBringsNoGoodsAndNoClosingLineButStillEnds) {
    for (const int kind : {0, 7}) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        CheckoutSim c(1, kind);
        // Remembered at the start because an unknown kind has no pictures of its own: the ending
        // must leave both nodes as they were.
        const std::string lionAtStart = c.frameOf(10);
        const std::string wordAtStart = c.frameOf(11);
        const double last = payAll(c, 1);
        c.checkedUntil(last + 8.3 + 2 * kFrame);
        EXPECT_EQ(c.frameOf(10), lionAtStart);
        EXPECT_EQ(c.frameOf(11), wordAtStart);
        Strings ending;
        for (const auto& [t, file] : c.timedEffects()) {
            if (t > last + 4) {
                ending.push_back(file);
            }
        }
        // The cheer and the click remain; the closing line between them is the one that falls
        // away.
        ASSERT_EQ(ending.size(), 2u) << ::testing::PrintToString(ending);
        EXPECT_TRUE(ending[0] == "s97checklion1.mp3" || ending[0] == "s97checklion2.mp3") << ending[0];
        EXPECT_EQ(ending[1], "pubclick.mp3");
        // An unknown kind must not lead to asking for a picture or sound that does not exist.
        EXPECT_TRUE(c.sim.eventsSince(c.start, "missing").empty()) << c.sim.traceText();
        c.sim.advance(1);
        EXPECT_EQ(c.sim.dump().layer(), "NewChooseLayer");
    }
}

TEST(CheckoutEnding, TheLionsCheerFollowsTheParityOfTheDraw) {
    struct Case {
        bool odd;
        const char* cheer;
    };
    for (const Case k : {Case{true, "s97checklion2.mp3"}, Case{false, "s97checklion1.mp3"}}) {
        SCOPED_TRACE(k.cheer);
        std::uint32_t seed = 1;
        // Looks for the smallest seed whose first draw has the wanted parity, using the standard
        // generator directly. This relies on the engine's generator giving the same first number
        // for the same seed.
        while ((std::mt19937(seed)() % 2 == 1) != k.odd) {
            ++seed;
        }
        CheckoutSim c(1, 4);
        const double last = payAll(c, 1);
        c.at(last + 4.3 - 3 * kFrame);
        // Reseeding three frames before the cheer makes its draw the first one after the seed.
        // Done earlier, another draw such as the coins' turns could use up that number.
        c.sim.engine().random().seed(seed);
        const std::size_t mark = c.sim.mark();
        c.at(last + 4.3 + 3 * kFrame);
        const auto played = c.timedEffects(mark);
        // The window reaches from three frames before 4.3 s to three frames after it, so the cheer
        // should be alone in it.
        ASSERT_EQ(played.size(), 1u);
        EXPECT_EQ(played[0].second, k.cheer);
        EXPECT_NEAR(played[0].first - last, 4.3, kTolerance);
    }
}

TEST(CheckoutExit, BackAtAnyMomentLeavesAtOnceAndNothingOfTheVisitFollows) {
    struct Case {
        const char* moment;
        bool key;   // the back key, else the back button
        double at;  // after entering, or after the last coin when `paid`
        bool paid;
    };
    // Each moment lies just before a step of the visit, which the fade out would still leave time for.
    constexpr Case kCases[] = {
        {"while the register types", false, 0.9, false},
        {"just before the amount is said", true, 2.4, false},
        {"just before the wallet opens", false, 5.4, false},
        {"just before the wallet closes", true, 0.9, true},
        {"as the lion walks in", false, 3.0, true},
        {"just before the closing line", true, 5.2, true},
        {"just before the way out", false, 8.2, true},
    };
    for (const Case& k : kCases) {
        SCOPED_TRACE(k.moment);
        CheckoutSim c(1, 5);
        // Paid cases count from the last coin, the others from entering; at() takes time after
        // entering, so the base is added.
        const double base = k.paid ? payAll(c, 1) : 0;
        c.at(base + k.at);
        const std::size_t mark = c.sim.mark();
        if (k.key) {
            c.sim.back();
        } else {
            c.sim.tap(40, 718);
        }
        const double pressed = c.sim.now();
        // Ten seconds reach past the latest step still pending, for instance the way out at 8.3 s
        // after a press at 0.9, so a timer that outlived the layer would show up below.
        c.sim.advance(10);

        // Only what the checkout itself does counts: the chooser has sounds and a page of its own.
        const auto ours = [](const std::string& name) {
            return name.starts_with("s97") || name.starts_with("BuyClothes/") ||
                   name.starts_with("CheckoutPageLayer");
        };
        const auto scenes = c.sim.eventsSince(mark, "scene");
        ASSERT_FALSE(scenes.empty());
        EXPECT_EQ(scenes[0].str("layer"), "NewChooseLayer");
        EXPECT_NEAR(asNumber(scenes[0]["duration"]), 0.5, 1e-6);
        EXPECT_EQ(asNumber(scenes[0]["color"][2]), 80);
        // The change must begin with the press itself and not wait for a running step to finish.
        EXPECT_LE(scenes[0].t(), pressed + 1e-3);
        // The visit's own way out must not fire a second change after the press; the last case
        // leaves 0.1 s before it was due.
        EXPECT_EQ(
            c.sim
                .eventsSince(mark, "scene", [](const Event& e) { return e.str("layer") == "NewChooseLayer"; })
                .size(),
            1u);
        const Strings played = effects(c.sim, mark);
        ASSERT_FALSE(played.empty());
        EXPECT_EQ(played[0], "pubclick.mp3");
        EXPECT_EQ(std::count_if(played.begin(), played.end(), ours), 0) << ::testing::PrintToString(played);
        EXPECT_EQ(c.sim.eventsSince(mark, "effects-stop").size(), 1u);
        const auto music = c.sim.eventsSince(mark, "music");
        ASSERT_FALSE(music.empty());
        // The first music event after the press must be the stop; the chooser may start its own
        // music later.
        EXPECT_EQ(music[0].str("op"), "stop");
        EXPECT_TRUE(
            c.sim.eventsSince(mark, "particle", [&](const Event& e) { return ours(e.str("file")); }).empty());
        Strings pages = analytics(c.sim, mark);
        std::erase_if(pages, [&](const std::string& page) { return !ours(page); });
        // Leaving is reported once, with /2, and no other checkout page event follows.
        EXPECT_EQ(pages, Strings{"CheckoutPageLayer/2"});
        EXPECT_EQ(c.sim.dump().layer(), "NewChooseLayer");
    }
}

}  // namespace
}  // namespace pantrio::test
