// Timing over a 1/60 s frame grid: actions and the parts of composites switch on the exact frames
// that their durations say, with no frame lost or gained at part boundaries.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/actions/Composite.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "tests/engine/actions/ActionFixture.h"

namespace engine::test {
namespace {

class ActionTiming : public ActionTest {
protected:
    // A CallFunc that writes down the frame it fires on.
    CallFunc* mark(std::vector<int>& into) {
        return CallFunc::create([this, &into] { into.push_back(frame_); });
    }
    CallFunc* say(std::vector<std::string>& into, std::string word) {
        return CallFunc::create([&into, word = std::move(word)] { into.push_back(word); });
    }
};

TEST_F(ActionTiming, MoveToIsHalfwayAtHalfTimeAndLandsOnItsLastFrame) {
    Node* node = Node::create();
    run(node, MoveTo::create(0.5f, {100, 50}));

    frames(15);  // 0.25 s
    EXPECT_NEAR(node->position().x, 50, 1e-3);
    EXPECT_NEAR(node->position().y, 25, 1e-3);
    frames(14);
    EXPECT_LT(node->position().x, 100);
    EXPECT_EQ(actions().runningActionCount(node), 1u);
    frames(1);  // frame 30 = 0.5 s
    EXPECT_EQ(node->position(), Point(100, 50));
    EXPECT_EQ(actions().runningActionCount(node), 0u);
}

// Each step of the sequence is a delay followed by a mark; the marks must fall on the frames where
// the summed durations are reached. Steps that are not whole frames only come out right when the
// rest of one step's last frame counts in the next step. With 0.1 s frames the float sums fall a
// hair short of the float durations (six frames of 0.1f are less than 0.3f + 0.3f) and must still
// count as there.
TEST_F(ActionTiming, SequenceStepsFallOnTheFramesTheirSumsReach) {
    struct Case {
        float dt;
        std::vector<float> steps;
        std::vector<int> frames;
    };
    const Case cases[] = {
        {kFrame,
         {0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f},
         {6, 12, 18, 24, 30, 36, 42, 48, 54, 60}},
        {kFrame,
         {0.025f, 0.025f, 0.025f, 0.025f, 0.025f, 0.025f, 0.025f, 0.025f},
         {2, 3, 5, 6, 8, 9, 11, 12}},
        {kFrame, {0.15f, 0.05f, 0.3f, 0.01f}, {9, 12, 30, 31}},
        {kFrame, {0.7f, 0.4f}, {42, 66}},
        {0.1f, {0.3f, 0.3f, 0.7f, 0.05f}, {3, 6, 13, 14}},
    };
    for (const Case& c : cases) {
        std::vector<int> fired;
        std::vector<FiniteTimeAction*> parts;
        for (float step : c.steps) {
            parts.push_back(DelayTime::create(step));
            parts.push_back(mark(fired));
        }
        Node* node = Node::create();
        frame_ = 0;
        run(node, Sequence::create(parts));
        const int took = framesUntilIdle(node, c.dt);
        EXPECT_EQ(fired, c.frames) << "frames of " << c.dt << ", steps from " << c.steps.front();
        EXPECT_EQ(took, c.frames.back()) << "the sequence ends on the frame of its last step";
    }
}

TEST_F(ActionTiming, CallbacksInASequenceFireOnceInOrderOnTheirFrame) {
    std::vector<std::string> said;
    std::vector<int> at;
    Node* node = Node::create();
    run(node, Sequence::create({say(said, "a"), mark(at), DelayTime::create(0.1f), say(said, "b"), mark(at),
                                say(said, "c"), mark(at), DelayTime::create(0.05f)}));
    frames(1);
    EXPECT_EQ(said, (std::vector<std::string>{"a"}));
    frames(20);
    EXPECT_EQ(said, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(at, (std::vector<int>{1, 6, 6}));
    EXPECT_EQ(actions().runningActionCount(node), 0u);
}

TEST_F(ActionTiming, RepeatRestartsItsActionEachRound) {
    Node* node = Node::create();
    std::vector<int> fired;
    run(node, Repeat::create(Sequence::create({DelayTime::create(0.1f), mark(fired)}), 3));
    Node* mover = Node::create();
    run(mover, Repeat::create(MoveBy::create(0.1f, {10, 0}), 3));

    frames(6);
    EXPECT_FLOAT_EQ(mover->position().x, 10);
    frames(12);
    EXPECT_EQ(fired, (std::vector<int>{6, 12, 18}));
    EXPECT_FLOAT_EQ(mover->position().x, 30);  // each round moves on from where the last ended
    EXPECT_EQ(actions().runningActionCount(node), 0u);
    EXPECT_EQ(actions().runningActionCount(mover), 0u);
}

TEST_F(ActionTiming, RepeatOfInstantActionsRunsAllRoundsOnOneFrame) {
    Node* node = Node::create();
    std::vector<int> fired;
    run(node, Repeat::create(mark(fired), 3));
    std::vector<std::string> said;
    run(node, Repeat::create(Sequence::create({say(said, "x"), say(said, "y")}), 2));
    frames(1);
    EXPECT_EQ(fired, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(said, (std::vector<std::string>{"x", "y", "x", "y"}));
    EXPECT_EQ(actions().runningActionCount(node), 0u);
}

TEST_F(ActionTiming, RepeatForeverKeepsItsPeriodWithoutDrift) {
    struct Case {
        float period;
        double framesPerRound;
    };
    const Case cases[] = {{0.4f, 24}, {0.125f, 7.5}, {0.05f, 3}};
    for (const Case& c : cases) {
        std::vector<int> fired;
        Node* node = Node::create();
        frame_ = 0;
        run(node, RepeatForever::create(Sequence::create({DelayTime::create(c.period), mark(fired)})));
        const int rounds = 3000;
        frames(static_cast<int>(std::ceil(rounds * c.framesPerRound)));
        ASSERT_EQ(fired.size(), static_cast<std::size_t>(rounds)) << c.period;
        for (int k = 1; k <= rounds; ++k) {
            ASSERT_EQ(fired[k - 1], static_cast<int>(std::ceil(k * c.framesPerRound)))
                << "period " << c.period << ", round " << k;
        }
        actions().removeAllActionsFromTarget(node);
    }
}

// Rounds no longer than a frame: every round that ends within a frame runs on that frame, and the
// rest of the frame carries into the next round.
TEST_F(ActionTiming, RepeatForeverRunsEveryRoundThatEndsWithinAFrame) {
    struct Case {
        const char* what;
        float period;  // 0: an instant action alone, once a frame
        std::vector<float> deltas;
        std::vector<int> expected;  // the frame of each round
    };
    std::vector<int> hundredths;  // 0.01 s rounds over ten 1/60 s frames: round k on frame ceil(0.6 k)
    for (int k = 1; k <= 16; ++k) {
        hundredths.push_back((6 * k + 9) / 10);
    }
    const Case cases[] = {
        {"no length", 0, std::vector<float>(5, kFrame), {1, 2, 3, 4, 5}},
        {"a hundredth of a second", 0.01f, std::vector<float>(10, kFrame), hundredths},
        {"a long frame", 0.1f, {0.35f, 0.05f}, {1, 1, 1, 2}},
    };
    for (const Case& c : cases) {
        std::vector<int> fired;
        Node* node = Node::create();
        frame_ = 0;
        FiniteTimeAction* round =
            c.period > 0
                ? static_cast<FiniteTimeAction*>(Sequence::create({DelayTime::create(c.period), mark(fired)}))
                : mark(fired);
        run(node, RepeatForever::create(round));
        for (const float dt : c.deltas) {
            frames(1, dt);
        }
        EXPECT_EQ(fired, c.expected) << c.what;
        actions().removeAllActionsFromTarget(node);
    }
}

TEST_F(ActionTiming, SpawnRunsPartsTogetherAndLastsAsLongAsTheLongest) {
    Node* node = Node::create();
    std::vector<int> fired;
    run(node, Sequence::create(
                  {Spawn::create({MoveTo::create(0.2f, {60, 0}), FadeTo::create(0.1f, 0), mark(fired)}),
                   mark(fired)}));
    frames(6);
    EXPECT_EQ(node->opacity(), 0);
    EXPECT_NEAR(node->position().x, 30, 1e-3);
    frames(3);
    EXPECT_EQ(node->opacity(), 0) << "the short part holds its end";
    frames(3);
    EXPECT_EQ(node->position(), Point(60, 0));
    EXPECT_EQ(fired, (std::vector<int>{1, 12}));
    EXPECT_EQ(actions().runningActionCount(node), 0u);
}

TEST_F(ActionTiming, EasedActionsFollowTheCurveAndLandExactly) {
    Node* bouncer = Node::create();
    bouncer->setScale(0);
    run(bouncer, EaseBounceOut::create(ScaleTo::create(0.5f, 1.2f)));
    Node* board = Node::create();
    run(board, EaseBackOut::create(MoveTo::create(0.6f, {100, 0})));

    float farthest = 0;
    for (int i = 0; i < 36; ++i) {
        frames(1);
        farthest = std::max(farthest, board->position().x);
        if (frame_ == 15) {
            EXPECT_NEAR(bouncer->scaleX(), 1.2 * 0.765625, 1e-5);  // bounce-out at t = 0.5
        }
    }
    EXPECT_GT(farthest, 105) << "back-out overshoots";
    EXPECT_EQ(board->position(), Point(100, 0));
    EXPECT_EQ(bouncer->scaleX(), 1.2f);
    EXPECT_EQ(bouncer->scaleY(), 1.2f);
    EXPECT_EQ(actions().runningActionCount(board), 0u);
}

// Each named easing is the one ease action with its own curve: a move along x by 100 is at
// 100 * curve(t) on every frame, and lands on 100.
TEST_F(ActionTiming, EachNamedEasingRunsItsOwnCurve) {
    using Make = IntervalAction* (*)(IntervalAction*);
    const struct {
        const char* name;
        Make make;
        double (*curve)(double);
    } cases[] = {
        {"bounce-out", [](IntervalAction* a) -> IntervalAction* { return EaseBounceOut::create(a); },
         easing::bounceOut},
        {"back-in", [](IntervalAction* a) -> IntervalAction* { return EaseBackIn::create(a); },
         easing::backIn},
        {"back-out", [](IntervalAction* a) -> IntervalAction* { return EaseBackOut::create(a); },
         easing::backOut},
        {"sine-in", [](IntervalAction* a) -> IntervalAction* { return EaseSineIn::create(a); },
         easing::sineIn},
        {"sine-in-out", [](IntervalAction* a) -> IntervalAction* { return EaseSineInOut::create(a); },
         easing::sineInOut},
    };
    for (const auto& c : cases) {
        Node* node = Node::create();
        IntervalAction* eased = c.make(MoveTo::create(0.5f, {100, 0}));
        ASSERT_NE(eased, nullptr) << c.name;
        EXPECT_EQ(eased->duration(), 0.5f) << c.name;
        run(node, eased);
        for (int i = 1; i < 30; ++i) {
            frames(1);
            EXPECT_NEAR(node->position().x, 100 * c.curve(i / 30.0), 1e-3) << c.name << " frame " << i;
        }
        frames(1);
        EXPECT_EQ(node->position(), Point(100, 0)) << c.name;
        EXPECT_EQ(c.make(nullptr), nullptr) << c.name << ": nothing to wrap";
    }
}

// Bounce-out runs the sequence's time up past a boundary, back below it and up again: the part
// beyond the boundary is reached once and the callback there fires once.
TEST_F(ActionTiming, EasedSequenceNeverRunsAPartTwice) {
    Node* node = Node::create();
    std::vector<int> fired;
    run(node, EaseBounceOut::create(
                  Sequence::create({DelayTime::create(0.4f), mark(fired), MoveBy::create(0.1f, {10, 0})})));
    framesUntilIdle(node);
    EXPECT_EQ(fired, std::vector<int>{10});  // bounce-out first reaches 0.8 at t = 1/3
    EXPECT_NEAR(node->position().x, 10, 1e-3);
}

// The pay button's pop-up: two eased scales in a row, then an endless pulse started from a callback.
TEST_F(ActionTiming, PopUpThenPulse) {
    Node* button = Node::create();
    button->setScale(0);
    auto* pulse =
        RepeatForever::create(Sequence::create({ScaleTo::create(0.2f, 1.1f), ScaleTo::create(0.2f, 1.0f),
                                                ScaleTo::create(0.2f, 0.9f), ScaleTo::create(0.2f, 1.0f)}));
    run(button, Sequence::create({EaseBounceOut::create(ScaleTo::create(0.5f, 1.2f)),
                                  EaseBounceOut::create(ScaleTo::create(0.2f, 1.0f)),
                                  CallFuncN::create([this, pulse](Node* n) { run(n, pulse); })}));
    frames(30);
    EXPECT_FLOAT_EQ(button->scale(), 1.2f);
    frames(12);
    EXPECT_EQ(button->scale(), 1.0f);
    EXPECT_EQ(actions().runningActionCount(button), 1u);  // the sequence ended, the pulse runs
    // Started during frame 42's update, the pulse counts from frame 43.
    frames(12);
    EXPECT_FLOAT_EQ(button->scale(), 1.1f);
    frames(24);
    EXPECT_FLOAT_EQ(button->scale(), 0.9f);
    frames(12 + 48 * 10);  // ten more whole rounds
    EXPECT_FLOAT_EQ(button->scale(), 1.0f);
}

}  // namespace
}  // namespace engine::test
