// The atlases a scene leaves behind are kept for the next visit within a budget (the sprite frame
// cache's), over a tour of every scene of the table, and go when the rendering context is lost or
// the platform warns that memory is short.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>

#include "engine/engine/Engine.h"
#include "engine/resources/PlistCache.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "game/app/SceneTable.h"
#include "tests/support/Sim.h"

namespace {

using pantrio::test::Sim;

// Every scene of the table twice over, the second round finding what the first left; the most
// kept at once.
std::size_t tourTwice(Sim& sim, std::size_t budget) {
    std::size_t most = 0;
    for (int round = 0; round < 2; ++round) {
        for (const pantrio::SceneEntry& entry : pantrio::sceneTable()) {
            SCOPED_TRACE(entry.name);
            std::string line = std::string("scene ") + entry.name;
            for (int i = 0; i < entry.minArgs; ++i) {
                line += " 1";
            }
            EXPECT_TRUE(sim.run(line));
            sim.advance(2);
            const std::size_t kept = sim.engine().frames().keptBytes();
            EXPECT_LE(kept, budget);
            most = std::max(most, kept);
        }
    }
    return most;
}

// Both ways of dropping what only the caches hold: the kept atlases' pictures go, and the scenes
// after it read again what they need, with nothing missing.
TEST(KeptAtlases, ATourOfEverySceneKeepsAtlasesWithinTheBudgetUntilTheContextIsLostOrMemoryIsShort) {
    const struct {
        const char* what;
        void (*drop)(Sim&);
    } drops[] = {
        {"the context is lost", [](Sim& sim) { sim.contextLost(); }},
        {"a memory warning", [](Sim& sim) { sim.engine().receiveMemoryWarning(); }},
    };
    for (const auto& drop : drops) {
        SCOPED_TRACE(drop.what);
        Sim sim;
        ASSERT_TRUE(sim.booted());
        sim.advance(1.5);
        const std::size_t most = tourTwice(sim, engine::SpriteFrameCache::kKeptBytes);
        EXPECT_GT(most, 0u) << "scenes left atlases to keep";

        // A budget the tour passes: the least recently released go, and it holds all along.
        sim.engine().frames().setKeptBudget(most / 3);
        tourTwice(sim, most / 3);

        const std::size_t texturesBefore = sim.engine().textures().count();
        drop.drop(sim);
        EXPECT_EQ(sim.engine().frames().keptBytes(), 0u);
        EXPECT_LT(sim.engine().textures().count(), texturesBefore) << "the kept atlases' pictures went";
        sim.advance(1);
        tourTwice(sim, most / 3);
        EXPECT_TRUE(sim.events("missing").empty()) << sim.traceText();
    }
}

// A memory warning also forgets the property lists read before (particles, layouts); the running
// scene keeps playing, and the next visit reads them again.
TEST(KeptAtlases, AMemoryWarningForgetsTheListsReadBefore) {
    Sim sim;
    ASSERT_TRUE(sim.booted());
    sim.advance(1.5);
    ASSERT_TRUE(sim.run("scene vegetables"));
    sim.advance(8);
    EXPECT_GT(sim.engine().plists().count(), 0u) << "the counter's layout and particles were read";
    sim.engine().receiveMemoryWarning();
    EXPECT_EQ(sim.engine().plists().count(), 0u);
    sim.advance(4);
    ASSERT_TRUE(sim.run("scene vegetables"));
    sim.advance(8);
    EXPECT_GT(sim.engine().plists().count(), 0u);
    EXPECT_TRUE(sim.events("missing").empty()) << sim.traceText();
}

}  // namespace
