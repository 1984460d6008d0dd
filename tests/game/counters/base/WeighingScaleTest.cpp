// The counters' scale: its look by weight, its number, its sounds and the heights on its pan.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/resources/SpriteFrameCache.h"
#include "game/counters/base/WeighingScale.h"
#include "tests/game/GameTrace.h"
#include "tests/game/counters/base/BaseStage.h"

namespace pantrio::test {
namespace {

using Strings = std::vector<std::string>;

// Two frames a look at 0.6 s, a slow pulse and the heights of a glass: a style unlike the vegetables'.
constexpr WeighingScale::ScaleStyle kGlassScale{
    {{
        {"s92WeighA_", 2, 267},
        {"s92WeighB_", 2, 254},
        {"s92WeighC_", 2, 230},
    }},
    4,
    0.6f,
    {1.1f, 0.3f, 0.6f},
    WeighingScale::kWeightLimit,
};

struct Stage : BaseStage {
    Stage() {
        // The base class has already built the engine and the layer. The frames are loaded before
        // attach(), which at once shows sprites by frame name.
        engine::frames().addFramesFromFile("Vegetables_Fruit_Scene.plist");
        scale.attach(layer, {756, 92}, 3, {744, 74}, 999);
    }
    WeighingScale scale{kGlassScale};
};

TEST(WeighingScale, StartsInLookAAtZeroAndAnimatesTheLookAtItsOwnPace) {
    Stage stage;
    EXPECT_EQ(stage.scale.scaleSprite()->frameName(), "s92WeighA_0001.png");
    EXPECT_EQ(stage.scale.scaleSprite()->zOrder(), 3);
    EXPECT_EQ(stage.scale.number()->frameName(), "s92WeighNO_0.png");
    EXPECT_EQ(stage.scale.number()->zOrder(), 999);
    // Just past the 0.6 s of one frame. The next 0.6 s lead to 1.25 s, past the end of the
    // two-frame loop at 1.2 s, so the first frame shows again.
    stage.sim.advance(0.65);
    EXPECT_EQ(stage.scale.scaleSprite()->frameName(), "s92WeighA_0002.png");
    stage.sim.advance(0.6);
    EXPECT_EQ(stage.scale.scaleSprite()->frameName(), "s92WeighA_0001.png") << "for ever";
}

TEST(WeighingScale, EachWeighingShowsTheLookOfItsWeightWithTheNumberAndItsSounds) {
    struct Case {
        int weight;
        int look;
        const char* frame;
        float height;
        Strings sounds;
    };
    // The weights sit on both sides of each change of look: 4 and 5, then 9 and 10. Only 10 adds
    // the limit sound, and it comes before the usual one.
    const Case cases[] = {
        {0, 0, "s92WeighA_0001.png", 267, {"pubweightchange.wav"}},
        {4, 0, "s92WeighA_0001.png", 267, {"pubweightchange.wav"}},
        {5, 1, "s92WeighB_0001.png", 254, {"pubweightchange.wav"}},
        {9, 1, "s92WeighB_0001.png", 254, {"pubweightchange.wav"}},
        {10, 2, "s92WeighC_0001.png", 230, {"pubweightlimit.mp3", "pubweightchange.wav"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("weight " + std::to_string(c.weight));
        Stage stage;
        stage.sim.advance(0.65);  // the look is on its second frame: a weighing starts it over
        const std::size_t mark = stage.sim.mark();
        stage.scale.weigh(c.weight);
        EXPECT_EQ(effects(stage.sim, mark), c.sounds);
        EXPECT_EQ(stage.scale.scaleSprite()->frameName(), c.frame);
        EXPECT_EQ(stage.scale.number()->frameName(), "s92WeighNO_" + std::to_string(c.weight) + ".png");
        // The height is the third number of the look that the weight falls in, so weight 9 uses
        // look 1 and gives 254.
        EXPECT_FLOAT_EQ(stage.scale.height(c.weight), c.height);
        EXPECT_EQ(WeighingScale::lookFor(c.weight), c.look);
        // The style's pulse grows to 1.1 in 0.3 s and shrinks back in 0.6 s, so this is its top.
        // It is also within the first 0.6 s frame of the restarted look.
        stage.sim.advance(0.3);
        EXPECT_NEAR(stage.scale.number()->scaleX(), 1.1f, 0.02f) << "grown";
        EXPECT_EQ(stage.scale.scaleSprite()->frameName(), c.frame) << "still the first frame";
        // Makes 0.95 s since the weighing, just past the 0.3 + 0.6 = 0.9 s that the whole pulse
        // takes.
        stage.sim.advance(0.65);
        EXPECT_FLOAT_EQ(stage.scale.number()->scaleX(), 1.0f) << "back";
    }
}

TEST(WeighingScale, ShowingAWeightLeavesTheLookAndAStyleWithoutLimitSoundIsSilentAtTen) {
    BaseStage stage;
    engine::frames().addFramesFromFile("Vegetables_Fruit_Scene.plist");
    // A changeable copy, since the shared style is a constant. The rest stays equal, so any
    // difference in sound comes from the field cleared next.
    WeighingScale::ScaleStyle quiet = kGlassScale;
    // Null turns off the limit sound only; the sound of the changing number still plays.
    quiet.limitSound = nullptr;
    WeighingScale scale(quiet);
    scale.attach(stage.layer, {804, 89}, 98, {784, 68}, 98);
    std::size_t mark = stage.sim.mark();
    // Changes the number and plays its sound but keeps look A, even at 10, where weigh() below
    // switches to look C.
    scale.showWeight(10);
    EXPECT_EQ(scale.scaleSprite()->frameName(), "s92WeighA_0001.png");
    EXPECT_EQ(scale.number()->frameName(), "s92WeighNO_10.png");
    EXPECT_EQ(effects(stage.sim, mark), Strings{"pubweightchange.wav"});
    // Moved forward so that the sound of showWeight() is not counted again among those of weigh().
    mark = stage.sim.mark();
    scale.weigh(10);
    EXPECT_EQ(scale.scaleSprite()->frameName(), "s92WeighC_0001.png");
    EXPECT_EQ(effects(stage.sim, mark), Strings{"pubweightchange.wav"});
}

}  // namespace
}  // namespace pantrio::test
