// The simulator's `scene NAME [ARGS]` line: every scene of the game's table is reached through its
// own scene function, and wrong words are named before anything runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/pantrio-sim/SceneLine.h"
#include "game/app/SceneTable.h"
#include "tests/support/Sim.h"

namespace {

using pantrio::test::Sim;

// Each row of the table with arguments it takes.
std::string wordsFor(const pantrio::SceneEntry& entry) {
    std::string words = entry.name;
    for (int i = 0; i < entry.minArgs; ++i) {
        words += i == 0 ? " 2" : " 3";
    }
    return words;
}

TEST(SceneLine, EverySceneOfTheTableRunsWithNothingMissing) {
    Sim sim;
    sim.advance(1);
    for (const pantrio::SceneEntry& entry : pantrio::sceneTable()) {
        SCOPED_TRACE(entry.name);
        const std::size_t mark = sim.mark();
        ASSERT_TRUE(sim.run("scene " + wordsFor(entry) + "\nwait 1"));
        const auto scenes = sim.eventsSince(mark, "scene");
        ASSERT_FALSE(scenes.empty());
        EXPECT_EQ(scenes.front().str("op"), "replace");
        EXPECT_EQ(scenes.front().str("transition"), "none");
        // A scene that leads on by itself (the level loader) shows where it led.
        EXPECT_EQ(sim.dump().layer(), scenes.back().str("layer"));
        EXPECT_TRUE(sim.eventsSince(mark, "missing").empty()) << sim.traceText();
    }
}

// A script may start with its scene: the jump waits for the game's first scene (the main menu, once
// the opening video has ended) and then replaces it, whether the video ends by itself or by a host
// line; a jump whose first scene never comes is kept waiting (the program says so at its end).
TEST(SceneLine, ASceneLineBeforeTheFirstSceneReachesItsSceneOnceTheGameHasOne) {
    {
        Sim sim;
        ASSERT_TRUE(sim.run("scene toys\nwait 1"));
        EXPECT_EQ(sim.dump().layer(), "BuyToysLayer");
        const auto scenes = sim.events("scene");
        ASSERT_EQ(scenes.size(), 2u);
        EXPECT_EQ(scenes[0].str("op"), "run");
        EXPECT_EQ(scenes[1].str("layer"), "BuyToysLayer");
        EXPECT_EQ(scenes[1].t(), scenes[0].t()) << "the jump follows the first scene at once";
    }
    {
        pantrio::sim::Options options = Sim::defaultOptions();
        options.autoMovieEnd = false;
        Sim sim(options);
        ASSERT_TRUE(sim.run("scene checkout 3 5\nwait 0.5\nhost movie-end\nwait 1"));
        EXPECT_EQ(sim.dump().layer(), "CheckoutPageLayer");
    }
    {
        pantrio::sim::Options options = Sim::defaultOptions();
        options.autoMovieEnd = false;
        Sim sim(options);
        ASSERT_TRUE(sim.run("scene quiz 1\nwait 0.5"));
        EXPECT_TRUE(sim.events("scene").empty());
        EXPECT_EQ(sim.simulator().owedJumps(), std::vector<std::string>{"quiz 1"});
    }
}

TEST(SceneLine, WrongWordsSayWhatIsWrong) {
    struct Case {
        const char* words;
        const char* mentions;
    };
    const Case cases[] = {
        {"kitchen", "unknown scene 'kitchen'; one of: main-menu, store-entrance"},
        {"checkout 3", "scene checkout takes AMOUNT KIND; usage: scene checkout AMOUNT KIND"},
        {"checkout 3 5 7", "scene checkout takes AMOUNT KIND"},
        {"quiz two", "'two' is not a whole number; usage: scene quiz MODE"},
        {"chooser 1", "scene chooser takes no arguments"},
        {"quiz 99999999999", "is not a whole number"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(pantrio::sim::checkSceneWords(c.words, error)) << c.words;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.words << ": " << error;
    }
    std::string error;
    EXPECT_TRUE(pantrio::sim::checkSceneWords("checkout 3 5", error)) << error;
}

}  // namespace
