// The scene toolkit: atlas loading, the frame sequences and the sprite with a home point. They run
// inside the booted game, whose main menu has the "mainSceneImg" atlas loaded.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/director/Director.h"
#include "engine/engine/Engine.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "game/app/toolkit/Frames.h"
#include "game/app/toolkit/PersonalApi.h"
#include "game/app/toolkit/sSprite.h"
#include "game/scenes/TQMainLayer.h"
#include "tests/support/Sim.h"

namespace pantrio::test {
namespace {

using Strings = std::vector<std::string>;

// A sprite on the running menu, showing a frame that no sequence below uses.
engine::Sprite* freshSprite(Sim& sim) {
    // The frame name is looked up in the loaded atlas and the sprite joins the running scene, so
    // the simulator must have been advanced until the menu is up before this is called.
    engine::Sprite* sprite = engine::Sprite::createWithFrameName("biscuitBigbutton.png");
    sim.engine().director().runningScene()->addChild(sprite, 50);
    return sprite;
}

// A sprite without a frame gives an empty name, so a comparison fails with a readable message
// instead of reading through a null pointer.
std::string shown(const engine::Sprite* sprite) {
    const engine::SpriteFrame* frame = sprite->displayFrame();
    return frame != nullptr ? frame->name() : "";
}

// The frame on screen in the middle of each of `slots` frame slots of `delay` seconds.
Strings sample(Sim& sim, const engine::Sprite* sprite, int slots, float delay) {
    // Rounded to whole simulation frames, since the float product may fall just beside one. At 60
    // frames a second a delay of 0.1 s gives 6.
    const long perSlot = std::lround(delay * sim::Simulator::kFramesPerSecond);
    Strings out;
    // Half a slot of offset keeps a switch that comes one frame early or late from changing the
    // sample. With 6 frames a slot and 3 slots, samples fall at frames 3, 9 and 15 and the
    // function returns at 21, already past the end of a three-frame run at 18. The callers' checks
    // for finished actions rely on that.
    sim.frames(perSlot / 2);
    for (int i = 0; i < slots; ++i) {
        out.push_back(shown(sprite));
        sim.frames(perSlot);
    }
    return out;
}

// Keeps the order and the repeats of the numbers: {3, 1} gives Unitpage_Lion3.png, then
// Unitpage_Lion1.png.
Strings lion(std::initializer_list<int> numbers) {
    Strings out;
    for (int n : numbers) {
        out.push_back("Unitpage_Lion" + std::to_string(n) + ".png");
    }
    return out;
}

// The length of `frames` also decides how long the sprite is watched, so a looping case lists more
// slots than it has frames.
struct SequenceCase {
    const char* name;
    int count;
    bool forever;
    int reverse;
    float delay;
    Strings frames;     // sampled slot by slot
    bool runsAfterAll;  // still running once the sampled slots are over
};

// GoogleTest finds this by argument-dependent lookup and prints the case name where it would
// otherwise dump the bytes of the struct.
void PrintTo(const SequenceCase& c, std::ostream* out) {
    *out << c.name;
}

class PlainFrameSequence : public testing::TestWithParam<SequenceCase> {};

TEST_P(PlainFrameSequence, ShowsTheFramesInOrder) {
    Sim sim;
    sim.advance(0.2);
    const SequenceCase& c = GetParam();
    engine::Sprite* sprite = freshSprite(sim);
    PersonalApi::init_Action("Unitpage_Lion", c.count, sprite, c.forever, c.reverse, c.delay);
    // Sampling is what moves time on, so it has to come before the check for running actions.
    EXPECT_EQ(sample(sim, sprite, static_cast<int>(c.frames.size()), c.delay), c.frames);
    EXPECT_EQ(sprite->runningActionCount() > 0, c.runsAfterAll);
}

// The looping case watches five slots of a two-frame sequence, two and a half rounds, so the wrap
// from frame 2 back to 1 is seen twice.
INSTANTIATE_TEST_SUITE_P(Cases, PlainFrameSequence,
                         testing::Values(SequenceCase{"Forward", 3, false, 0, 0.1f, lion({1, 2, 3}), false},
                                         SequenceCase{"Reverse", 3, false, 1, 0.1f, lion({3, 2, 1}), false},
                                         SequenceCase{"ForeverLoops", 2, true, 0, 0.2f, lion({1, 2, 1, 2, 1}),
                                                      true}),
                         [](const testing::TestParamInfo<SequenceCase>& param) { return param.param.name; });

// Given the same arguments, the menu's own init_Action differs from the toolkit's: forwards it
// repeats the sequence and closes on frame 1, while PersonalApi plays it once.
TEST(MainMenuFrameSequence, PlaysThreeRoundsAndEndsOnTheFirstFrame) {
    Sim sim;
    sim.advance(0.2);
    // Fetched before the test adds its own sprites to the scene. The cast gives null if the first
    // child is some other layer, and the assertion then stops the test.
    auto* menu = dynamic_cast<TQMainLayer*>(sim.engine().director().runningScene()->children().front().get());
    ASSERT_NE(menu, nullptr);

    engine::Sprite* sprite = freshSprite(sim);
    menu->init_Action("Unitpage_Lion", 2, sprite, false, 0, 0.1f);
    EXPECT_EQ(sample(sim, sprite, 7, 0.1f), lion({1, 2, 1, 2, 1, 2, 1}));
    // Seven slots of sampling return after 0.75 s, just past the end.
    EXPECT_EQ(sprite->runningActionCount(), 0u) << "3 x 2 + 1 frames of 0.1 s are over after 0.7 s";

    engine::Sprite* reversed = freshSprite(sim);
    menu->init_Action("Unitpage_Lion", 3, reversed, false, 1, 0.1f);
    EXPECT_EQ(sample(sim, reversed, 3, 0.1f), lion({3, 2, 1}));
    EXPECT_EQ(reversed->runningActionCount(), 0u) << "reversed, the frames play once";
}

TEST(Toolkit, FramesMissingFromASequenceAreReportedAndKeepTheirSlot) {
    Sim sim;
    sim.advance(0.2);
    engine::Sprite* sprite = freshSprite(sim);
    // Marked after the boot and right before the call, so events from the set-up are not counted.
    const std::size_t mark = sim.mark();
    // The atlas has three lion frames: the fourth is asked for and not found.
    PersonalApi::init_Action("Unitpage_Lion", 4, sprite, false, 0, 0.1f);
    Strings missing;
    for (const Event& event : sim.eventsSince(mark, "missing")) {
        EXPECT_EQ(event.str("what"), "frame");
        missing.push_back(event.str("name"));
    }
    EXPECT_EQ(missing, Strings{"Unitpage_Lion4.png"});
    // The unfound fourth frame leaves the third on screen for its slot, so the run still lasts
    // four slots.
    EXPECT_EQ(sample(sim, sprite, 4, 0.1f), lion({1, 2, 3, 3}));
}

TEST(Toolkit, NumberedFrameNames) {
    struct Case {
        const char* prefix;
        int number;
        int digits;
        const char* suffix;
        const char* name;
    };
    // `digits` is a minimum width filled with zeros: 3 at width 4 becomes 0003, while 12345 at
    // width 4 keeps its five digits.
    for (const Case& c : {Case{"s97_", 7, 1, ".png", "s97_7.png"}, Case{"s97_", 10, 1, ".png", "s97_10.png"},
                          Case{"s90Balloon", 3, 4, ".png", "s90Balloon0003.png"},
                          Case{"s90Balloon", 12345, 4, ".png", "s90Balloon12345.png"},
                          Case{"s97Button_", 2, 1, "b.png", "s97Button_2b.png"}}) {
        EXPECT_EQ(frame_kit::numbered(c.prefix, c.number, c.digits, c.suffix), c.name);
    }
    EXPECT_EQ(PersonalApi::frameName("Unitpage_Lion", 2), "Unitpage_Lion2.png");
    // The numbers are used in the order given, 10 before 9, without sorting.
    EXPECT_EQ(frame_kit::numberedNames("u13wait", {10, 9}), (Strings{"u13wait10.png", "u13wait9.png"}));
}

TEST(Toolkit, AFrameRunThatEndsCallsItsNextStepAfterTheLastFrame) {
    Sim sim;
    sim.advance(0.2);
    engine::Sprite* sprite = freshSprite(sim);
    int calls = 0;
    frame_kit::play(sprite, {lion({3, 1}), 0.1f, false, [&calls] { ++calls; }});
    // Returns after 0.25 s, past the 0.2 s run, so the next step has had its turn.
    EXPECT_EQ(sample(sim, sprite, 2, 0.1f), lion({3, 1}));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(sprite->runningActionCount(), 0u);

    // For ever: the next step never comes, and the frames go round.
    engine::Sprite* looping = freshSprite(sim);
    frame_kit::play(looping, {lion({2, 3}), 0.1f, true, [&calls] { ++calls; }});
    EXPECT_EQ(sample(sim, looping, 5, 0.1f), lion({2, 3, 2, 3, 2}));
    // Both runs share the counter, so a value still at 1 shows that the looping run added nothing.
    EXPECT_EQ(calls, 1);
    EXPECT_GT(looping->runningActionCount(), 0u);
}

TEST(Toolkit, BatchNodeLoadsTheAtlasEveryTime) {
    Sim sim;
    sim.advance(0.1);
    // A holder of its own makes the child count below cover just the two batch nodes.
    engine::Node* holder = engine::Node::create();
    sim.engine().director().runningScene()->addChild(holder);
    engine::SpriteBatchNode* first = PersonalApi::addBatchNode("mainSceneImg", holder);
    engine::SpriteBatchNode* second = PersonalApi::addBatchNode("mainSceneImg", holder);
    ASSERT_EQ(holder->children().size(), 2u);
    EXPECT_NE(first, second);
    for (const auto& child : holder->children()) {
        EXPECT_EQ(child->zOrder(), 0);
        EXPECT_EQ(child->tag(), engine::Node::kNoTag);
    }
    EXPECT_EQ(first->fileName(), "mainSceneImg.png");
    EXPECT_EQ(first->capacity(), 29u);
    // The atlas was loaded before the test began, so this shows that loading it again leaves its
    // frames usable.
    EXPECT_NE(sim.engine().frames().frameByName("Unitpage_Lion1.png"), nullptr);
}

TEST(Toolkit, HomeSpriteOnlyFromALoadedFrame) {
    Sim sim;
    sim.advance(0.1);
    std::size_t mark = sim.mark();
    EXPECT_EQ(sSprite::createWithSpriteFrameName("noSuchFrame.png"), nullptr);
    const auto missing = sim.eventsSince(mark, "missing");
    // Must be an assertion, as the lines below index the first event.
    ASSERT_EQ(missing.size(), 1u) << "a frame the game asked for and did not find went unreported";
    EXPECT_EQ(missing[0].str("what"), "frame");
    EXPECT_EQ(missing[0].str("name"), "noSuchFrame.png");
    // The mark moves past the event just checked, so the later check for no missing frames sees
    // the successful creation alone.
    mark = sim.mark();
    sSprite* sprite = sSprite::createWithSpriteFrameName("Unitpage_Lion2.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->frameName(), "Unitpage_Lion2.png");
    EXPECT_EQ(sprite->homePoint, engine::Point(0, 0));
    EXPECT_TRUE(sim.eventsSince(mark, "missing").empty());
    EXPECT_NE(sSprite::create(), nullptr);
}

}  // namespace
}  // namespace pantrio::test
