// The level loader: modes 1 and 2 fade into the vegetable or fruit counter a moment after set-up;
// any other mode leaves the empty scene on screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/engine/Engine.h"
#include "game/app/SceneTable.h"
#include "game/scenes/TQLoadLevelLayer.h"
#include "tests/game/GameTrace.h"

namespace pantrio::test {
namespace {

using Strings = std::vector<std::string>;

constexpr double kFrame = 1.0 / 60;

TEST(Loader, ModesOneAndTwoFadeIntoTheirCounterAndOthersStay) {
    struct Case {
        int mode;
        std::string counter;  // the stand-in's name of the variant; empty: the loader stays
    };
    // Besides the two real modes, the cases take the values just outside them, a negative one and
    // a large one. All of these must leave the loader where it is.
    const Case cases[] = {
        {1, "stand-in: vegetable counter"},
        {2, "stand-in: fruit counter"},
        {0, ""},
        {3, ""},
        {-1, ""},
        {102, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        Sim sim;
        sim.advance(0.5);
        sim.engine().director().replaceScene(TQLoadLevelLayer::scene(c.mode));
        sim.frames(1);
        const double entered = sim.now();
        // Set after the loader has come on, so its own scene change is not among the events
        // counted below.
        const std::size_t mark = sim.mark();
        // The tap and the back key come right after entry and must neither add a scene change nor
        // prevent the one that is due.
        sim.tap(640, 384);
        sim.back();
        sim.advance(3);
        const auto scenes = sim.eventsSince(mark, "scene");
        if (c.counter.empty()) {
            EXPECT_TRUE(scenes.empty());
            EXPECT_TRUE(sim.eventsSince(mark, "effects-stop").empty());
            const Dump dump = sim.dump();
            EXPECT_EQ(dump.layer(), "TQLoadLevelLayer");
            // The scene's first child is the loader's layer, and it has no children of its own.
            EXPECT_TRUE(dump.scene().children().front().children().empty()) << "nothing on screen";
            EXPECT_TRUE(analytics(sim, mark).empty());
            continue;
        }
        ASSERT_EQ(scenes.size(), 1u);
        EXPECT_EQ(scenes[0].str("layer"), "Vegetables_Fruit_Layer");
        EXPECT_NEAR(asNumber(scenes[0]["duration"]), 0.4, 1e-6);
        EXPECT_EQ(asNumber(scenes[0]["color"][0]), 252);
        EXPECT_EQ(asNumber(scenes[0]["color"][1]), 204);
        EXPECT_EQ(asNumber(scenes[0]["color"][2]), 80);
        // The 0.01 s delay is shorter than a frame, so the change comes on one of the next frames.
        // The limit works out at about 0.043 s.
        EXPECT_LE(scenes[0].t() - entered, 0.01 + 2 * kFrame);
        EXPECT_EQ(sim.eventsSince(mark, "effects-stop").size(), 1u);
        EXPECT_EQ(sim.eventsSince(mark, "music", [](const Event& e) { return e.str("op") == "stop"; }).size(),
                  1u);
        // Both counters share one layer class, so the layer name cannot tell them apart; the user
        // text can.
        EXPECT_EQ(sim.dump().scene().children().front().user(), c.counter);
    }
}

TEST(Loader, TheSceneTablesRowsLeadThroughTheRealScenes) {
    struct Row {
        const char* name;
        std::vector<int> args;
        Strings changes;
    };
    // The arguments go to the table's maker function. The loader with 7 shows that an unknown mode
    // passed this way also stays, leaving a single change.
    const std::vector<Row> rows = {
        {"loader", {1}, {"replace TQLoadLevelLayer", "replace Vegetables_Fruit_Layer"}},
        {"loader", {7}, {"replace TQLoadLevelLayer"}},
        {"store-entrance", {}, {"replace TQStartLionLayer", "replace NewChooseLayer"}},
        {"chooser", {}, {"replace NewChooseLayer"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Sim sim;
        sim.advance(0.5);
        const SceneEntry* entry = findScene(row.name);
        ASSERT_NE(entry, nullptr);
        // Unlike in the test above, the mark comes before the replace, so the row's own scene is
        // the first entry in its list of changes.
        const std::size_t mark = sim.mark();
        sim.engine().director().replaceScene(entry->make(row.args));
        // Long enough for the slowest row, the entrance, which needs 4.5 s and a fade of 0.5 s.
        sim.advance(6);
        EXPECT_EQ(sceneChanges(sim, mark), row.changes);
    }
}

}  // namespace
}  // namespace pantrio::test
