// Goods coming onto a shelf one after another: the times of the steps, the pop, the burst and its
// sound, what goes with a good, and goods that are gone before their step.
#include <gtest/gtest.h>

#include <memory>

#include "game/counters/base/OneByOne.h"
#include "tests/game/GameTrace.h"
#include "tests/game/counters/base/BaseStage.h"

namespace pantrio::test {
namespace {

// Steps can only happen on a frame, so times are compared within two of these, about 0.033 s.
constexpr double kFrame = 1.0 / 60;
// Steps 0.5 s apart with no wait before the first, each with a burst at z 99 and half scale.
constexpr OneByOne::Style kDesserts{
    0.5f, 0, {"wupinchuxianhou.plist", 99, 0.5f, "pubpopout.wav"}, OneByOne::Pop::kFadeAndPop};

struct Burst {
    double at;
    float x;
};

// Only x is kept of the position, which is enough to tell the bursts apart because the goods or
// step points within a test differ in x.
std::vector<Burst> bursts(Sim& sim, std::size_t since) {
    std::vector<Burst> out;
    for (const Event& e : sim.eventsSince(since, "particle")) {
        out.push_back({e.t(), static_cast<float>(asNumber(e["pos"][0]))});
    }
    return out;
}

TEST(OneByOne, StartedStepsComeAtTheSpacingEachFadingInAndPoppingWithItsBurst) {
    BaseStage stage;
    std::vector<engine::Sprite*> goods{stage.item({258, 523}, 2), stage.item({526, 523}, 2),
                                       stage.item({794, 523}, 2)};
    // The caller hides the goods: start() leaves the opacity of waiting goods alone, so without
    // this they would be visible before their step.
    for (engine::Sprite* good : goods) {
        good->setOpacity(0);
    }
    const double start = stage.sim.now();
    const std::size_t mark = stage.sim.mark();
    {
        auto shelf = std::make_unique<OneByOne>(kDesserts);
        for (engine::Sprite* good : goods) {
            shelf->add({good});
        }
        shelf->start();
        // True as soon as start() has handed over all the steps, although two goods are still to
        // come. It means that no step is left to take, not that everything is on show.
        EXPECT_TRUE(shelf->finished());
    }  // the steps do not need it any more
    // Falls inside the first good's pop and before the second step at 0.5 s.
    stage.sim.advance(0.25);
    EXPECT_EQ(goods[0]->opacity(), 255);
    EXPECT_GT(goods[0]->scaleX(), 1.1f) << "faded in, now growing towards 1.3";
    EXPECT_LT(goods[0]->scaleX(), 1.3f);
    EXPECT_EQ(goods[1]->opacity(), 0);
    // Brings the time to 1.75 s. The last step comes at 1.0 s, so its pop has had time to settle
    // back to scale 1.
    stage.sim.advance(1.5);
    const auto seen = bursts(stage.sim, mark);
    ASSERT_EQ(seen.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        // For the third good, i = 2, the burst is due at 0.5 * 2 = 1.0 s after the start.
        EXPECT_NEAR(seen[i].at - start, 0.5 * static_cast<double>(i), 2 * kFrame) << i;
        EXPECT_EQ(seen[i].x, goods[i]->position().x);
        EXPECT_FLOAT_EQ(goods[i]->scaleX(), 1.0f);
        EXPECT_EQ(goods[i]->opacity(), 255);
    }
    EXPECT_EQ(effects(stage.sim, mark), (std::vector<std::string>(3, "pubpopout.wav")));
}

TEST(OneByOne, WhatComesWithAGoodPopsWithItWithoutABurstOfItsOwn) {
    BaseStage stage;
    engine::Sprite* toy = stage.item({300, 600}, 21);
    engine::Sprite* shadow = stage.item({300, 600}, 10);
    engine::Sprite* next = stage.item({500, 600}, 21);
    const double start = stage.sim.now();
    const std::size_t mark = stage.sim.mark();
    // The first number is the spacing and the second the wait before the first step, so the steps
    // fall at 1.0 s and 1.0 + 0.7 = 1.7 s.
    OneByOne toys({0.7f, 1.0f, {"wupinchuxianhou.plist", 1, 1, "pubpopout.wav"}, OneByOne::Pop::kFadeAndPop});
    // One add() is one step however many sprites it holds. The burst belongs to the step, so the
    // three sprites here give two bursts.
    toys.add({toy, shadow});
    toys.add({next});
    toys.start();
    // Just short of the first step at 1.0 s; the 0.25 s that follow reach 1.15 s, past that step
    // but before the second at 1.7 s.
    stage.sim.advance(0.9);
    EXPECT_TRUE(bursts(stage.sim, mark).empty());
    stage.sim.advance(0.25);
    EXPECT_EQ(toy->opacity(), 255);
    EXPECT_EQ(shadow->opacity(), 255);
    EXPECT_EQ(next->opacity(), 255) << "the plain item never faded out";
    stage.sim.advance(1.0);
    const auto seen = bursts(stage.sim, mark);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NEAR(seen[0].at - start, 1.0, 2 * kFrame);
    EXPECT_NEAR(seen[1].at - start, 1.7, 2 * kFrame);
    EXPECT_EQ(seen[1].x, 500);
}

TEST(OneByOne, StepsTimedByTheCounterGrowTheirGoodsWithTheBurstAtTheStepsPoint) {
    BaseStage stage;
    engine::Sprite* a = stage.item({100, 600});
    engine::Sprite* b = stage.item({160, 600});
    engine::Sprite* c = stage.item({500, 600});
    // Growing starts from the scale the caller has set, so goods that are to appear from nothing
    // have to be at 0 beforehand.
    for (engine::Sprite* good : {a, b, c}) {
        good->setScale(0);
    }
    // The two times of 2 s play no part in this test: step() acts at once, and the first goods are
    // at full size 0.25 s later.
    OneByOne stall({2.0f, 2.0f, {"thingAppear.plist", 101, 1, "pubpopout.wav"}, OneByOne::Pop::kGrow});
    // The given point wins over the goods' own places: the burst is expected at x 148, while the
    // sprites stand at 100 and 160.
    stall.add({a, b}, engine::Point(148, 712));
    stall.add({c}, engine::Point(536, 719));
    EXPECT_EQ(stall.stepCount(), 2u);
    const std::size_t mark = stage.sim.mark();
    EXPECT_TRUE(stall.step());
    stage.sim.advance(0.25);
    EXPECT_FLOAT_EQ(a->scaleX(), 1.0f);
    EXPECT_FLOAT_EQ(b->scaleX(), 1.0f);
    EXPECT_FLOAT_EQ(c->scaleX(), 0.0f);
    EXPECT_FALSE(stall.finished());
    EXPECT_TRUE(stall.step());
    EXPECT_TRUE(stall.finished());
    // With no step left the call returns false and does nothing, which the count of two bursts and
    // two sounds below confirms.
    EXPECT_FALSE(stall.step());
    const auto seen = bursts(stage.sim, mark);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].x, 148);
    EXPECT_EQ(seen[1].x, 536);
    EXPECT_EQ(effects(stage.sim, mark), (std::vector<std::string>(2, "pubpopout.wav")));
}

TEST(OneByOne, AGoodGoneBeforeItsStepDoesNotCome) {
    BaseStage stage;
    engine::Sprite* kept = stage.item({258, 375}, 2);
    engine::Sprite* soldOut = stage.item({526, 375}, 2);
    const std::size_t mark = stage.sim.mark();
    OneByOne shelf(kDesserts);
    shelf.add({kept});
    shelf.add({soldOut});
    shelf.add({nullptr});  // nothing to show: no step
    EXPECT_EQ(shelf.stepCount(), 2u);
    shelf.start();
    // The good goes while its step at 0.5 s is still waiting. The sprite pointer must not be used
    // after this, as the layer may have held the last reference.
    soldOut->removeFromParent(true);
    // Runs well past 0.5 s, so the missing second burst is a step that gave nothing, not one that
    // is still to come.
    stage.sim.advance(1.5);
    EXPECT_EQ(bursts(stage.sim, mark).size(), 1u);
    EXPECT_EQ(effects(stage.sim, mark), std::vector<std::string>{"pubpopout.wav"});
}

}  // namespace
}  // namespace pantrio::test
