// The department chooser: its set-up, the strip's slide and limits, which touches choose a
// department, and the ways out (the six counters, the main menu, the host's quiz request).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/engine/Engine.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"
#include "game/app/toolkit/SelfCheck.h"
#include "game/app/toolkit/TQScrollView.h"
#include "game/scenes/NewChooseLayer.h"
#include "game/scenes/TQMainLayer.h"
#include "tests/game/GameTrace.h"

namespace pantrio::test {
namespace {

using Strings = std::vector<std::string>;

// One frame at 60 frames a second, used as the slack when the quiz test measures a delay.
constexpr double kFrame = 1.0 / 60;
// The pictures are 820 points wide: x = 100, then each next 100 after the previous one's end.
constexpr float kPictureX[] = {100, 1020, 1940, 2860, 3780, 4700};

// Looks only at the first child of the running scene and returns null when there is no scene, no
// child, or that child is another layer. The pointer is borrowed from the scene tree, so ask again
// after any scene change instead of keeping it.
NewChooseLayer* chooser(Sim& sim) {
    engine::Scene* scene = sim.engine().director().runningScene();
    if (scene == nullptr || scene->children().empty()) {
        return nullptr;
    }
    return dynamic_cast<NewChooseLayer*>(scene->children().front().get());
}

// Finds the strip by type among the layer's direct children, so its place in the child list does
// not matter here. Null when the chooser is not in front; tests that dereference the result
// directly rely on openChooser having succeeded.
TQScrollView* strip(Sim& sim) {
    NewChooseLayer* layer = chooser(sim);
    if (layer == nullptr) {
        return nullptr;
    }
    for (const auto& child : layer->children()) {
        if (auto* view = dynamic_cast<TQScrollView*>(child.get())) {
            return view;
        }
    }
    return nullptr;
}

// Without a strip this gives 1e9, far above any offset the strip can have (-4620 to 100), so a
// missing strip fails an equality or upper-bound check instead of crashing.
float offsetX(Sim& sim) {
    TQScrollView* view = strip(sim);
    return view != nullptr ? view->contentOffset().x : 1e9f;
}

// The chooser running on its own, its set-up made on the frame after the boot's main menu.
void openChooser(Sim& sim) {
    // The boot's main menu gets half a second first; the chooser then replaces it directly, with
    // no tap and no entrance scene.
    sim.advance(0.5);
    sim.engine().director().replaceScene(NewChooseLayer::scene());
    sim.frames(1);
    // A fatal assertion needs a function returning void, and it leaves only this helper: the
    // calling test still goes on after a failure.
    ASSERT_NE(chooser(sim), nullptr);
}

// The chooser at rest (its intro over) with picture `index` at x 200 to 1020 on screen.
void showPicture(Sim& sim, int index) {
    // The wait of 2.1 s outlasts the 2.0 s slide, which would otherwise go on moving the strip.
    // The offset is 200 minus the picture's x: for index 3 that is 200 - 2860 = -2660, which puts
    // the picture at 200 to 1020, so a tap at x = 600 lands inside it. Indexes 0 and 5 give 100
    // and -4500, beyond the resting range of 0 to -4340 but within the drag limits.
    openChooser(sim);
    sim.advance(2.1);
    strip(sim)->setContentOffset({200 - kPictureX[index], 0});
}

// Runs frames, asking the chooser's own rules after each one.
void advanceChecked(Sim& sim, double seconds) {
    // Rounding keeps a frame that truncation would drop if the product came out just under a whole
    // number; 0.3 s is 18 frames.
    for (long i = 0; i < std::lround(seconds * 60); ++i) {
        sim.frames(1);
        // Once another layer is in front there are no chooser rules to ask, so the frame passes
        // unchecked.
        if (NewChooseLayer* layer = chooser(sim)) {
            std::vector<std::string> faults;
            layer->selfCheck(faults);
            // Stops at the first bad frame and reports its time; only this helper returns, and the
            // caller's own checks still run.
            ASSERT_TRUE(faults.empty()) << faults.front() << " at " << sim.now();
        }
    }
}

TEST(Chooser, LaysOutTheLionTheStripAndTheBackButton) {
    Sim sim;
    openChooser(sim);
    const NodeView layer = sim.dump().scene().children().front();
    struct Expected {
        std::string type;
        int z;
        engine::Point pos;
    };
    // Compared by index, so the order of the children counts as well as their z. The scroll view's
    // position in this table is not compared; it has its own check after the loop.
    const std::vector<Expected> expected = {
        {"SpriteBatchNode", 0, {0, 0}},  // s91vornMain
        {"SpriteBatchNode", 0, {0, 0}},  // s91vornWord
        {"TQScrollView", 1, {100, 0}},   // at (0, 0); the dump shows where the container is below
        {"Sprite", 2, {240, 100}},      {"Menu", 5, {40, 718}},
    };
    const auto children = layer.children();
    // Fatal, because the loop and the lines below index into the children.
    ASSERT_EQ(children.size(), expected.size()) << layer.describe();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(children[i].describe());
        EXPECT_EQ(children[i].type(), expected[i].type);
        EXPECT_EQ(children[i].z(), expected[i].z);
        if (expected[i].type != "TQScrollView") {
            EXPECT_EQ(children[i].pos(), expected[i].pos);
        }
    }
    EXPECT_EQ(children[2].pos(), engine::Point(0, 0));
    EXPECT_EQ(children[2].size(), engine::Size(1280, 768));
    const auto items = children[4].children();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_TRUE(items[0].find([](const NodeView& n) { return n.file() == "pubback.png"; }));
    EXPECT_EQ(items[0].wpos(), engine::Point(40, 718));

    const auto content = children[2].children();
    ASSERT_EQ(content.size(), 1u);
    // The last picture ends at 4700 + 820 = 5520, and another margin of 100 makes 5620. Less the
    // screen's 1280 that leaves 4340, which is why the strip rests no further left than -4340.
    EXPECT_EQ(content[0].size(), engine::Size(5620, 768));
    // This local hides the helper strip(sim) for the rest of the test.
    const auto strip = content[0].children();
    ASSERT_EQ(strip.size(), 7u);
    EXPECT_EQ(strip[0].type(), "SpriteBatchNode");
    EXPECT_EQ(strip[0].z(), 0);
    const auto tiles = strip[0].children();
    ASSERT_EQ(tiles.size(), 5u);
    // Five tiles cover -430 to 5970. At the drag limits the screen shows the content from -100
    // (offset 100) or up to 5900 (offset -4620), so the background still fills it when the strip
    // is pulled past its ends.
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        EXPECT_EQ(tiles[i].pos(), engine::Point(-430 + 1280 * static_cast<float>(i), 0));
        EXPECT_EQ(tiles[i].anchor(), engine::Point(0, 0));
        EXPECT_EQ(tiles[i].size(), engine::Size(1280, 768));
    }
    // The tile batch is child 0, so picture i is child i + 1. File names count from 1 and tags
    // from 200; the counter test below finds the pictures by these tags.
    for (int i = 0; i < 6; ++i) {
        const NodeView& picture = strip[static_cast<std::size_t>(i) + 1];
        SCOPED_TRACE(picture.describe());
        EXPECT_EQ(picture.file(), "select/item" + std::to_string(i + 1) + ".png");
        EXPECT_EQ(picture.tag(), 200 + i);
        EXPECT_EQ(picture.z(), 1);
        EXPECT_EQ(picture.pos(), engine::Point(kPictureX[i], 50));
        EXPECT_EQ(picture.anchor(), engine::Point(0, 0));
    }
    const Strings pages = analytics(sim, 0);
    // Searched for rather than compared whole, since the trace from 0 also holds what the boot's
    // main menu sent.
    EXPECT_NE(std::find(pages.begin(), pages.end(), "NewChooseBuyLayer/1"), pages.end());
}

TEST(Chooser, TheStripSlidesInWhileTheLionPushesAndBothComeToRestAtTwoSeconds) {
    Sim sim;
    openChooser(sim);
    EXPECT_EQ(offsetX(sim), 100) << "the offset of 200 is pulled back at once";
    Strings lionFrames;
    std::vector<float> offsets;
    // Samples are taken before the frame runs, so index n is the state n/60 s after the chooser
    // opened: 60 is 1 s, 125 is just past the end of the slide.
    for (int frame = 0; frame < 150; ++frame) {
        const NodeView lion = sim.dump().scene().children().front().children()[3];
        lionFrames.push_back(lion.frame().value_or(""));
        offsets.push_back(offsetX(sim));
        sim.frames(1);
    }
    // Halfway through the slide from 100 to -100 the offset is 0. The strip moves 200/120, about
    // 1.7 points, a frame, so the tolerance of 4 allows a little over two frames.
    EXPECT_NEAR(offsets[60], 0, 4);
    EXPECT_FLOAT_EQ(offsets[125], -100);
    EXPECT_FLOAT_EQ(offsets[149], -100);
    // 0.25 s a frame, 1 to 4 over and over, until the stop at 2.0 s shows the first frame for good.
    EXPECT_EQ(lionFrames[1], "s91LionPush1.png");
    // At 0.25 s a picture, frame 20 (0.33 s) falls in the second, and frame 50 (0.83 s) in the
    // fourth. Frame 110 (1.83 s) is in the eighth quarter, which is the fourth picture of the
    // second round.
    EXPECT_EQ(lionFrames[20], "s91LionPush2.png");
    EXPECT_EQ(lionFrames[50], "s91LionPush4.png");
    EXPECT_EQ(lionFrames[110], "s91LionPush4.png");
    // Starts two frames after the stop at frame 120. An animation still running would show the
    // second picture from about frame 135, so the range is long enough to notice it.
    for (int frame = 122; frame < 150; ++frame) {
        EXPECT_EQ(lionFrames[static_cast<std::size_t>(frame)], "s91LionPush1.png") << "frame " << frame;
    }
}

TEST(Chooser, ATapOnTheFruitPictureOpensTheFruitCounterOnce) {
    Sim sim;
    showPicture(sim, 3);
    const std::size_t mark = sim.mark();
    sim.tap(600, 360);
    EXPECT_EQ(analytics(sim, mark), Strings{"BigGame_ClickFruits/0"});
    // The counter's set-up says its opening sentence between the two taps' clicks.
    EXPECT_EQ(effects(sim, mark),
              (Strings{"pubclickBig.wav", "pubclickBig.wav", "s95lion.mp3", "pubclickBig.wav"}));
    const auto stops = sim.eventsSince(mark, "effects-stop");
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_TRUE(sim.eventsSince(mark, "music", [](const Event& e) { return e.str("op") == "stop"; }).size() ==
                1);
    EXPECT_EQ(sceneChanges(sim, mark), Strings{"replace Vegetables_Fruit_Layer"});
    // Lets the 0.4 s fade finish before the counter's background is looked for.
    sim.advance(1);
    EXPECT_TRUE(sim.dump().scene().byFrame("s95Bg.png")) << "the fruit variant's background";
}

TEST(Chooser, EachDepartmentOpensItsCounterWithItsEventAndFade) {
    // One department: the index of its picture, the event its tap sends, the layer that opens, and
    // the fade's length in seconds. An empty counter or page means there is nothing to check for
    // it.
    struct Row {
        int index;
        std::string event;
        std::string layer;
        double fade;
        std::string counter;  // the background of the counter's variant
        std::string page;     // the page view the counter begins as it is made, if any
    };
    const std::vector<Row> rows = {
        {0, "BigGame_ClickSeafood", "TQSeaFoodLayer", 0.5, "", "TQSeaFoodLayer"},
        {1, "BigGame_ClickDesserts", "BuyDessertsLayer", 0.5, "", ""},
        {2, "BigGame_ClickVegetable", "Vegetables_Fruit_Layer", 0.4, "s92BG.png", ""},
        {3, "BigGame_ClickFruits", "Vegetables_Fruit_Layer", 0.4, "s95Bg.png", ""},
        {4, "BigGame_ClickCloth", "BuyClothesLayer", 0.5, "", "BuyClothesLayer"},
        {5, "BigGame_ClickToys", "BuyToysLayer", 0.5, "", "BuyToysLayer"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.event);
        Sim sim;
        showPicture(sim, row.index);
        const NodeView picture = *sim.dump().scene().byTag(200 + row.index);
        EXPECT_EQ(picture.file(), "select/item" + std::to_string(row.index + 1) + ".png");
        const std::size_t mark = sim.mark();
        sim.tap(600, 360);
        // The suffix tells the kinds of record apart: /0 is a click event, /1 the start of a page
        // view and /2 its end.
        Strings sent{row.event + "/0"};
        if (!row.page.empty()) {
            sent.push_back(row.page + "/1");
        }
        // Compared before time moves on: the end of the chooser's page view comes later, with the
        // fade, and is checked last.
        EXPECT_EQ(analytics(sim, mark), sent);
        const auto scenes = sim.eventsSince(mark, "scene");
        ASSERT_EQ(scenes.size(), 1u);
        EXPECT_EQ(scenes[0].str("layer"), row.layer);
        EXPECT_EQ(scenes[0].str("transition"), "fade");
        EXPECT_NEAR(asNumber(scenes[0]["duration"]), row.fade, 1e-6);
        EXPECT_EQ(asNumber(scenes[0]["color"][0]), 252);
        EXPECT_EQ(asNumber(scenes[0]["color"][1]), 204);
        EXPECT_EQ(asNumber(scenes[0]["color"][2]), 80);
        // A second outlasts the longest fade in the table, 0.5 s, so the counter is then the layer
        // in front.
        sim.advance(1);
        EXPECT_EQ(sim.dump().layer(), row.layer);
        if (!row.counter.empty()) {
            EXPECT_TRUE(sim.dump().scene().byFrame(row.counter));
        }
        EXPECT_EQ(analytics(sim, mark).back(), "NewChooseBuyLayer/2")
            << "the page view ends with the chooser";
    }
}

TEST(Chooser, ATouchThatMovedLessThanFiftyPointsChoosesEvenWhenItDraggedTheStrip) {
    // A drag by dx, positive meaning the finger goes left, whether it should choose, and how many
    // click sounds it should make.
    struct Case {
        float dx;
        bool chooses;
        int clicks;  // the strip's own tap only comes when it did not move
    };
    // The cases lie on both sides of 50 points in both directions, so neither a lost sign nor a
    // threshold that has drifted by 10 points would pass.
    for (const Case c : {Case{40, true, 2}, Case{-45, true, 2}, Case{60, false, 0}, Case{-60, false, 0}}) {
        SCOPED_TRACE("drag by " + std::to_string(c.dx));
        Sim sim;
        showPicture(sim, 1);
        const float before = offsetX(sim);
        const std::size_t mark = sim.mark();
        sim.drag(600, 360, 600 - c.dx, 360, 0.3);
        // Shows that the drag really scrolled, so the choice that follows is made by the layer's
        // own touch handling and not by the strip's tap. That is also why two clicks are expected
        // here, against three for a still tap.
        EXPECT_NE(offsetX(sim), before) << "the strip moved";
        EXPECT_EQ(analytics(sim, mark), c.chooses ? Strings{"BigGame_ClickDesserts/0"} : Strings{});
        EXPECT_EQ(static_cast<int>(effects(sim, mark).size()), c.clicks);
    }
}

TEST(Chooser, AVerticalSwipeOverAPictureChoosesIt) {
    Sim sim;
    showPicture(sim, 4);
    const std::size_t mark = sim.mark();
    // The finger travels 100 points, twice the limit for choosing, but all of it vertically: only
    // the sideways distance counts.
    sim.drag(600, 550, 600, 450, 0.3);
    EXPECT_EQ(analytics(sim, mark), (Strings{"BigGame_ClickCloth/0", "BuyClothesLayer/1"}));
    EXPECT_EQ(effects(sim, mark).size(), 3u) << "the strip took it as a tap too";
    EXPECT_EQ(sceneChanges(sim, mark), Strings{"replace BuyClothesLayer"});
}

TEST(Chooser, TheStripStopsAtItsLimitsAndSettlesWithinItsContent) {
    // The limit is the furthest the strip may go while the finger holds it; settled is where it
    // must rest after the release.
    struct Case {
        const char* name;
        float startOffset;
        float fromX, toX;
        float limit;
        float settled;
    };
    // Both drags ask for far more than is allowed: 1150 points from -100 would reach 1050 but
    // stops at 100, and from -4000 would reach -5150 but stops at -4620.
    const Case cases[] = {
        {"far right", -100, 100, 1250, 100, 0},
        {"far left", -4000, 1250, 100, -4620, -4340},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sim sim;
        openChooser(sim);
        sim.advance(2.1);
        strip(sim)->setContentOffset({c.startOffset, 0});
        sim.down(c.fromX, 400);
        float extreme = c.startOffset;
        const int steps = 20;
        // Moves the finger by hand, in steps of 57.5 points, so that the offset can be read after
        // each one; the end position alone would not show an overshoot on the way.
        for (int i = 1; i <= steps; ++i) {
            sim.move(c.fromX + (c.toX - c.fromX) * static_cast<float>(i) / steps, 400);
            // The sign of the limit tells the direction: the highest offset counts when pulling
            // right, the lowest when pulling left.
            extreme = c.limit > 0 ? std::max(extreme, offsetX(sim)) : std::min(extreme, offsetX(sim));
        }
        EXPECT_EQ(extreme, c.limit);
        // Marked before the finger lifts, so that anything the release sets off is counted.
        const std::size_t mark = sim.mark();
        sim.up(c.toX, 400);
        advanceChecked(sim, 3);
        EXPECT_EQ(offsetX(sim), c.settled);
        EXPECT_TRUE(analytics(sim, mark).empty()) << "a long drag chooses nothing";
        EXPECT_TRUE(sim.eventsSince(mark, "scene").empty());
    }
}

TEST(Chooser, AFlingToEitherEndIsBackWithinTheContentWithinAThirdOfASecond) {
    struct Case {
        const char* name;
        float startOffset;
        float fromX, toX;
    };
    // Each drag covers 700 points in 0.05 s, more than the 100 or 340 points left before the
    // resting range ends.
    const Case cases[] = {
        {"to the right", -100, 300, 1000},
        {"to the left", -4000, 1000, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sim sim;
        openChooser(sim);
        sim.advance(2.1);
        strip(sim)->setContentOffset({c.startOffset, 0});
        sim.drag(c.fromX, 400, c.toX, 400, 0.05);
        const float past = offsetX(sim);
        // Without this the range checks below could pass on a strip that had never left its
        // content.
        EXPECT_TRUE(past > 0 || past < -4340) << "the fling reached past an end: " << past;
        advanceChecked(sim, 0.3);
        EXPECT_GE(offsetX(sim), -4340);
        EXPECT_LE(offsetX(sim), 0);
        EXPECT_FALSE(strip(sim)->isFlinging());
    }
}

TEST(Chooser, ADragDuringTheIntroSlideEndsWithinTheContent) {
    struct Case {
        const char* name;
        // NaN serves as the mark for "no jump" because 0 and negative values are real offsets.
        float jumpTo;  // where the strip is put before the drag, or NaN to leave it where it slides
        float fromX, toX;
    };
    const Case cases[] = {
        {"past the far end", -4300, 1000, 400},
        {"past the near end", std::nanf(""), 300, 900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sim sim;
        openChooser(sim);
        // At 0.3 s the slide has brought the strip to about 70 and has 1.7 s still to run, so the
        // drag has to get along with a slide in progress.
        sim.advance(0.3);
        // NaN is unequal even to itself, so a plain comparison could not detect it.
        if (!std::isnan(c.jumpTo)) {
            strip(sim)->setContentOffset({c.jumpTo, 0});
        }
        sim.drag(c.fromX, 400, c.toX, 400, 0.5);
        advanceChecked(sim, 3);
        EXPECT_GE(offsetX(sim), -4340);
        EXPECT_LE(offsetX(sim), 0);
    }
}

TEST(Chooser, AFlingInTheMiddleStaysWhereItEnds) {
    Sim sim;
    openChooser(sim);
    sim.advance(2.1);
    strip(sim)->setContentOffset({-2000, 0});
    sim.drag(900, 400, 500, 400, 0.2);
    advanceChecked(sim, 3);
    // The 400-point drag alone takes the strip from -2000 to no further than -2400; being beyond
    // that shows that the fling carried it on and that nothing pulled it back.
    EXPECT_LT(offsetX(sim), -2400);
    EXPECT_GE(offsetX(sim), -4340);
}

TEST(Chooser, ATapBetweenTwoPicturesOnlyClicks) {
    Sim sim;
    openChooser(sim);
    sim.advance(2.1);
    const std::size_t mark = sim.mark();
    // The gap from 920 to 1020 in the strip, at 820 to 920 on screen with the strip at -100.
    sim.tap(870, 360);
    sim.advance(1);
    // Two clicks, one from the layer and one from the strip's tap. The third, heard when a
    // department is chosen, must be absent.
    EXPECT_EQ(effects(sim, mark), (Strings{"pubclickBig.wav", "pubclickBig.wav"}));
    EXPECT_TRUE(analytics(sim, mark).empty());
    EXPECT_TRUE(sim.eventsSince(mark, "scene").empty());
    EXPECT_EQ(sim.dump().layer(), "NewChooseLayer");
}

TEST(Chooser, ASecondTapWhileLeavingOpensNothingMore) {
    Sim sim;
    showPicture(sim, 0);
    const std::size_t mark = sim.mark();
    sim.tap(600, 360);
    sim.tap(1100, 360);  // desserts, beside the seafood
    sim.back();
    // Runs past the fade, so that a late second scene change would show and the chooser's page
    // view has ended.
    sim.advance(2);
    EXPECT_EQ(sceneChanges(sim, mark), Strings{"replace TQSeaFoodLayer"});
    EXPECT_EQ(analytics(sim, mark),
              (Strings{"BigGame_ClickSeafood/0", "TQSeaFoodLayer/1", "NewChooseBuyLayer/2"}));
}

TEST(Chooser, TouchesDuringTheIntroChooseToo) {
    Sim sim;
    openChooser(sim);
    sim.advance(0.5);
    const std::size_t mark = sim.mark();
    // During the slide the offset goes from 100 to -100, so the picture spans 200 to 1020 at first
    // and 0 to 820 at the end; x = 400 is inside it throughout.
    sim.tap(400, 360);  // the seafood picture, wherever the slide has brought it
    EXPECT_EQ(analytics(sim, mark), (Strings{"BigGame_ClickSeafood/0", "TQSeaFoodLayer/1"}));
}

TEST(Chooser, TheHostsQuizRequestOpensTheQuizInModeTwoWithinASecond) {
    Sim sim;
    openChooser(sim);
    sim.advance(0.3);
    const std::size_t mark = sim.mark();
    const double asked = sim.now();
    sim.host("to-star-game");
    // The request is noticed by a check made once a second, so 1.1 s is sure to include one,
    // whatever moment the request arrives.
    sim.advance(1.1);
    const auto scenes = sim.eventsSince(mark, "scene");
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_EQ(scenes[0].str("layer"), "Fruits_TestLayer");
    EXPECT_EQ(asNumber(scenes[0]["duration"]), 1);
    // One frame of slack, since events happen on whole frames.
    EXPECT_LE(scenes[0].t() - asked, 1.0 + kFrame);
    // The request is used up when the quiz opens; a flag left set would ask for the quiz again.
    EXPECT_FALSE(TQMainLayer::isNeedTest);
    // Mode 2: the quiz's way back leads to the chooser, not to the main menu.
    sim.advance(1.5);
    // A fresh mark, so that the change to the quiz itself is not counted with the way back.
    const std::size_t opened = sim.mark();
    sim.back();
    sim.advance(1.5);
    EXPECT_EQ(sceneChanges(sim, opened), Strings{"replace NewChooseLayer"});
}

TEST(Chooser, AQuizRequestWhileLeavingIsLeftForTheNextScene) {
    struct Case {
        const char* name;
        engine::Point tap;
        std::string next;
    };
    const Case cases[] = {
        {"into the seafood counter", {400, 360}, "TQSeaFoodLayer"},
        {"back to the main menu", {40, 718}, "TQMainLayer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sim sim;
        openChooser(sim);
        // The next check is due at 1.0 s, a tenth of a second after the tap and well inside the
        // 0.5 s fade; the 0.3 s below then runs past it.
        sim.advance(0.9);  // the once-a-second check comes inside the fade
        const std::size_t mark = sim.mark();
        sim.tap(c.tap.x, c.tap.y);
        sim.host("to-star-game");
        sim.advance(0.3);
        EXPECT_EQ(sceneChanges(sim, mark), Strings{"replace " + c.next});
        EXPECT_TRUE(TQMainLayer::isNeedTest);
        // The flag is static and outlives the Sim, so leaving it set would carry the request into
        // the next case or test.
        TQMainLayer::isNeedTest = false;
    }
}

TEST(Chooser, BackButtonAndBackKeyLeadToTheMainMenu) {
    for (const bool key : {false, true}) {
        SCOPED_TRACE(key ? "back key" : "back button");
        Sim sim;
        openChooser(sim);
        sim.advance(0.5);
        const std::size_t mark = sim.mark();
        if (key) {
            sim.back();
        } else {
            sim.tap(40, 718);
        }
        const auto scenes = sim.eventsSince(mark, "scene");
        ASSERT_EQ(scenes.size(), 1u);
        EXPECT_EQ(scenes[0].str("layer"), "TQMainLayer");
        EXPECT_EQ(asNumber(scenes[0]["duration"]), 0.5);
        // The layer's own handler sees the button's touch too: a tap on no department, only its click.
        // The menu swallows the touch, so the strip never hears of it.
        const auto stops = sim.eventsSince(mark, "effects-stop");
        ASSERT_EQ(stops.size(), 1u);
        EXPECT_EQ(effects(sim, mark),
                  key ? Strings{"pubclick.mp3"} : (Strings{"pubclickBig.wav", "pubclick.mp3"}));
        // The stop must not come after the last sound, or it would cut off the click of leaving.
        EXPECT_LE(stops[0].t(), sim.eventsSince(mark, "effect").back().t());
        EXPECT_EQ(analytics(sim, mark), Strings{"TQMainLayer/1"}) << "no event of its own";
        sim.advance(1);
        EXPECT_EQ(sim.dump().layer(), "TQMainLayer");
    }
}

TEST(Chooser, ItsPicturesGoWithItWhetherTheLionStillPushesOrNot) {
    // One moment is inside the 2.0 s intro, with the slide and the lion's animation running, the
    // other after it. A running action that kept the layer alive would show only in the first.
    for (const double leaveAt : {0.5, 2.5}) {
        SCOPED_TRACE("back at " + std::to_string(leaveAt) + " s");
        Sim sim;
        openChooser(sim);
        sim.advance(leaveAt);
        engine::Engine& engine = sim.engine();
        // Proves that the picture was cached under this name; otherwise finding nothing at the end
        // would prove nothing.
        ASSERT_NE(engine.textures().find("select/item1.png"), nullptr);
        sim.back();
        // The chooser goes only when the 0.5 s fade is over, so its textures are looked up after a
        // full second.
        sim.advance(1);
        ASSERT_EQ(sim.dump().layer(), "TQMainLayer");
        sim.dropKeptAtlases();
        for (const std::string name : {"select/bg.png", "select/item1.png", "select/item6.png",
                                       "s91vornMain.png", "s91vornWord.png"}) {
            EXPECT_EQ(engine.textures().find(name), nullptr) << name << " stays cached";
        }
    }
}

TEST(Chooser, TheWholeRoadFromTheMainMenuToACounterAndBack) {
    Sim sim;
    // Taken before the script starts, so the boot's own "run TQMainLayer" is part of the expected
    // list.
    const std::size_t mark = sim.mark();
    // The drag alone moves the strip from -100 to about -900, where x = 640 would still hit the
    // desserts (640 + 900 = 1540, within 1020 to 1840). The fling has to carry it to between -1300
    // and -2120 for the tap to meet the vegetables, so changing the drag's speed or the fling can
    // break this road.
    ASSERT_TRUE(sim.run(R"(
        wait 1.5
        tap 690 350                   # the main menu's big button
        wait 8                        # the entrance, then the chooser at rest
        drag 1100 400 300 400 0.4     # the strip towards the vegetables
        wait 2
        tap 640 360
        wait 1.5
        back                          # the counter's way back
        wait 1.5
        back                          # the chooser's
        wait 1.5
    )"));
    EXPECT_EQ(sceneChanges(sim, mark),
              (Strings{"run TQMainLayer", "replace TQStartLionLayer", "replace NewChooseLayer",
                       "replace Vegetables_Fruit_Layer", "replace NewChooseLayer", "replace TQMainLayer"}));
    EXPECT_EQ(sim.eventsSince(mark, "missing").size(), 0u);
}

TEST(Chooser, TheSimulatorsScreenMetricsSetTheStripsStartThreshold) {
    struct Case {
        float dotsPerInch;
        bool moves;
    };
    // The threshold of 7/160 inch is 7 points at 160 dpi and 21 at 480. Moves to 8, 16 and 24
    // points therefore pass it on the first step in one case and only on the last in the other.
    for (const Case c : {Case{160, true}, Case{480, false}}) {
        SCOPED_TRACE(c.dotsPerInch);
        sim::Options options = Sim::defaultOptions();
        options.dotsPerInch = c.dotsPerInch;
        Sim sim(options);
        openChooser(sim);
        sim.advance(2.1);
        // Three moves of 8 points: the first passes 7/160 inch at 160 dpi and the second scrolls; at
        // 480 dpi only all 24 points do, and that move only marks the gesture.
        sim.down(600, 400);
        sim.move(592, 400);
        sim.move(584, 400);
        sim.move(576, 400);
        // Read while the finger is still down, as a release could start a movement of its own;
        // -100 is where the intro leaves the strip.
        EXPECT_EQ(offsetX(sim) != -100, c.moves);
        sim.up(576, 400);
    }
}

}  // namespace
}  // namespace pantrio::test
