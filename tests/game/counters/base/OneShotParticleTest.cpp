// A counter's one-shot burst: where and how it plays, its sound, and that it goes by itself.
#include <gtest/gtest.h>

#include "engine/scene/ParticleSystem.h"
#include "game/counters/base/OneShotParticle.h"
#include "tests/game/GameTrace.h"
#include "tests/game/counters/base/BaseStage.h"

namespace pantrio::test {
namespace {

using Strings = std::vector<std::string>;

TEST(OneShotParticle, PlaysAtThePointWithItsScaleZAndSoundThenRemovesItself) {
    struct Case {
        OneShotParticle shot;
        Strings sounds;
    };
    // The first shot sets every field; the second stops after the z-order, so it runs with the
    // default scale and expects no sound at all.
    const Case cases[] = {
        {{"wupinchuxianhou.plist", 99, 0.5f, "pubpopout.wav"}, {"pubpopout.wav"}},
        {{"s97coinFlash.plist", 4}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot.file);
        BaseStage stage;
        engine::Node* holder = engine::Node::create();
        // Moves the holder off the origin so that local and world points differ: 300 + 100 = 400
        // and 200 + 50 = 250 in the event below.
        holder->setPosition(100, 50);
        stage.layer->addChild(holder);
        const std::size_t mark = stage.sim.mark();
        engine::ParticleSystem* burst = c.shot.play(holder, {300, 200});
        ASSERT_NE(burst, nullptr);
        EXPECT_EQ(burst->parent(), holder);
        EXPECT_EQ(burst->zOrder(), c.shot.z);
        EXPECT_FLOAT_EQ(burst->scaleX(), c.shot.scale);
        EXPECT_TRUE(burst->isAutoRemoveOnFinish());
        EXPECT_EQ(effects(stage.sim, mark), c.sounds);
        const auto particles = stage.sim.eventsSince(mark, "particle");
        ASSERT_EQ(particles.size(), 1u);
        EXPECT_EQ(particles[0].str("file"), c.shot.file);
        EXPECT_EQ(asNumber(particles[0]["pos"][0]), 400) << "in world points";
        EXPECT_EQ(asNumber(particles[0]["pos"][1]), 250);
        // The wait below is built on this value, so it has to be a real, positive duration before
        // the removal can be timed by it.
        ASSERT_GT(burst->lifetime(), 0);
        // The extra 0.1 s leaves a few frames for the finished burst to take itself off the
        // holder.
        stage.sim.advance(burst->lifetime() + 0.1);
        EXPECT_TRUE(holder->children().empty()) << "gone when done";
    }
}

}  // namespace
}  // namespace pantrio::test
