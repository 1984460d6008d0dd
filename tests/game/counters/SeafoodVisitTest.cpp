// The seafood counter as a child meets it: its scene picture by picture, and the typical visit from
// the main menu to the checkout.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/resources/SpriteFrameCache.h"
#include "tests/game/GameTrace.h"
#include "tests/game/counters/PackWithFile.h"
#include "tests/game/counters/SeafoodFixture.h"

namespace pantrio::test {
namespace {

using Strings = std::vector<std::string>;

TEST(SeafoodVisit, LaysOutItsPicturesTheTankAndTheNet) {
    Tank t;
    struct Picture {
        const char* name;  // frame or file
        int z;
        engine::Point pos;
        float scaleX;
    };
    // Each row is looked up among the layer's direct children by its frame or file name. The
    // lion's row has only the beginning of a name, because the exact picture of his waiting
    // animation is not fixed.
    const Picture pictures[] = {
        {"s94bg.jpg", 0, {640, 384}, 1.25f},         {"s94bigpot.png", 0, {598, 507}, 1.25f},
        {"s94putty.png", 2, {594, 507}, 1.25f},      {"s92WeighA_0001.png", 3, {756, 92}, 1},
        {"s94pot0001.png", 3, {758, 267}, 1},        {"s92WeighNO_0.png", 999, {744, 74}, 1},
        {"s92LionWait_.png", 1001, {180, 98}, 0.8f},
    };
    const NodeView layer = t.layerNode();
    std::vector<std::string> order;
    for (const Picture& p : pictures) {
        SCOPED_TRACE(p.name);
        const auto found = layer.children();
        const auto it = std::find_if(found.begin(), found.end(), [&](const NodeView& n) {
            // A child without a frame is compared by its file, and one with neither by an empty
            // name. The second half applies only to the lion's row, since rfind at position 0
            // tests for a prefix; it finds him by z 1001 and passes over a child tagged 999.
            return n.frame().value_or(n.file().value_or("")) == p.name ||
                   (std::string(p.name).rfind("s92LionWait", 0) == 0 && n.z() == 1001 && n.tag() != 999);
        });
        ASSERT_NE(it, found.end()) << layer.describe();
        EXPECT_EQ(it->z(), p.z);
        EXPECT_EQ(it->pos(), p.pos);
        EXPECT_FLOAT_EQ(it->scaleX(), p.scaleX);
    }
    // The glass stands on the scale: drawn after it; its front covers its animals.
    const auto children = layer.children();
    const auto scale = std::find_if(children.begin(), children.end(),
                                    [](const NodeView& n) { return n.frame() == "s92WeighA_0001.png"; });
    const auto glass = std::find_if(children.begin(), children.end(),
                                    [](const NodeView& n) { return n.frame() == "s94pot0001.png"; });
    // Both have z 3, so only their order among the children decides which covers the other. The
    // two iterators can be compared because they point into the same local list.
    EXPECT_LT(scale, glass);
    const auto front = glass->byFrame("s94pot0002.png");
    ASSERT_TRUE(front);
    EXPECT_EQ(front->z(), 5);
    // The front sits at the centre of the glass, in the glass's own coordinates, so it moves along
    // when the glass sinks under a heavier weight.
    EXPECT_EQ(front->pos(), engine::Point(glass->size().width / 2, glass->size().height / 2));

    // The tank's animals, from the animal list in its order, swimming in the tank at z 1.
    const auto animals = t.tankAnimals();
    EXPECT_EQ(t.tagsOf(animals), (std::vector<int>{101, 102, 103, 104, 105, 106, 107, 108, 109}));
    for (const NodeView& a : animals) {
        EXPECT_EQ(a.z(), 1);
        EXPECT_FLOAT_EQ(a.scaleX(), 0.8f);
    }
    EXPECT_EQ(animals[0].pos(), engine::Point(150, 130));
    EXPECT_EQ(animals[0].frame(), "s94crab_swim1.png");
    // The first two animals differ in this, which shows that the direction is taken from each
    // animal and is not one setting for the whole tank.
    EXPECT_TRUE(animals[0].flipX());
    EXPECT_FALSE(animals[1].flipX());

    const NodeView net = t.net();
    EXPECT_EQ(net.pos(), kNetHome);
    EXPECT_EQ(net.z(), 1);
    EXPECT_FLOAT_EQ(net.scaleX(), 0.7f);
    EXPECT_EQ(t.state(), EAtHome);
    const auto body = net.byFrame("s94net0003.png");
    const auto mouth = net.byFrame("s94net0002.png");
    ASSERT_TRUE(body && mouth);
    EXPECT_EQ(body->z(), 2);
    EXPECT_EQ(body->anchor(), engine::Point(0, 0));
    EXPECT_EQ(mouth->z(), 0);
    EXPECT_EQ(mouth->pos(), kMouth);
    // The body starts at the net's lower left corner and gives the net its size, so the mouth's
    // offset, which aiming relies on, is measured from the body's corner too.
    EXPECT_EQ(net.size(), body->size());
    // Checked last, so that it covers every picture and sound asked for while the scene was built.
    // The trace is printed to show which one was absent.
    EXPECT_TRUE(t.sim.events("missing").empty()) << t.sim.traceText();
}

TEST(SeafoodVisit, TheTypicalVisitFromTheMainMenuToTheCheckout) {
    Tank t{Tank::AtMainMenu{}};
    Sim& sim = t.sim;
    sim.tap(690, 350);  // the main menu's big button
    ASSERT_TRUE(sim.advanceUntil([&] { return sim.dump().layer() == "NewChooseLayer"; }, 10));
    sim.advance(2.1);
    const std::size_t chooser = sim.mark();
    sim.tap(400, 360);  // the seafood department
    // Read straight after the tap: exactly one scene change may have been asked for, although the
    // new layer is not there until later.
    const auto fade = sim.eventsSince(chooser, "scene");
    ASSERT_EQ(fade.size(), 1u);
    EXPECT_EQ(fade[0].str("layer"), "TQSeaFoodLayer");
    EXPECT_EQ(fade[0].str("transition"), "fade");
    // The scene change is announced before the counter's layer can be found, so the test waits for
    // the layer itself and touches nothing before that.
    ASSERT_TRUE(sim.advanceUntil([&] { return t.layer<TQSeaFoodLayer>() != nullptr; }, 2));
    // This Tank began at the main menu, so the moment the counter opened has to be set by hand;
    // the times below count from here.
    t.opened = sim.now();

    // The opening sentence; the net pulses 4 s after it, not before.
    const std::size_t counter = sim.mark();
    t.advance(0.1);
    EXPECT_EQ(effects(sim, counter).front(), "s94lion.mp3");
    EXPECT_EQ(t.childByTag(GameBaseLayer::kWordTag)->frame(), "s94Sent.png");
    // With the 0.1 s above this is 3.9 s after the opening, where the net must still have its
    // plain scale. The next 0.4 s lead to 4.3 s, past the start of the pulse.
    t.advance(3.8);
    EXPECT_FLOAT_EQ(t.net().scaleX(), 0.7f);
    t.advance(0.4);
    EXPECT_GT(t.net().scaleX(), 0.7f);

    // The net, then the water over a crab: caught, shown and named, poured into the glass.
    const std::size_t play = sim.mark();
    t.tap(kOnTheNet);
    t.advance(0.5);
    ASSERT_EQ(t.catchKind(101), 101);
    // Stops at the first frame with the card. Settling first would be too late, since the card is
    // gone again when the net comes to rest.
    ASSERT_TRUE(sim.advanceUntil([&] { return t.net().byFrame("s90001.png").has_value(); }, 3));
    const auto card = t.net().byFrame("s90001.png");
    EXPECT_FLOAT_EQ(card->rot(), -25);
    EXPECT_EQ(card->children().front().frame(), "s94crab.png");
    EXPECT_TRUE(t.settle());
    const Strings played = effects(sim, play);
    // The sounds are counted from the tap on the net to the end of the pour. Exactly one of each
    // means that no step of the catch ran twice and that the pay button popped out a single time.
    for (const char* sound : {"s94netmove.wav", "s94netdown.wav", "pubcrab.mp3", "s94fishdown.mp3",
                              "pubweightchange.wav", "pubpopout.wav"}) {
        EXPECT_EQ(std::count(played.begin(), played.end(), sound), 1) << sound;
    }
    EXPECT_EQ(t.shownWeight(), 2);
    EXPECT_EQ(t.tagsOf(t.glassAnimals()), std::vector<int>{201});
    ASSERT_TRUE(t.payButtonShown());
    EXPECT_EQ(t.childByTag(GameBaseLayer::kPayButtonTag)->pos(), kPayButton);

    // The pay button: through white into the checkout, with 2 to pay from counter kind 3.
    t.advance(1);
    const std::size_t pay = sim.mark();
    sim.tap(kPayButton.x, kPayButton.y);
    const auto toCheckout = sim.eventsSince(pay, "scene");
    ASSERT_EQ(toCheckout.size(), 1u);
    EXPECT_EQ(toCheckout[0].str("layer"), "CheckoutPageLayer");
    EXPECT_EQ(toCheckout[0].str("transition"), "fade");
    // Only the first channel of the fade's colour is looked at; 255 tells a white fade from a
    // black one.
    EXPECT_EQ(toCheckout[0]["color"][0].GetInt(), 255);
    EXPECT_EQ(checkoutBill(sim, pay), expectedBill(2, 3));
    const Strings atCheckout = effects(sim, pay);
    // The amount is spoken once at the checkout, and the sound for two agrees with the single crab
    // of weight 2.
    EXPECT_EQ(std::count(atCheckout.begin(), atCheckout.end(), "s97two.mp3"), 1);
    EXPECT_TRUE(sim.events("missing").empty()) << sim.traceText();
}

TEST(SeafoodVisit, EntersWithItsMusicAndLeavesWithItsPageViewAndFrames) {
    Tank t;
    // Read from the very beginning, because the page view starts while the Tank is being built.
    // The ending /1 marks the entry, and /2, checked further down, the exit.
    const Strings began = analytics(t.sim, 0);
    EXPECT_EQ(std::count(began.begin(), began.end(), "TQSeaFoodLayer/1"), 1);
    const auto music = t.sim.lastEvent("music");
    ASSERT_TRUE(music);
    EXPECT_EQ(music->str("file"), "s94bgmuisc.mp3");
    EXPECT_TRUE(music->boolean("loop"));
    t.readyNet();
    ASSERT_EQ(t.catchKind(101), 101);  // mid-catch, with a copy on the net
    const std::size_t mark = t.sim.mark();
    t.sim.back();
    t.sim.advance(1.5);
    // The list must hold this one entry only, so leaving in the middle of a catch may not cause a
    // second scene change.
    EXPECT_EQ(sceneChanges(t.sim, mark), Strings{"replace NewChooseLayer"});
    const Strings ended = analytics(t.sim, mark);
    EXPECT_EQ(std::count(ended.begin(), ended.end(), "TQSeaFoodLayer/2"), 1);
    // The first music event after going back has to be the stop, so the counter's tune cannot run
    // on into the next scene.
    EXPECT_EQ(t.sim.eventsSince(mark, "music").front().str("op"), "stop");
    for (const char* frame : {"s94bigpot.png", "s94net0003.png", "s94crab.png"}) {
        // The three frames stand for the tank, the net and the word cards. One still found here
        // would keep its picture in memory after the counter is left.
        EXPECT_EQ(engine::frames().frameByName(frame), nullptr) << frame << " stays in the frame cache";
    }
}

// The animal list is the counter's own file: missing, the tank is empty but the counter plays and
// can be left; an animal of a kind the counter does not know (or of none) swims nowhere, weighs
// nothing and has no word.
TEST(SeafoodVisit, AMissingOrOddAnimalListGivesAVisitThatPlaysAndCanBeLeft) {
    // The first entry has tag 110, just past the known kinds 101 to 109, and is otherwise
    // complete. The second has a position only, so its missing tag, picture and scale are tested
    // as well.
    const std::string odd =
        R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><array>)"
        "<dict><key>tag</key><string>110</string><key>x</key><string>372</string>"
        "<key>y</key><string>150</string><key>small_y </key><string>60</string>"
        "<key>cout</key><string>2</string><key>image-n</key><string>s94clam_swim1.png</string>"
        "<key>animation</key><string>s94clam_swim</string><key>scale</key><string>0.8</string>"
        "<key>flip</key><false/></dict>"
        "<dict><key>x</key><string>100</string><key>y</key><string>150</string></dict>"
        "</array></plist>";
    // An empty optional stands for a pack without the list, a filled one for a pack with this text
    // in its place. The same visit is played on both.
    for (const std::optional<std::string>& text :
         {std::optional<std::string>(), std::optional<std::string>(odd)}) {
        SCOPED_TRACE(text ? "an odd list" : "no list");
        const PackWithFile pack("s94animalsList.plist", text);
        // The pack is declared before the Tank, so it is destroyed after it and stays available
        // for the whole visit.
        Tank t(pack.options());
        if (!text) {
            const Strings logs = t.sim.logs();
            EXPECT_TRUE(std::any_of(logs.begin(), logs.end(), [](const std::string& l) {
                return l.find("s94animalsList.plist") != std::string::npos;
            }));
        }
        t.readyNet();
        const std::size_t mark = t.sim.mark();
        // The list's x 372 lies at 598 on the screen and its x 100 at 258: the 272 points between
        // them become 340, 1.25 times as many, while y 150 becomes 507 for both.
        t.tap(Tank::aimFor({598, 507}));  // where the stranger stands, if there is one
        ASSERT_TRUE(t.settle());
        EXPECT_EQ(t.shownWeight(), 0);
        EXPECT_FALSE(t.payButtonShown());
        const Strings played = effects(t.sim, mark);
        // With the odd list the stranger is caught and dropped into the glass, which makes this
        // sound although the weight stays 0. Without a list the same tap is a miss and makes none.
        EXPECT_EQ(std::count(played.begin(), played.end(), "s94fishdown.mp3"), text ? 1 : 0);
        t.tap(Tank::aimFor({258, 507}));  // where the one without a kind stands
        ASSERT_TRUE(t.settle());
        EXPECT_EQ(t.shownWeight(), 0);
        const Strings all = effects(t.sim, mark);
        for (const char* word : {"pubcrab.mp3", "pubfish.mp3", "publobster.mp3", "pubclam.mp3"}) {
            EXPECT_EQ(std::count(all.begin(), all.end(), word), 0) << word;
        }
        // Counted from the same mark as before, so both launches are included: two drops with the
        // odd list, none without a list.
        EXPECT_EQ(std::count(all.begin(), all.end(), "s94fishdown.mp3"), text ? 2 : 0);
        t.sim.back();
        t.sim.advance(1.5);
        EXPECT_EQ(t.sim.dump().layer(), "NewChooseLayer");
    }
}

}  // namespace
}  // namespace pantrio::test
