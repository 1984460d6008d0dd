/*
 * Runs timed actions on a bare node and reads its properties back after a counted number of engine
 * frames, where 6 frames pass 0.1 s. A table of actions is checked halfway and at the end. The
 * other tests ask for exact end values, let relative moves overlap with other changes, and follow
 * instant actions through a sequence.
 */
#include <algorithm>
#include <array>
#include <functional>

#include "engine/actions/Composite.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "tests/engine/actions/ActionFixture.h"

namespace engine::test {
namespace {

using IntervalActions = ActionTest;

// One property action per row, each 0.2 s long (12 frames): the node's state at 6 frames (half)
// and at 12 (the end), from a start state set up by the row.
TEST_F(IntervalActions, EachActionIsHalfwayAtHalfTimeAndAtItsEndOnTime) {
    using Pair = std::array<double, 2>;
    // The loop calls setUp, make and read in that order on a new node for each row. They are
    // functions because no node exists yet when the table is built.
    struct Case {
        const char* name;
        std::function<void(Node*)> setUp;
        std::function<FiniteTimeAction*()> make;
        std::function<Pair(const Node*)> read;
        Pair half;
        Pair end;
        // Used as given at half time but capped at 1e-3 at the end, so the 0.5 that allows for
        // rounding halfway through a fade does not loosen the final check.
        double tolerance;
    };
    auto pos = [](const Node* n) { return Pair{n->position().x, n->position().y}; };
    auto scale = [](const Node* n) { return Pair{n->scaleX(), n->scaleY()}; };
    auto rotation = [](const Node* n) { return Pair{n->rotation(), 0}; };
    auto opacity = [](const Node* n) { return Pair{static_cast<double>(n->opacity()), 0}; };
    auto none = [](Node*) {};
    // The RotateTo rows tell the path from the result: 350 to 10 climbs 20 degrees through 360,
    // yet must end on 10 and not 370. RotateBy keeps whole turns, 30 + 720 = 750. ScaleBy
    // multiplies the start, 1.5 x 2 = 3, with 2.25 midway.
    const Case cases[] = {
        {"MoveBy",
         [](Node* n) { n->setPosition(10, 20); },
         [] {
             return MoveBy::create(0.2f, {30, -10});
         },
         pos,
         {25, 15},
         {40, 10},
         1e-3},
        {"JumpBy, one hop",
         none,
         [] {
             return JumpBy::create(0.2f, {40, 0}, 50, 1);
         },
         pos,
         {20, 50},
         {40, 0},
         1e-3},
        {"JumpTo, two hops: down between them",
         none,
         [] {
             // At half time the first of the two hops has just landed, so the height adds nothing
             // and y is only the straight-line share, 20 / 2 = 10.
             return JumpTo::create(0.2f, {100, 20}, 30, 2);
         },
         pos,
         {50, 10},
         {100, 20},
         1e-3},
        {"ScaleTo uniform", none, [] { return ScaleTo::create(0.2f, 3); }, scale, {2, 2}, {3, 3}, 1e-5},
        {"ScaleTo per axis",
         none,
         [] { return ScaleTo::create(0.2f, 2, 0.5f); },
         scale,
         {1.5, 0.75},
         {2, 0.5},
         1e-5},
        {"ScaleBy",
         [](Node* n) { n->setScale(1.5f); },
         [] { return ScaleBy::create(0.2f, 2); },
         scale,
         {2.25, 2.25},
         {3, 3},
         1e-5},
        {"RotateTo the short way forward",
         [](Node* n) { n->setRotation(350); },
         [] { return RotateTo::create(0.2f, 10); },
         rotation,
         {360, 0},
         {10, 0},
         1e-3},
        {"RotateTo the short way back",
         [](Node* n) { n->setRotation(10); },
         [] { return RotateTo::create(0.2f, 350); },
         rotation,
         {0, 0},
         {350, 0},
         1e-3},
        {"RotateBy whole turns",
         [](Node* n) { n->setRotation(30); },
         [] { return RotateBy::create(0.2f, 720); },
         rotation,
         {390, 0},
         {750, 0},
         1e-3},
        {"FadeTo",
         [](Node* n) { n->setOpacity(200); },
         [] { return FadeTo::create(0.2f, 100); },
         opacity,
         {150, 0},
         {100, 0},
         0},
        // half of 255 rounds either way
        {"FadeIn from transparent",
         [](Node* n) { n->setOpacity(255); },
         [] { return FadeIn::create(0.2f); },
         opacity,
         {127.5, 0},
         {255, 0},
         0.5},
        {"FadeOut from opaque",
         [](Node* n) { n->setOpacity(0); },
         [] { return FadeOut::create(0.2f); },
         opacity,
         {127.5, 0},
         {0, 0},
         0.5},
    };
    for (const Case& c : cases) {
        Node* node = Node::create();
        c.setUp(node);
        run(node, c.make());
        frames(6);
        const Pair half = c.read(node);
        EXPECT_NEAR(half[0], c.half[0], c.tolerance) << c.name;
        EXPECT_NEAR(half[1], c.half[1], c.tolerance) << c.name;
        frames(6);
        const Pair end = c.read(node);
        EXPECT_NEAR(end[0], c.end[0], std::min(c.tolerance, 1e-3)) << c.name;
        EXPECT_NEAR(end[1], c.end[1], std::min(c.tolerance, 1e-3)) << c.name;
        EXPECT_EQ(actions().runningActionCount(node), 0u) << c.name;
    }
}

// The floats are compared with ==, so the target itself has to be set at the end: a sum such as
// 0.1f + (0.3f - 0.1f) may be a rounding step off. The rotation must also read 10, not 370.
TEST_F(IntervalActions, ToFormsLandExactlyOnTheValueAskedFor) {
    Node* node = Node::create();
    node->setPosition(0.1f, 0.7f);
    node->setRotation(350);
    node->setScale(0.3f);
    run(node, Spawn::create({MoveTo::create(0.35f, {0.3f, 123.456f}), RotateTo::create(0.35f, 10),
                             ScaleTo::create(0.35f, 0.7f, 1.9f), FadeTo::create(0.35f, 17)}));
    framesUntilIdle(node);
    EXPECT_EQ(node->position(), Point(0.3f, 123.456f));
    EXPECT_EQ(node->rotation(), 10.0f);
    EXPECT_EQ(node->scaleX(), 0.7f);
    EXPECT_EQ(node->scaleY(), 1.9f);
    EXPECT_EQ(node->opacity(), 17);
}

// Moves by others while a MoveBy runs (a second MoveBy, a drag) are kept, not overwritten.
TEST_F(IntervalActions, MoveByAddsToOtherMoves) {
    Node* node = Node::create();
    run(node, MoveBy::create(0.2f, {60, 0}));
    run(node, MoveBy::create(0.1f, {0, 30}));
    frames(6);
    EXPECT_NEAR(node->position().x, 30, 1e-3);
    EXPECT_NEAR(node->position().y, 30, 1e-3);
    node->setPosition(node->position() + Point(0, 100));  // dragged up meanwhile
    // Only the first move still has time left. If it wrote its own start plus its share, y would
    // fall back and lose both the 30 and the 100; adding to the current position keeps 30 + 100 =
    // 130.
    frames(6);
    EXPECT_NEAR(node->position().x, 60, 1e-3);
    EXPECT_NEAR(node->position().y, 130, 1e-3);
}

TEST_F(IntervalActions, ShowAndHideActWhenTheSequenceReachesThem) {
    Node* node = Node::create();
    run(node, Sequence::create({Hide::create(), DelayTime::create(0.1f), Show::create()}));
    // The 0.1 s delay ends on frame 6, and Show must act within that same frame: the node is still
    // hidden after frame 5 and visible after frame 6.
    frames(1);
    EXPECT_FALSE(node->isVisible());
    frames(4);
    EXPECT_FALSE(node->isVisible());
    frames(1);
    EXPECT_TRUE(node->isVisible());
}

}  // namespace
}  // namespace engine::test
