// The dessert counter's way in and out: its music and opening sentence, the back key at any stage,
// and its frames gone with it.
#include <gtest/gtest.h>

#include "engine/engine/Engine.h"
#include "engine/resources/SpriteFrameCache.h"
#include "tests/game/counters/desserts/DessertsFixture.h"

namespace pantrio::test {
namespace {

TEST(DessertLifecycle, TheCounterOpensWithItsMusicAndSentence) {
    Sim sim;
    sim.advance(1.5);
    const std::size_t mark = sim.mark();
    ASSERT_TRUE(sim.run("scene desserts\nwait 0.5"));
    const auto music = sim.eventsSince(mark, "music", [](const Event& e) { return e.str("op") == "play"; });
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].str("file"), "s93bgmusic.mp3");
    EXPECT_TRUE(music[0].boolean("loop"));
    EXPECT_EQ(effects(sim, mark), std::vector<std::string>{"s93lion.mp3"});
    const auto sentence = sim.dump().scene().byTag(999);
    ASSERT_TRUE(sentence);
    EXPECT_EQ(sentence->frame(), "s93Sent.png");
    EXPECT_EQ(sentence->pos(), desserts::kLionWordPoint);
}

// The back key leaves for the chooser whatever the counter is doing, and the counter's own frames
// leave the frame cache with it.
TEST(DessertLifecycle, TheBackKeyLeavesAtEveryStageAndTheFramesGoWithTheCounter) {
    struct Case {
        const char* when;
        double after;  // seconds after the shelf opened, -1 during the appearance
        bool fillBox;
    };
    for (const Case k : {Case{"the shelf appearing", -1, false}, Case{"choosing", 0.5, false},
                         Case{"the box full", 0.5, true}}) {
        SCOPED_TRACE(k.when);
        DessertCounter c;
        if (k.after < 0) {
            c.advance(4.5);
        } else {
            c.waitUntilOpen();
            if (k.fillBox) {
                c.fillBox();
                c.drag(desserts::kPackingStages[0].points[0], {640, 300});  // a look, carried away
                c.sim.down(desserts::kPackingStages[0].points[1].x, desserts::kPackingStages[0].points[1].y);
            }
            c.advance(k.after);
        }
        ASSERT_NE(engine::frames().frameByName("s93foodcover.png"), nullptr);
        const std::size_t mark = c.sim.mark();
        c.sim.back();
        c.advance(1.0);
        EXPECT_EQ(sceneChanges(c.sim, mark), std::vector<std::string>{"replace NewChooseLayer"});
        const auto stop =
            c.sim.eventsSince(mark, "music", [](const Event& e) { return e.str("op") == "stop"; });
        EXPECT_EQ(stop.size(), 1u);
        EXPECT_FALSE(c.sim.eventsSince(mark, "effects-stop").empty());
        EXPECT_EQ(c.sim.dump().layer(), "NewChooseLayer");
        EXPECT_EQ(engine::frames().frameByName("s93foodcover.png"), nullptr)
            << "the counter's frames are gone";
    }
}

}  // namespace
}  // namespace pantrio::test
