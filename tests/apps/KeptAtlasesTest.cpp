// The atlases and pictures a scene leaves behind are kept for the next visit within budgets (the
// sprite frame cache's and the texture cache's), over a tour of every scene of the table, and go when the
// rendering context is lost or the platform warns that memory is short.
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

struct Kept {
    std::size_t atlases = 0;   // the sprite frame cache's kept atlases
    std::size_t pictures = 0;  // the pictures only the texture cache holds
};

// Every scene of the table twice over, the second round finding what the first left; the most
// kept at once, checked against the budgets after every scene change.
Kept tourTwice(Sim& sim, Kept budget) {
    Kept most;
    for (int round = 0; round < 2; ++round) {
        for (const pantrio::SceneEntry& entry : pantrio::sceneTable()) {
            SCOPED_TRACE(entry.name);
            std::string line = std::string("scene ") + entry.name;
            for (int i = 0; i < entry.minArgs; ++i) {
                line += " 1";
            }
            EXPECT_TRUE(sim.run(line));
            sim.advance(2);
            const Kept kept{sim.engine().frames().keptBytes(), sim.engine().textures().unusedBytes()};
            EXPECT_LE(kept.atlases, budget.atlases);
            EXPECT_LE(kept.pictures, budget.pictures);
            most.atlases = std::max(most.atlases, kept.atlases);
            most.pictures = std::max(most.pictures, kept.pictures);
        }
    }
    return most;
}

// Both ways of dropping what only the caches hold: the kept atlases' pictures go, and the scenes
// after it read again what they need, with nothing missing.
TEST(KeptAtlases, ATourOfEverySceneKeepsAtlasesAndPicturesWithinBudgetsUntilTheContextIsLostOrMemoryIsShort) {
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
        const Kept most =
            tourTwice(sim, {engine::SpriteFrameCache::kKeptBytes, engine::TextureCache::kKeptBytes});
        EXPECT_GT(most.atlases, 0u) << "scenes left atlases to keep";
        EXPECT_GT(most.pictures, 0u) << "scenes left pictures to keep";

        // Budgets the tour passes: the least recently released go, and they hold all along.
        const Kept small{most.atlases / 3, most.pictures / 3};
        sim.engine().frames().setKeptBudget(small.atlases);
        sim.engine().textures().setKeptBudget(small.pictures);
        tourTwice(sim, small);

        const std::size_t texturesBefore = sim.engine().textures().count();
        drop.drop(sim);
        EXPECT_EQ(sim.engine().frames().keptBytes(), 0u);
        EXPECT_LT(sim.engine().textures().count(), texturesBefore) << "the kept atlases' pictures went";
        EXPECT_EQ(sim.engine().textures().unusedBytes(), 0u);
        sim.advance(1);
        tourTwice(sim, small);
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
