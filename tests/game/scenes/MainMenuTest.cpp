// The main menu: its layout, the ways out of it and the touches it answers.
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/engine/Engine.h"
#include "game/scenes/TQMainLayer.h"
#include "tests/game/GameTrace.h"

namespace pantrio::test {
namespace {

using Strings = std::vector<std::string>;

constexpr float kFrame = 1.0f / 60;

// A wrong layer is reported as a failure but does not stop the test. With no children at all the
// result is an empty view, which avoids calling `front` on an empty list.
NodeView menuLayer(Sim& sim) {
    const Dump dump = sim.dump();
    EXPECT_EQ(dump.layer(), "TQMainLayer");
    const auto children = dump.scene().children();
    return children.empty() ? NodeView(nullptr, nullptr) : children.front();
}

std::string lionFrame(Sim& sim) {
    for (const NodeView& child : menuLayer(sim).children()) {
        // The lion is recognised by z 4, which no other child of the menu has in the layout
        // checked below. Giving another picture that z would break this helper.
        if (child.z() == 4) {
            return child.frame().value_or("");
        }
    }
    return "";
}

// Run-length view of a per-frame record: the distinct values in order and how long each lasted.
struct Runs {
    Strings values;
    std::vector<int> lengths;
};

Runs runsOf(const Strings& perFrame) {
    Runs runs;
    for (const std::string& v : perFrame) {
        // A new run opens with length 0 and is then counted by the line after the block, so each
        // length is at least 1. The record a, a, b, a becomes the values a, b, a with lengths 2,
        // 1, 1.
        if (runs.values.empty() || runs.values.back() != v) {
            runs.values.push_back(v);
            runs.lengths.push_back(0);
        }
        ++runs.lengths.back();
    }
    return runs;
}

// Turns picture numbers into file names, so that {1, 2} stands for Unitpage_Lion1.png and
// Unitpage_Lion2.png.
Strings lion(std::initializer_list<int> numbers) {
    Strings out;
    for (int n : numbers) {
        out.push_back("Unitpage_Lion" + std::to_string(n) + ".png");
    }
    return out;
}

TEST(MainMenu, LaysOutItsPicturesInOrder) {
    Sim sim;
    sim.advance(0.1);
    const NodeView layer = menuLayer(sim);
    struct Expected {
        std::string type;
        int z;
        std::string picture;  // frame or file
        engine::Point pos;
        float scale;
    };
    // Listed in the order of the children, with z never falling. An empty picture means that the
    // name is not compared, as for the nodes that show no picture themselves.
    const std::vector<Expected> expected = {
        {"SpriteBatchNode", 0, "", {0, 0}, 1},
        {"Sprite", 1, "mainBj.png", {640, 384}, 1},
        {"Sprite", 3, "biscuitBigbutton.png", {690, 350}, 1},
        {"Sprite", 3, "starBt.png", {154, 487}, 1},
        {"Sprite", 3, "shipinBt.png", {1115, 255}, 1},
        {"Sprite", 4, "Unitpage_Lion1.png", {337, 247}, 0.9f},
        {"Menu", 11, "", {0, 0}, 1},
        {"TQMoreIconLayer", 100, "", {0, 0}, 1},  // the more-apps board (the test clock is after 2017)
    };
    const auto children = layer.children();
    ASSERT_EQ(children.size(), expected.size()) << layer.describe();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("child " + std::to_string(i) + ": " + children[i].describe());
        EXPECT_EQ(children[i].type(), expected[i].type);
        EXPECT_EQ(children[i].z(), expected[i].z);
        if (!expected[i].picture.empty()) {
            // A sprite cut from an atlas is known by its frame name and one loaded by itself by
            // its file, so the frame is tried first.
            EXPECT_EQ(children[i].frame().value_or(children[i].file().value_or("")), expected[i].picture);
        }
        EXPECT_EQ(children[i].pos(), expected[i].pos);
        EXPECT_FLOAT_EQ(children[i].scaleX(), expected[i].scale);
    }

    const auto title = children[1].children();
    ASSERT_EQ(title.size(), 1u);
    EXPECT_EQ(title[0].file(), "title.png");
    EXPECT_EQ(title[0].pos(), engine::Point(640, 620));
    EXPECT_EQ(title[0].z(), 1);

    // Index 6 is the menu's place in the table above. It sits at (0, 0), so the item's position is
    // also where the parents button is tapped in a later test.
    const NodeView& menu = children[6];
    EXPECT_EQ(menu.anchor(), engine::Point(0, 0));
    const auto items = menu.children();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].tag(), 1);
    EXPECT_EQ(items[0].pos(), engine::Point(1220, 700));
    EXPECT_FLOAT_EQ(items[0].scaleX(), 0.7f);
}

TEST(MainMenu, MoreAppsBoardOnlyAfterItsDate) {
    struct Case {
        std::int64_t clock;
        bool shown;
    };
    // The last two clocks are one second apart and pin the exact edge: 1508053636 still hides the
    // board and 1508053637 shows it.
    for (const Case c : {Case{1400000000, false}, Case{1508053636, false}, Case{1508053637, true}}) {
        SCOPED_TRACE("clock " + std::to_string(c.clock));
        sim::Options options = Sim::defaultOptions();
        // The clock has to be in the options before the Sim is made from them, since the menu is
        // built inside it.
        options.clock = c.clock;
        Sim sim(options);
        sim.advance(0.1);
        const auto board = menuLayer(sim).find([](const NodeView& n) { return n.z() == 100; });
        EXPECT_EQ(board.has_value(), c.shown);
    }
}

TEST(MainMenu, BigButtonThenQuizButtonOpensOnlyTheStoreEntrance) {
    Sim sim;
    sim.advance(0.5);
    const std::size_t mark = sim.mark();
    sim.tap(690, 350);
    // This tap falls within the 0.3 s in which the first button waits to leave. It must have no
    // effect: no second particle, click or scene change.
    sim.tap(154, 487);

    const auto particles = sim.eventsSince(mark, "particle");
    ASSERT_EQ(particles.size(), 1u);
    EXPECT_EQ(particles[0].str("file"), "unitBtnClick.plist");
    EXPECT_EQ(asNumber(particles[0]["pos"][0]), 460);
    EXPECT_EQ(asNumber(particles[0]["pos"][1]), 422);
    // The scene change is only due 0.3 s after the tap, so nothing may have happened yet.
    EXPECT_TRUE(sim.eventsSince(mark, "scene").empty());

    // Covers the delay, the 1 s fade and the entrance's first sound, but ends before the entrance
    // moves on by itself 4.5 s into its timeline. A longer wait would add a second scene change.
    sim.advance(3);
    const auto scenes = sim.eventsSince(mark, "scene");
    ASSERT_EQ(scenes.size(), 1u) << sim.traceText();
    const Event& change = scenes[0];
    EXPECT_EQ(change.str("op"), "replace");
    EXPECT_EQ(change.str("layer"), "TQStartLionLayer");
    EXPECT_EQ(change.str("transition"), "fade");
    EXPECT_EQ(asNumber(change["duration"]), 1);
    EXPECT_EQ(asNumber(change["color"][0]), 252);
    EXPECT_EQ(asNumber(change["color"][1]), 204);
    EXPECT_EQ(asNumber(change["color"][2]), 80);
    // The particle marks the moment of the tap, so the 0.3 s is measured between two events of the
    // trace.
    EXPECT_NEAR(change.t() - particles[0].t(), 0.3, kFrame + 1e-3);

    // The music stops, then the click plays; the page view ends when the menu is gone.
    const auto stop = sim.eventsSince(mark, "music", [](const Event& e) { return e.str("op") == "stop"; });
    const auto clicks = sim.eventsSince(mark, "effect");
    ASSERT_FALSE(stop.empty());
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0].str("file"), "pubclick.mp3");
    EXPECT_EQ(clicks[1].str("file"), "s90lion.mp3") << "the entrance's own sound";
    EXPECT_LE(stop[0].t(), clicks[0].t());
    // The entrance is made (and its page view begun) before the menu goes.
    EXPECT_EQ(analytics(sim, mark), (Strings{"main_ClickMainBtn/0", "TQStartLionLayer/1", "TQMainLayer/2"}));
    EXPECT_EQ(sim.dump().layer(), "TQStartLionLayer");
}

TEST(MainMenu, QuizButtonOpensTheQuizAfterAShortDelay) {
    Sim sim;
    sim.advance(0.5);
    const std::size_t mark = sim.mark();
    sim.tap(154, 487);
    // Read after the tap has been carried out, so the tolerance below is two frames instead of
    // one.
    const double tapped = sim.now();
    // Covers the 0.3 s delay and the 1 s fade, after which the menu is gone and its page view has
    // ended.
    sim.advance(2);
    const auto scenes = sim.eventsSince(mark, "scene");
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_EQ(scenes[0].str("layer"), "Fruits_TestLayer");
    EXPECT_EQ(asNumber(scenes[0]["duration"]), 1);
    EXPECT_NEAR(scenes[0].t() - tapped, 0.3, 2 * kFrame + 1e-3);
    EXPECT_EQ(analytics(sim, mark), (Strings{"unit_ClickTest/0", "Fruits_Test/1", "TQMainLayer/2"}));
    // The menu's own sound; the quiz says its first word a second after it is set up.
    ASSERT_FALSE(effects(sim, mark).empty());
    EXPECT_EQ(effects(sim, mark).front(), "pubclick.mp3");
}

TEST(MainMenu, LionPlaysOnceForTapsWithinTwoSeconds) {
    Sim sim;
    sim.advance(0.5);
    constexpr engine::Point kLion{337, 247};
    // Taps at these frames after the first; the ones before 2 s must change nothing.
    constexpr long kIgnoredTaps[] = {40, 100};
    constexpr long kRestartTap = 125;
    Strings seen;
    // Pressing and releasing each add one entry, as a plain frame does in the loop below. That
    // keeps a place in `seen` equal to a frame number.
    auto tapAt = [&] {
        sim.down(kLion.x, kLion.y);
        seen.push_back(lionFrame(sim));
        sim.up(kLion.x, kLion.y);
        seen.push_back(lionFrame(sim));
    };
    tapAt();
    while (seen.size() < 150) {
        // The number of the entry about to be added, which is one more than those already there.
        const long k = static_cast<long>(seen.size()) + 1;
        if (k == kIgnoredTaps[0] || k == kIgnoredTaps[1] || k == kRestartTap) {
            tapAt();
        } else {
            sim.frames(1);
            seen.push_back(lionFrame(sim));
        }
    }

    // Entries 1 to 124, all that came before the third extra tap. Had one of the ignored taps
    // restarted the animation, the sequence 1, 2, 3 would be broken somewhere in here.
    const Runs before = runsOf(Strings(seen.begin(), seen.begin() + kRestartTap - 1));
    EXPECT_EQ(before.values, lion({1, 2, 3, 1, 2, 3, 1, 2, 3, 1})) << "10 frames, once";
    // The first and last runs are left out: the first depends on how the tap falls on the frames,
    // and the last goes on while the lion rests on picture 1. The others last 0.15 * 60 = 9
    // frames.
    for (std::size_t i = 1; i + 1 < before.lengths.size(); ++i) {
        EXPECT_EQ(before.lengths[i], 9) << "frame " << i << " stays 0.15 s";
    }
    // Once 2 s have passed the lion takes a tap again.
    const Runs after = runsOf(Strings(seen.begin() + kRestartTap - 1, seen.end()));
    // Only 26 entries remain from the restart on, which at 9 a picture is enough for three
    // pictures and no more.
    EXPECT_EQ(after.values, lion({1, 2, 3}));
}

TEST(MainMenu, QuizRequestOpensTheQuizAtTheNextCheck) {
    Sim sim;
    sim.advance(0.3);
    const std::size_t mark = sim.mark();
    sim.host("to-star-game");
    const double asked = sim.now();
    sim.advance(1.1);
    const auto scenes = sim.eventsSince(mark, "scene");
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_EQ(scenes[0].str("layer"), "Fruits_TestLayer");
    EXPECT_EQ(scenes[0].str("transition"), "fade");
    EXPECT_EQ(asNumber(scenes[0]["duration"]), 1);
    // The menu looks for a request once a second, so the longest wait is one second and a frame.
    EXPECT_LE(scenes[0].t() - asked, 1.0 + kFrame);
    // The clock stands at 1.4 s and the fade that began with the check at 1.0 s is still running,
    // so the menu's closing page view is not yet in the list.
    EXPECT_EQ(analytics(sim, mark), (Strings{"unit_ClickTest/0", "Fruits_Test/1"}));
    EXPECT_EQ(effects(sim, mark), Strings{"pubclick.mp3"});
}

TEST(MainMenu, QuizRequestWhileLeavingIsLeftForTheNextScene) {
    Sim sim;
    sim.advance(0.8);  // the once-a-second check comes at 1.0 s, inside the big button's 0.3 s
    const std::size_t mark = sim.mark();
    sim.tap(690, 350);
    // The menu is already leaving when its check comes at 1.0 s, as it waits from 0.8 to 1.1 s.
    // The request must not start a second scene change.
    sim.host("to-star-game");
    sim.advance(2.5);
    EXPECT_EQ(sceneChanges(sim, mark), Strings{"replace TQStartLionLayer"});
    EXPECT_EQ(effects(sim, mark), (Strings{"pubclick.mp3", "s90lion.mp3"}));
    EXPECT_TRUE(TQMainLayer::isNeedTest) << "the department chooser acts on it";
}

TEST(MainMenu, QuizRequestBeforeTheMenuIsBuiltIsDropped) {
    Sim sim;
    sim.advance(0.3);
    sim.host("to-star-game");
    // The check at 1.0 s and a fade of 1 s bring the quiz fully on by 2.0 s; the clock now stands
    // at 2.8 s.
    sim.advance(2.5);
    ASSERT_EQ(sim.dump().layer(), "Fruits_TestLayer");

    const std::size_t mark = sim.mark();
    sim.host("to-star-game");  // nobody acts on it in the quiz
    sim.back();                // the quiz goes back: a new menu is built
    // Long enough for the new menu to make its once-a-second check. A request that had survived
    // would show up as a second change, to the quiz.
    sim.advance(3);
    EXPECT_EQ(sceneChanges(sim, mark), Strings{"replace TQMainLayer"});
    EXPECT_EQ(sim.dump().layer(), "TQMainLayer");
}

TEST(MainMenu, ButtonsThatKeepTheMenu) {
    struct Case {
        const char* name;
        std::function<void(Sim&)> press;
        Strings hostCalls;
        Strings effects;
    };
    // The host calls and sounds are compared as whole lists, in order. An empty list therefore
    // means that nothing may be sent or played, as with a tap on the bare background.
    const std::vector<Case> cases = {
        {"video", [](Sim& s) { s.tap(1115, 255); }, {"sendMSG_PlayVideo()"}, {}},
        {"parents",
         [](Sim& s) { s.tap(1220, 700); },
         {"sendMSG_UmengAnalytics(main_ClickParentsBtn,0)", "sendMSG_openUsercenter()"},
         {"pubclick.mp3", "pubclickBig.wav"}},
        {"back key", [](Sim& s) { s.back(); }, {"sendMSG_ColoseAPPDialog()"}, {}},
        {"background", [](Sim& s) { s.tap(1000, 600); }, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sim sim;
        sim.advance(0.5);
        const std::size_t mark = sim.mark();
        c.press(sim);
        // Longer than the 0.3 s the other buttons wait and longer than the one-second check, so a
        // delayed scene change would be seen.
        sim.advance(1.5);
        EXPECT_EQ(hostCalls(sim, mark), c.hostCalls);
        EXPECT_EQ(effects(sim, mark), c.effects);
        EXPECT_TRUE(sceneChanges(sim, mark).empty());
        EXPECT_EQ(sim.dump().layer(), "TQMainLayer");
    }
}

TEST(MainMenu, ExitDialogAnswers) {
    struct Case {
        const char* answer;
        bool ended;
    };
    for (const Case c : {Case{"close-app", true}, Case{"close-app-2", true}, Case{"cancel-close", false},
                         Case{"cancel-close-2", false}}) {
        SCOPED_TRACE(c.answer);
        Sim sim;
        sim.advance(0.5);
        // The back key only asks the host to show its dialog; the game ends or goes on according
        // to the answer sent next.
        sim.back();
        sim.host(c.answer);
        sim.advance(0.5);
        EXPECT_EQ(sim.simulator().ended(), c.ended);
    }

    // The first cancel answer also resumes a paused director.
    Sim sim;
    sim.advance(0.5);
    sim.engine().director().pause();
    sim.host("cancel-close");
    // Checked without moving time on, so the answer itself has to lift the pause.
    EXPECT_FALSE(sim.engine().director().isPaused());
}

}  // namespace
}  // namespace pantrio::test
