// The checkout's layout and the amount typed and said on the register.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/engine/Engine.h"
#include "engine/resources/Plist.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "tests/game/counters/checkout/CheckoutSim.h"

namespace pantrio::test {
namespace {

using Strings = std::vector<std::string>;

// The checkout is entered with an amount and a counter kind, then its nodes are read by tag and
// its sounds, particles and logs from the trace. The layout tests compare the fresh layer with its
// layout file and check which frames and textures remain after leaving. The amount tests follow
// the register's keys, amount picture and spoken word along a timeline counted from entry.
// CheckoutSim::at never runs backwards, so the checks within a test must stand in rising order of
// time.
constexpr double kFrame = CheckoutSim::kFrame;
// Two frames plus a millisecond, about 0.034 s, because an effect is recorded on a frame and not
// at the exact moment it is due.
constexpr double kTolerance = 2 * kFrame + 1e-3;

// State 'a' is a key that is up and 'b' one that is pressed, so key(7, 'b') gives
// "s97Button_7b.png".
std::string key(int digit, char state) {
    return "s97Button_" + std::to_string(digit) + state + ".png";
}

// The key frames of tags 21..30, in tag order.
Strings keys(CheckoutSim& c) {
    Strings out;
    for (int tag = 21; tag <= 30; ++tag) {
        // A missing node adds frameOf's "(no node 21)" text instead of being skipped, so the list
        // keeps its ten entries and a failed comparison names the tag.
        out.push_back(c.frameOf(tag));
    }
    return out;
}

// Every key up, except the one with `pressed` (a tag, 0 for none).
Strings keysWith(int pressed) {
    Strings out;
    for (int tag = 21; tag <= 30; ++tag) {
        // The remainder turns a tag into its digit: 21 to 29 give 1 to 9, and 30 gives 0. The 0
        // key is therefore last in the list, and keysWith(30) ends with "s97Button_0b.png".
        out.push_back(key(tag % 10, tag == pressed ? 'b' : 'a'));
    }
    return out;
}

TEST(CheckoutLayout, EveryPictureOfTheLayoutFileWithItsTagPlaceAndDepth) {
    CheckoutSim c(4, 3);
    const engine::PlistValue file =
        engine::readPlist(c.sim.engine().files(), c.sim.engine().log(), "s97InfoList.plist");
    const engine::PlistValue& pictures = file["infoAry"];
    // Without this lower bound, an unreadable or empty file would leave the loop with nothing to
    // check and the test would pass.
    ASSERT_GE(pictures.size(), 20u);
    for (const engine::PlistValue& entry : pictures.items()) {
        const int tag = entry["tag"].asInt();
        SCOPED_TRACE("tag " + std::to_string(tag));
        const auto node = c.node(tag);
        ASSERT_TRUE(node);
        EXPECT_EQ(node->type(), "Sprite");
        EXPECT_EQ(node->pos(), engine::Point(entry["img_x"].asFloat(), entry["img_y"].asFloat()));
        EXPECT_EQ(node->z(), entry["zOrder"].asInt());
        // The bag, its cover and the lion get their frames from the counter kind, so the file's
        // own picture need not match. EachCounterKindHandsOverItsOwnBagAndLion checks these three
        // tags.
        if (tag != 8 && tag != 9 && tag != 10) {
            EXPECT_EQ(node->frame(), entry["img"].text());
        }
        // These start unseen because they come in later: the amount (3), the lion (10), and the
        // word with its card (11 and 12).
        const bool hidden = tag == 3 || tag == 10 || tag == 11 || tag == 12;
        EXPECT_EQ(node->opacity(), hidden ? 0 : 255);
        const bool stretched = tag == 1 || tag == 4;
        EXPECT_FLOAT_EQ(node->scaleX(), stretched ? 1.25f : 1.0f);
        EXPECT_FLOAT_EQ(node->scaleY(), 1.0f);
    }

    const auto menu = c.layer().find([](const NodeView& n) { return n.type() == "Menu"; });
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->z(), 1002);
    EXPECT_EQ(menu->pos(), engine::Point(40, 718));
    ASSERT_EQ(menu->children().size(), 1u);
    EXPECT_TRUE(menu->children()[0].find([](const NodeView& n) { return n.file() == "pubback.png"; }));

    // c.start was marked before the scene was replaced, so music begun during entry is included.
    // Exactly one play may follow it.
    const auto music =
        c.sim.eventsSince(c.start, "music", [](const Event& e) { return e.str("op") == "play"; });
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].str("file"), "s97checkmusic.mp3");
    EXPECT_TRUE(music[0].boolean("loop"));
    const Strings pages = analytics(c.sim, c.start);
    // The page entry is searched for rather than compared with the whole list, so other analytics
    // entries do not matter.
    EXPECT_NE(std::find(pages.begin(), pages.end(), "CheckoutPageLayer/1"), pages.end());
}

TEST(CheckoutLayout, LoadsOnlyFramesAndGivesThemBackWhenItLeaves) {
    CheckoutSim c(2, 3);
    // The layer holds the pictures of the layout file and the back button, nothing else.
    const engine::PlistValue file =
        engine::readPlist(c.sim.engine().files(), c.sim.engine().log(), "s97InfoList.plist");
    Strings types;
    for (const NodeView& child : c.layer().children()) {
        types.push_back(child.type());
    }
    // One "Sprite" for each entry in the file, with "Menu" put in front. That is already sorted
    // order, so only the types read from the layer need sorting, and an extra or absent child
    // shows up as a difference.
    Strings expected(file["infoAry"].size(), "Sprite");
    expected.insert(expected.begin(), "Menu");
    std::sort(types.begin(), types.end());
    EXPECT_EQ(types, expected);

    // A second visit set up before the first one goes keeps the frames it shares with it.
    engine::Engine& engine = c.sim.engine();
    // The new scene is built while the first is still running, so both need the shared frames for
    // a moment. If the first layer dropped them on leaving without regard to the second, the frame
    // lookup below would return null.
    engine.director().replaceScene(CheckoutPageLayer::scene(1, 2));
    c.sim.frames(2);
    EXPECT_NE(engine.frames().frameByName("s97_Mouny.png"), nullptr);
    EXPECT_EQ(c.sim.dump().layer(), "CheckoutPageLayer");

    c.sim.back();
    c.sim.advance(1);
    // The frames can only be expected to be gone once the last checkout has left, so the test
    // stops here if another layer is running.
    ASSERT_EQ(c.sim.dump().layer(), "NewChooseLayer");
    for (const char* frame : {"s97_Mouny.png", "s97_bg.png", "s97digital1.png"}) {
        EXPECT_EQ(engine.frames().frameByName(frame), nullptr) << frame;
    }
    // The textures are looked up only after the sim lets go of its kept atlases; the frames above
    // must be gone before that.
    c.sim.dropKeptAtlases();
    for (const char* picture : {"s97ImgOne.png", "s97ImgTwo.png", "s97ImgWord.png"}) {
        EXPECT_EQ(engine.textures().find(picture), nullptr) << picture;
    }
}

TEST(CheckoutLayout, EachCounterKindHandsOverItsOwnBagAndLion) {
    struct Case {
        int kind;
        const char* bag;
        const char* cover;
        const char* lion;  // waiting, unseen, to walk in with the goods
    };
    // Kinds 5 and 6 share the gift pictures, and kinds 1 and 2 share a cover but differ in bag and
    // lion.
    constexpr Case kCases[] = {
        {1, "s97_FruitBag1.png", "s97_FruitBag2.png", "s97LionFruit1.png"},
        {2, "s97_vegetablesBag1.png", "s97_FruitBag2.png", "s97Lionveg1.png"},
        {3, "s97_Fishtank1.png", "s97_Fishtank2.png", "s97LionFishtank1.png"},
        {4, "s97_cakebox1.png", "s97_cakebox2.png", "s97LionCakeBox1.png"},
        {5, "s97_Gift1.png", "s97_Gift2.png", "s97LionGift1.png"},
        {6, "s97_Gift1.png", "s97_Gift2.png", "s97LionGift1.png"},
    };
    for (const Case& k : kCases) {
        SCOPED_TRACE("kind " + std::to_string(k.kind));
        CheckoutSim c(3, k.kind);
        EXPECT_EQ(c.frameOf(8), k.bag);
        EXPECT_EQ(c.frameOf(9), k.cover);
        EXPECT_EQ(c.frameOf(10), k.lion);
        // The frame names alone would not show a picture that failed to load, so the trace must
        // also hold no "missing" event since entry.
        EXPECT_TRUE(c.sim.eventsSince(c.start, "missing").empty());
    }
}

TEST(CheckoutAmount, SevenFromTheToyCounter) {
    CheckoutSim c(7, 5);
    // Both places are read before anything is typed, so the later checks compare with where the
    // layout put the nodes.
    const engine::Point amountAt = c.node(3)->pos();
    const engine::Point wordAt = c.node(11)->pos();

    c.at(0.9);
    EXPECT_EQ(keys(c), keysWith(0));
    c.at(1.1);
    // Amount 7 presses tag 27 from 1.0 s to 2.0 s. The checks at 0.9, 1.1, 1.95 and 2.05 stand
    // close on either side of both changes.
    EXPECT_EQ(keys(c), keysWith(27));
    EXPECT_EQ(c.frameOf(3), "s97_7.png");
    EXPECT_EQ(c.frameOf(11), "s97digital7.png");
    const auto flashes = c.sim.eventsSince(c.start, "particle");
    ASSERT_EQ(flashes.size(), 1u);
    EXPECT_EQ(flashes[0].str("file"), "s97coinFlash.plist");
    // The flash is placed from the amount picture's own position, 12 to its right and at the same
    // height, so it follows the layout file.
    EXPECT_EQ(asNumber(flashes[0]["pos"][0]), amountAt.x + 12);
    EXPECT_EQ(asNumber(flashes[0]["pos"][1]), amountAt.y);
    // Faded in 0.3 s + 0.5 s after the key; the word a second later.
    c.at(1.85);
    // The key goes down at 1.0 s and the fade ends 0.3 + 0.5 s later, at 1.8 s, so the picture is
    // full at 1.85 s.
    EXPECT_EQ(c.node(3)->opacity(), 255);
    c.at(1.95);
    EXPECT_EQ(keys(c), keysWith(27));
    c.at(2.05);
    EXPECT_EQ(keys(c), keysWith(0));
    c.at(2.55);
    EXPECT_EQ(c.node(11)->opacity(), 255);
    EXPECT_EQ(c.node(11)->pos(), wordAt);

    EXPECT_NEAR(c.whenPlayed("s97machine.mp3"), 1.0, kTolerance);
    EXPECT_NEAR(c.whenPlayed("s97seven.mp3"), CheckoutSim::kSaid, kTolerance);
    EXPECT_EQ(c.frameOf(8), "s97_Gift1.png");
    EXPECT_EQ(c.frameOf(9), "s97_Gift2.png");
    // The word and its card go a second after it is said; the amount pulses from 1.5 s after.
    c.at(3.8);
    // The word is said at 2.5 s and is due to go at 3.5 s, so both nodes are unseen by 3.8 s.
    EXPECT_EQ(c.node(11)->opacity(), 0);
    EXPECT_EQ(c.node(12)->opacity(), 0);
    c.at(4.5);
    // The pulse starts at 2.5 + 1.5 = 4.0 s. It is at its 1.2 peak half a second later and back at
    // normal size by 5.0 s.
    EXPECT_NEAR(c.node(3)->scaleX(), 1.2f, 0.01f);
    c.at(5.0);
    EXPECT_NEAR(c.node(3)->scaleX(), 1.0f, 0.01f);
}

TEST(CheckoutAmount, TenPressesOneThenZeroASecondApartAndMovesTheWordFirst) {
    CheckoutSim c(10, 1);
    c.at(1.5);
    EXPECT_EQ(keys(c), keysWith(21));
    EXPECT_EQ(c.frameOf(3), "s97_1.png");  // the 1 shows while it is typed
    c.at(1.9);
    EXPECT_EQ(c.node(3)->opacity(), 255);
    // The 0 is due at 2.0 s, and two frames more let the press reach the nodes. The word must
    // already have moved by now, while its opacity is still 0, so that the move is not seen.
    c.at(2.0 + 2 * kFrame);
    EXPECT_EQ(keys(c), keysWith(30));
    EXPECT_EQ(c.frameOf(3), "s97_10.png");
    const auto word = c.node(11);
    EXPECT_EQ(word->pos(), engine::Point(708, 726));
    EXPECT_EQ(word->opacity(), 0);
    EXPECT_EQ(word->frame(), "s97digital10.png");
    EXPECT_EQ(c.node(12)->pos(), engine::Point(708, 736));
    c.at(3.05);
    EXPECT_EQ(keys(c), keysWith(0));
    // For 7 the word is full at 2.55 s; the second key puts that a second later.
    c.at(3.55);
    EXPECT_EQ(c.node(11)->opacity(), 255);

    // Only the 1 clicks.
    const auto effects = c.timedEffects();
    ASSERT_FALSE(effects.empty());
    EXPECT_EQ(effects[0].second, "s97machine.mp3");
    EXPECT_NEAR(effects[0].first, 1.0, kTolerance);
    EXPECT_NEAR(c.whenPlayed("s97ten.mp3"), CheckoutSim::kSaid + 1, kTolerance);
}

TEST(CheckoutAmount, TimelineOfEveryAmount) {
    const char* const kWords[] = {"s97one.mp3", "s97two.mp3",   "s97three.mp3", "s97four.mp3", "s97five.mp3",
                                  "s97six.mp3", "s97seven.mp3", "s97eight.mp3", "s97nine.mp3", "s97ten.mp3"};
    for (int amount = 1; amount <= 10; ++amount) {
        SCOPED_TRACE("amount " + std::to_string(amount));
        CheckoutSim c(amount, 2);
        // Only 10 has a second key, which delays all that follows the first click. Its sounds are
        // due at 1.0, 3.5, 6.5 and 8.0 s, against 1.0, 2.5, 5.5 and 7.0 s for the other amounts.
        const double late = amount == 10 ? 1.0 : 0.0;
        // Stopping 0.1 s after the drawer sound leaves room for the tolerance and keeps later
        // sounds out of the list.
        c.at(CheckoutSim::kDrawerOut + late + 0.1);
        using Timed = std::vector<std::pair<double, std::string>>;
        const Timed expected = {
            {1.0, "s97machine.mp3"},
            {CheckoutSim::kSaid + late, kWords[amount - 1]},
            {CheckoutSim::kWalletOpen + late, "s97bagopen.mp3"},
            {CheckoutSim::kDrawerOut + late, "s97drawer.wav"},
        };
        const Timed seen = c.timedEffects();
        // Equal sizes rule out extra sounds, such as a second click for 10, and keep the loop
        // below from reading past the end of the shorter list.
        ASSERT_EQ(seen.size(), expected.size()) << c.sim.traceText();
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(seen[i].second, expected[i].second);
            EXPECT_NEAR(seen[i].first, expected[i].first, kTolerance) << seen[i].second;
        }
    }
}

// The amount is brought into range; a kind the table does not know keeps the layout's bag.
TEST(CheckoutAmount, AnAmountOutOfRangeIsBroughtIntoRangeAndAnUnknownKindLogged) {
    struct Case {
        int amount;
        int kind;
        int slots;
        const char* word;
        const char* bag;
        std::size_t logLines;
    };
    // Amounts below 1 become 1 and those above 10 become 10. An amount out of range and an unknown
    // kind each add one log line, so {-5, 3} gives one and {11, 7} gives two. The last row takes
    // both values to the far ends of int.
    constexpr Case kCases[] = {
        {0, 0, 1, "s97one.mp3", "s97_FruitBag1.png", 2},
        {-5, 3, 1, "s97one.mp3", "s97_Fishtank1.png", 1},
        {11, 7, 10, "s97ten.mp3", "s97_FruitBag1.png", 2},
        {2147483647, -2147483647, 10, "s97ten.mp3", "s97_FruitBag1.png", 2},
    };
    for (const Case& k : kCases) {
        SCOPED_TRACE("amount " + std::to_string(k.amount) + ", kind " + std::to_string(k.kind));
        CheckoutSim c(k.amount, k.kind);
        const Strings logs = c.sim.logs(c.start);
        std::size_t about = 0;
        for (const std::string& line : logs) {
            // Only the layer's own lines count, so messages from other parts of the engine do not
            // change the total.
            about += line.starts_with("CheckoutPageLayer: ") ? 1 : 0;
        }
        EXPECT_EQ(about, k.logLines) << c.sim.traceText();
        EXPECT_EQ(c.frameOf(8), k.bag);
        // This is 8.2 s, late enough for amount 10 too, whose drawer comes out at 8.0 s.
        c.at(CheckoutSim::kDrawerOut + 1.2);
        int slots = 0;
        for (const NodeView& child : c.layer().children()) {
            // The slots carry tags from 41 up, one for each unit of the amount, so their number
            // shows the amount actually used.
            slots += child.tag() >= 41 && child.tag() <= 50 ? 1 : 0;
        }
        EXPECT_EQ(slots, k.slots);
        // whenPlayed returns -1 for a sound that did not play, so zero or more means the word was
        // said.
        EXPECT_GE(c.whenPlayed(k.word), 0);
        EXPECT_TRUE(c.faults().empty());
    }
}

}  // namespace
}  // namespace pantrio::test
