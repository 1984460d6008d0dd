// The store entrance intro: its pictures, the 30 balloons and their random draws, the lion's
// timeline, and the fade into the chooser that nothing the child does can change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/director/Director.h"
#include "engine/engine/Engine.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "game/scenes/TQStartLionLayer.h"
#include "tests/game/GameTrace.h"

namespace pantrio::test {
namespace {

using Strings = std::vector<std::string>;

// Timing checks allow two of these frames either way, since an event lands on a frame and not on
// its exact time.
constexpr double kFrame = 1.0 / 60;
constexpr float kBalloonX[] = {128, 384, 640, 896, 1152};

// One expected balloon; rise is the time in seconds from y -200 up to y 1000.
struct Balloon {
    std::string frame;
    float scale;
    float x;
    float rise;
};

// The balloons as the stated draws make them from a copy of the game's random source.
std::vector<Balloon> expectedBalloons(engine::Random random) {
    std::vector<Balloon> out;
    // Four draws a balloon, in the order picture, scale, column, rise. Each draw moves the source
    // on, so swapping two lines here would put this balloon and those after it out of step with
    // the game.
    for (int i = 0; i < TQStartLionLayer::kBalloons; ++i) {
        Balloon b;
        // A draw of 9 gives 9 % 7 + 1 = 3, so "s90Balloon0003.png".
        b.frame = "s90Balloon000" + std::to_string(random.next() % 7 + 1) + ".png";
        b.scale = 0.6f + 0.1f * static_cast<float>(random.next() % 3);
        b.x = kBalloonX[random.next() % 5];
        // From 2.0 to 2.5 s in steps of a tenth. The lower end is why no balloon can arrive before
        // 2.0 s.
        b.rise = 2.0f + 0.1f * static_cast<float>(random.next() % 6);
        out.push_back(b);
    }
    return out;
}

// The entrance run on its own. Returns the balloons it must have drawn; `entered` is the time its
// timeline starts (the frame it came on stage).
std::vector<Balloon> openEntrance(Sim& sim, double& entered) {
    sim.advance(0.5);
    // Copied before scene() builds the entrance, because the entrance draws from this same source;
    // a copy taken afterwards would already be past the balloons' draws.
    const engine::Random before = sim.engine().random();
    sim.engine().director().replaceScene(TQStartLionLayer::scene());
    sim.frames(1);
    entered = sim.now();
    return expectedBalloons(before);
}

// Asks for a new dump at each call, so the tests call it again after moving the clock instead of
// keeping an earlier view.
NodeView layerOf(Sim& sim) {
    return sim.dump().scene().children().front();
}

// Matches by the start of the frame name; a node without a frame counts as an empty name and drops
// out. The balloons come back in the order they were added, which lets the tests compare them by
// index.
std::vector<NodeView> balloonsOf(const NodeView& layer) {
    return layer.findAll(
        [](const NodeView& n) { return n.frame().value_or("").rfind("s90Balloon", 0) == 0; });
}

// The prefix fits both "s90LionPush1.png" and "s90LionPushB1.png", so the lion is found with and
// without his board. The callers read the result unchecked and so need the entrance still on
// stage.
std::optional<NodeView> lionOf(const NodeView& layer) {
    return layer.find([](const NodeView& n) { return n.frame().value_or("").rfind("s90LionPush", 0) == 0; });
}

TEST(Entrance, LaysOutTheStoreFrontTheLionAndThirtyBalloons) {
    Sim sim;
    double entered = 0;
    const std::vector<Balloon> expected = openEntrance(sim, entered);
    const NodeView layer = layerOf(sim);
    const auto children = layer.children();
    // The batch node, the picture and the lion come before the balloons. This has to be an ASSERT,
    // as the indexing below runs up to child 32.
    ASSERT_EQ(children.size(), 3u + 30u) << layer.describe();
    EXPECT_EQ(children[0].type(), "SpriteBatchNode");
    EXPECT_EQ(children[1].file(), "mainBj.png");
    EXPECT_EQ(children[1].pos(), engine::Point(640, 384));
    ASSERT_EQ(children[1].children().size(), 1u);
    EXPECT_EQ(children[1].children()[0].file(), "title.png");
    EXPECT_EQ(children[1].children()[0].pos(), engine::Point(640, 620));
    EXPECT_EQ(children[1].children()[0].z(), 1);
    EXPECT_EQ(children[2].frame(), "s90LionPush1.png");
    EXPECT_EQ(children[2].pos(), engine::Point(326, 246));
    for (const NodeView& child : children) {
        EXPECT_EQ(child.z(), 0) << child.describe();
    }
    // Set up in order: picture, scale, place, as the seeded source gives them.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const NodeView& balloon = children[3 + i];
        SCOPED_TRACE("balloon " + std::to_string(i) + ": " + balloon.describe());
        EXPECT_EQ(balloon.frame(), expected[i].frame);
        EXPECT_FLOAT_EQ(balloon.scaleX(), expected[i].scale);
        EXPECT_EQ(balloon.pos().x, expected[i].x);
        // Even balloon 0, which has no delay, is still at its start: the timeline is at zero in
        // this frame.
        EXPECT_NEAR(balloon.pos().y, -200, 1e-3);
    }
    // Counted from the start of the run, so pages seen before the entrance may be in the list too;
    // hence the search instead of an exact comparison.
    const Strings pages = analytics(sim, 0);
    EXPECT_NE(std::find(pages.begin(), pages.end(), "TQStartLionLayer/1"), pages.end());
    const auto music = sim.lastEvent("music");
    ASSERT_TRUE(music);
    EXPECT_EQ(music->str("file"), "pubmusic.mp3");
    EXPECT_TRUE(music->boolean("loop"));
}

TEST(Entrance, BalloonsStartATenthApartAndRiseToAThousandInTheirRiseTime) {
    Sim sim;
    double entered = 0;
    const std::vector<Balloon> expected = openEntrance(sim, entered);
    // Where balloon i is at time t of the timeline.
    auto heightAt = [&](std::size_t i, double t) {
        // Balloon 5 with a rise of 2.0 at t = 1.5 gives (1.5 - 0.5) / 2.0 = 0.5, a height of 400.
        // The clamp holds a balloon at -200 until its turn and at 1000 after its arrival.
        const double f = std::clamp((t - 0.1 * static_cast<double>(i)) / expected[i].rise, 0.0, 1.0);
        return -200 + 1200 * f;
    };
    // One frame of rise at the fastest is 10 points.
    constexpr double kTolerance = 10.5;
    for (const double t : {0.5, 1.5, 1.95}) {
        // Advances by what is still missing to t, so rounding to whole frames does not add up from
        // one step to the next.
        sim.advance(t - (sim.now() - entered));
        const auto balloons = balloonsOf(layerOf(sim));
        ASSERT_EQ(balloons.size(), 30u) << "none has arrived before 2.0 s";
        for (std::size_t i = 0; i < balloons.size(); ++i) {
            SCOPED_TRACE("t " + std::to_string(t) + ", balloon " + std::to_string(i));
            EXPECT_EQ(balloons[i].pos().x, expected[i].x);
            EXPECT_NEAR(balloons[i].pos().y, heightAt(i, sim.now() - entered), kTolerance);
        }
    }
    // The last one is still waiting just before 2.9 s, and on its way just after.
    sim.advance(2.85 - (sim.now() - entered));
    // Balloon 29 starts at 0.1 x 29 = 2.9 s. It stays the last in the list even when earlier
    // balloons have gone.
    EXPECT_NEAR(balloonsOf(layerOf(sim)).back().pos().y, -200, 1e-3);
    sim.advance(0.2);
    EXPECT_GT(balloonsOf(layerOf(sim)).back().pos().y, -200);
    // A balloon goes once it has arrived.
    const double t = sim.now() - entered;
    long arrived = 0;
    long onTheirWay = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const double end = 0.1 * static_cast<double>(i) + expected[i].rise;
        // A balloon whose end lies within two frames of t counts in neither sum, as it may or may
        // not be gone yet. That is why the number left is checked against two bounds and not one
        // value.
        arrived += end < t - 2 * kFrame ? 1 : 0;
        onTheirWay += end > t + 2 * kFrame ? 1 : 0;
    }
    const auto left = static_cast<long>(balloonsOf(layerOf(sim)).size());
    EXPECT_LE(left, 30 - arrived);
    EXPECT_GE(left, onTheirWay);
    // Balloon 0 ends at 2.5 s at the latest and t is about 3.05, so a zero here would mean the
    // bounds above had tested nothing.
    EXPECT_GT(arrived, 0);
}

TEST(Entrance, TheLionShowsHisBoardWalksToTheDoorAndTheChooserFadesIn) {
    Sim sim;
    double entered = 0;
    openEntrance(sim, entered);
    const std::size_t mark = sim.mark();
    // Goes to an absolute time of the timeline. It advances by a difference, so the calls must
    // come in rising order.
    auto at = [&](double t) { sim.advance(t - (sim.now() - entered)); };

    at(0.45);
    EXPECT_TRUE(effects(sim, mark).empty());
    EXPECT_EQ(lionOf(layerOf(sim))->frame(), "s90LionPush1.png") << "no animation before the board";
    at(0.55);
    ASSERT_EQ(effects(sim, mark), Strings{"s90lion.mp3"});
    EXPECT_NEAR(sim.eventsSince(mark, "effect")[0].t() - entered, 0.5, 2 * kFrame);
    {
        const NodeView lion = *lionOf(layerOf(sim));
        EXPECT_EQ(lion.frame(), "s90LionPushB1.png");
        const auto board = lion.children();
        ASSERT_EQ(board.size(), 1u);
        EXPECT_EQ(board[0].file(), "s90Sent.png");
        // The place is in the lion's own coordinates: centred on him, 50 points above his top
        // edge.
        EXPECT_EQ(board[0].pos(), engine::Point(lion.size().width / 2, lion.size().height + 50));
    }
    at(1.55);  // 0.2 s a frame: the sixth frame of sixteen
    EXPECT_EQ(lionOf(layerOf(sim))->frame(), "s90LionPushB6.png");
    at(3.45);
    EXPECT_EQ(lionOf(layerOf(sim))->children().size(), 1u);
    EXPECT_EQ(lionOf(layerOf(sim))->pos(), engine::Point(326, 246));
    // Sixteen board pictures of 0.2 s from 0.5 s would last until 3.7 s, but the walk takes over
    // at 3.5 s, when the sixteenth would be due.
    at(3.55);
    {
        const NodeView lion = *lionOf(layerOf(sim));
        EXPECT_TRUE(lion.children().empty()) << "the board is gone";
        EXPECT_EQ(lion.frame(), "s90LionPush1.png");
        EXPECT_GT(lion.pos().x, 326);
    }
    at(4.0);
    {
        const NodeView lion = *lionOf(layerOf(sim));
        // Half way through the walk from 3.5 to 4.5 s: 507.5 across and 311 up. One frame of
        // walking is about 6 points across, so 8 leaves room for one frame of difference.
        EXPECT_NEAR(lion.pos().x, (326 + 689) / 2.0, 8);
        EXPECT_NEAR(lion.pos().y, (246 + 376) / 2.0, 8);
        EXPECT_EQ(lion.frame(), "s90LionPush3.png");
    }
    at(4.45);
    EXPECT_TRUE(sim.eventsSince(mark, "scene").empty());
    at(4.55);
    EXPECT_EQ(lionOf(layerOf(sim))->pos(), engine::Point(689, 376));
    const auto scenes = sim.eventsSince(mark, "scene");
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_EQ(scenes[0].str("layer"), "NewChooseLayer");
    // The fade runs from 4.5 to 5.0 s, which is why the chooser is looked for at 5.1 s.
    EXPECT_EQ(asNumber(scenes[0]["duration"]), 0.5);
    EXPECT_EQ(asNumber(scenes[0]["color"][0]), 252);
    EXPECT_EQ(asNumber(scenes[0]["color"][1]), 204);
    EXPECT_EQ(asNumber(scenes[0]["color"][2]), 80);
    EXPECT_NEAR(scenes[0].t() - entered, 4.5, 2 * kFrame);
    EXPECT_EQ(effects(sim, mark), (Strings{"s90lion.mp3", "s90dooropen.mp3"}));
    const auto door = sim.eventsSince(mark, "effect").back();
    const auto stops = sim.eventsSince(mark, "effects-stop");
    ASSERT_EQ(stops.size(), 1u);
    // The door sound may share its time with the stop of the effects but may not come after it.
    EXPECT_LE(door.t(), stops[0].t());
    EXPECT_EQ(sim.eventsSince(mark, "music", [](const Event& e) { return e.str("op") == "stop"; }).size(),
              1u);
    at(5.1);
    EXPECT_EQ(sim.dump().layer(), "NewChooseLayer");
    const Strings pages = analytics(sim, mark);
    EXPECT_NE(std::find(pages.begin(), pages.end(), "TQStartLionLayer/2"), pages.end());
}

TEST(Entrance, TapsAndTheBackKeyChangeNothing) {
    // The same intro twice, once left alone and once with a child tapping and pressing back: the
    // scenes, sounds and page views come at the same times.
    auto run = [](bool child) {
        Sim sim;
        double entered = 0;
        openEntrance(sim, entered);
        const std::size_t mark = sim.mark();
        // Up to the end of the fade into the chooser, which takes touches again.
        for (int i = 1; i <= 10; ++i) {
            if (child) {
                // The taps run from x 356 to 626 at the height where the lion stands.
                sim.tap(326 + 30.0f * static_cast<float>(i), 246);
                sim.back();
                sim.drag(100, 100, 900, 600, 0.2);
            }
            // Subtracts whatever time the taps and the drag took, so both runs reach the same
            // moment at the end of each step.
            sim.advance(0.5 * i - (sim.now() - entered));
        }
        Strings out;
        for (const Event& e : sim.eventsSince(mark)) {
            if (e.str("ev") == "scene" || e.str("ev") == "effect" || e.str("ev") == "host") {
                // Times are rounded to whole frames from the entrance's start, so the change at
                // 4.5 s reads 4.5 x 60 = 270. A scene event has no file and adds nothing for it.
                out.push_back(std::to_string(std::lround((e.t() - entered) * 60)) + " " + e.str("ev") + " " +
                              e.str("layer") + e.str("file"));
            }
        }
        return out;
    };
    const Strings alone = run(false);
    EXPECT_EQ(run(true), alone);
    // Two empty lists would also be equal, so the quiet run must have recorded something.
    ASSERT_FALSE(alone.empty());
    EXPECT_NE(std::find(alone.begin(), alone.end(), "270 scene NewChooseLayer"), alone.end())
        << ::testing::PrintToString(alone);
}

TEST(Entrance, ItsAtlasGoesWithItThoughTheLionWasStillAnimating) {
    Sim sim;
    double entered = 0;
    openEntrance(sim, entered);
    engine::Engine& engine = sim.engine();
    // Shows that the atlas is loaded now; without this the null check at the end could pass for an
    // atlas that was never there.
    ASSERT_NE(engine.textures().find("s90lion.png"), nullptr);
    // Into the chooser, which holds nothing of the entrance's; the entrance goes at the fade's middle.
    sim.advance(5.5);
    ASSERT_EQ(sim.dump().layer(), "NewChooseLayer");
    EXPECT_EQ(engine.frames().frameByName("s90LionPushB1.png"), nullptr);
    // Once the kept atlases are dropped, the texture can be found only if something else still
    // holds it.
    sim.dropKeptAtlases();
    EXPECT_EQ(engine.textures().find("s90lion.png"), nullptr) << "the lion's endless animation kept it";
}

TEST(Entrance, TheMainMenusBigButtonLeadsThroughTheEntranceToTheChooser) {
    Sim sim;
    sim.advance(0.5);
    const std::size_t mark = sim.mark();
    sim.tap(690, 350);
    // Long enough for the 4.5 s intro and the fade after it. The comparison below is exact, so a
    // third scene change would fail as well.
    sim.advance(7);
    EXPECT_EQ(sceneChanges(sim, mark), (Strings{"replace TQStartLionLayer", "replace NewChooseLayer"}));
    EXPECT_EQ(sim.dump().layer(), "NewChooseLayer");
}

}  // namespace
}  // namespace pantrio::test
