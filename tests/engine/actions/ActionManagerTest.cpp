#include <memory>
#include <string>
#include <vector>

#include "engine/actions/Composite.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/core/Ptr.h"
#include "tests/engine/actions/ActionFixture.h"

namespace engine::test {
namespace {

// A node that reports its destruction (into a flag it shares, so a late destruction stays safe).
class Probe : public Node {
public:
    using Flag = std::shared_ptr<bool>;
    static Probe* create(Flag destroyed) {
        return autoreleased(new Probe(std::move(destroyed)), [](Probe* p) { return p->init(); });
    }
    ~Probe() override { *destroyed_ = true; }

private:
    explicit Probe(Flag destroyed) : destroyed_(std::move(destroyed)) {}
    Flag destroyed_;
};

Probe::Flag flag() {
    return std::make_shared<bool>(false);
}

class ActionManagerTest : public ActionTest {
protected:
    void drain() { engine_.pool().drain(); }
};

TEST_F(ActionManagerTest, StopsOneByTagAndAll) {
    Node* node = Node::create();
    Action* moveX = run(node, MoveBy::create(1, {60, 0}));
    Action* moveY = run(node, MoveBy::create(1, {0, 60}));
    Action* fade = run(node, FadeTo::create(1, 0));
    moveY->setTag(7);
    fade->setTag(7);
    EXPECT_EQ(actions().actionByTag(7, node), moveY) << "the first with the tag";
    EXPECT_EQ(actions().actionByTag(Action::kNoTag, node), nullptr);

    actions().removeActionByTag(7, node);
    EXPECT_EQ(actions().runningActionCount(node), 2u);
    EXPECT_EQ(actions().actionByTag(7, node), fade);
    actions().removeAction(moveX);
    EXPECT_EQ(actions().runningActionCount(node), 1u);
    EXPECT_EQ(moveX->target(), nullptr) << "a removed action is stopped";

    frames(30);
    EXPECT_EQ(node->position(), Point(0, 0)) << "stopped actions do not move the node";
    EXPECT_NEAR(node->opacity(), 128, 1);
    actions().removeAllActionsFromTarget(node);
    EXPECT_EQ(actions().runningActionCount(node), 0u);
    frames(30);
    EXPECT_NEAR(node->opacity(), 128, 1);
}

TEST_F(ActionManagerTest, PausedTargetsKeepTheirPlaceInTime) {
    Node* node = Node::create();
    run(node, MoveTo::create(0.5f, {100, 0}));
    frames(15);
    actions().pauseTarget(node);
    run(node, FadeTo::create(0.1f, 0));  // unpaused add: the target stays paused
    frames(100);
    EXPECT_NEAR(node->position().x, 50, 1e-3);
    EXPECT_EQ(node->opacity(), 255);
    actions().resumeTarget(node);
    frames(6);
    EXPECT_EQ(node->opacity(), 0);
    frames(9);
    EXPECT_EQ(node->position(), Point(100, 0));

    Node* later = Node::create();
    actions().addAction(MoveBy::create(0.1f, {10, 0}), later, true);  // as for a node not yet on stage
    EXPECT_TRUE(actions().isTargetPaused(later));
    frames(10);
    EXPECT_EQ(later->position().x, 0);
}

// Nothing else holds the node or the action once the pool drains: the manager keeps both until the
// action ends, then lets the node go.
TEST_F(ActionManagerTest, KeepsTargetsAliveWhileTheyHaveActions) {
    const Probe::Flag destroyed = flag();
    Probe* probe = Probe::create(destroyed);
    run(probe, Sequence::create({MoveBy::create(0.1f, {60, 0}), DelayTime::create(0.05f)}));
    drain();
    frames(6);
    EXPECT_FALSE(*destroyed);
    EXPECT_NEAR(probe->position().x, 60, 1e-3);
    frames(3);
    EXPECT_TRUE(*destroyed);
}

TEST_F(ActionManagerTest, OneActionRunsOnOneNodeAtATime) {
    Node* first = Node::create();
    Node* second = Node::create();
    Action* move = run(first, MoveBy::create(0.1f, {60, 0}));
    run(first, move);
    run(second, move);
    EXPECT_EQ(actions().runningActionCount(first), 1u);
    EXPECT_EQ(actions().runningActionCount(second), 0u);
    frames(6);
    EXPECT_NEAR(first->position().x, 60, 1e-3);
    run(second, move);  // done and stopped: free to run again
    frames(6);
    EXPECT_NEAR(second->position().x, 60, 1e-3);
}

// Callbacks that change the manager while it steps.
TEST_F(ActionManagerTest, CallbackStoppingItsOwnNodeEndsEverythingThere) {
    Node* node = Node::create();
    std::vector<std::string> said;
    run(node,
        Sequence::create({DelayTime::create(0.1f), CallFuncN::create([](Node* n) { n->stopAllActions(); }),
                          CallFunc::create([&] { said.push_back("after the stop"); })}));
    run(node, MoveBy::create(1, {60, 0}));
    frames(6);
    const float x = node->position().x;
    frames(6);
    EXPECT_TRUE(said.empty());
    EXPECT_EQ(actions().runningActionCount(node), 0u);
    EXPECT_EQ(node->position().x, x);
}

TEST_F(ActionManagerTest, CallbackStoppingALaterNodeKeepsItFromStepping) {
    const Ptr<Node> first = Node::create();
    const Ptr<Node> second = Node::create();
    const Probe::Flag destroyed = flag();
    Probe* third = Probe::create(destroyed);
    run(first.get(), CallFunc::create([&] {
            second->stopAllActions();
            actions().removeAllActionsFromTarget(third);
        }));
    run(second.get(), MoveBy::create(0.1f, {60, 0}));
    run(third, MoveBy::create(0.1f, {60, 0}));
    drain();  // only the manager holds `third` now
    frames(1);
    EXPECT_EQ(second->position().x, 0);
    EXPECT_TRUE(*destroyed) << "released once the update is over";
}

TEST_F(ActionManagerTest, ActionsAddedByACallbackCountFromTheNextFrame) {
    Node* early = Node::create();
    Node* starter = Node::create();
    Node* late = Node::create();
    run(early, DelayTime::create(1));
    run(starter, CallFunc::create([&] {
            run(early, MoveBy::create(0.1f, {60, 0}));    // a target already stepped this frame
            run(starter, MoveBy::create(0.1f, {60, 0}));  // the one stepping right now
            run(late, MoveBy::create(0.1f, {60, 0}));     // a target not stepped yet
        }));
    frames(1);
    for (Node* node : {early, starter, late}) {
        EXPECT_EQ(node->position().x, 0);
    }
    frames(6);
    for (Node* node : {early, starter, late}) {
        EXPECT_NEAR(node->position().x, 60, 1e-3);
    }
}

// What a callback changes reaches the rest of the same walk: the actions after it on its own node
// and on a later node step (once) or wait exactly as the change says.
TEST_F(ActionManagerTest, ChangesMadeByACallbackReachTheRestOfTheFrame) {
    struct Case {
        const char* what;
        void (*change)(ActionManager& actions, Node* own, Node* later);
        float ownMoved;    // by the move after the callback on its own node, in frame 1
        float laterMoved;  // by the move of the later node, in frame 1
    };
    const float step = 60.0f / 6;  // a 0.1 s move of 60 points, one frame of it
    const Case cases[] = {
        {"nothing", [](ActionManager&, Node*, Node*) {}, step, step},
        {"pauses its own node", [](ActionManager& m, Node* own, Node*) { m.pauseTarget(own); }, 0, step},
        {"pauses the later node", [](ActionManager& m, Node*, Node* later) { m.pauseTarget(later); }, step,
         0},
        {"moves its own list (adds many)",
         [](ActionManager& m, Node* own, Node*) {
             for (int i = 0; i < 16; ++i) {
                 m.addAction(MoveBy::create(0.1f, {0, 60}), own, false);
             }
         },
         step, step},
        {"stops the later node", [](ActionManager&, Node*, Node* later) { later->stopAllActions(); }, step,
         0},
    };
    for (const Case& c : cases) {
        const Ptr<Node> own = Node::create();
        const Ptr<Node> later = Node::create();
        run(own.get(), CallFunc::create([&] { c.change(actions(), own.get(), later.get()); }));
        run(own.get(), MoveBy::create(0.1f, {60, 0}));
        run(later.get(), MoveBy::create(0.1f, {60, 0}));
        frames(1);
        EXPECT_NEAR(own->position().x, c.ownMoved, 1e-3) << c.what;
        EXPECT_EQ(own->position().y, 0) << c.what << ": actions added during the frame wait for the next";
        EXPECT_NEAR(later->position().x, c.laterMoved, 1e-3) << c.what;
        actions().removeAllActions();
    }
}

TEST_F(ActionManagerTest, RemoveSelfTakesTheNodeOutAndWithCleanupEndsItsActions) {
    struct Case {
        bool cleanup;
        bool restRuns;
    };
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        const Probe::Flag destroyed = flag();
        Ptr<Node> parent = Node::create();
        Probe* child = Probe::create(destroyed);
        parent->addChild(child);
        std::vector<int> after;
        run(child,
            Sequence::create({DelayTime::create(0.1f), RemoveSelf::create(c.cleanup),
                              CallFunc::create([&] { after.push_back(frame_); }), DelayTime::create(0.1f)}));
        run(child, MoveBy::create(1, {60, 0}));
        drain();
        frame_ = 0;
        frames(6);
        EXPECT_EQ(parent->childCount(), 0u) << c.cleanup;
        EXPECT_EQ(after.empty(), !c.restRuns) << c.cleanup;
        EXPECT_EQ(*destroyed, c.cleanup) << "nothing holds it once its actions are gone";
        if (!c.cleanup) {
            actions().removeAllActionsFromTarget(child);
            EXPECT_TRUE(*destroyed);
        }
    }
}

TEST_F(ActionManagerTest, CallbackMayRestartTheSequenceItIsIn) {
    Node* node = Node::create();
    std::vector<int> fired;
    Ptr<Action> again;
    again = Sequence::create({DelayTime::create(0.1f), CallFuncN::create([&](Node* n) {
                                  fired.push_back(frame_);
                                  if (fired.size() < 3) {
                                      n->stopAllActions();
                                      run(n, again.get());
                                  }
                              })});
    run(node, again.get());
    frames(30);
    EXPECT_EQ(fired, (std::vector<int>{6, 12, 18}));
    EXPECT_EQ(actions().runningActionCount(node), 0u);
    again = nullptr;
}

// The manager steps repeated moves, turns and sequences of them its own quick way; whatever happens
// to them, the node must end exactly where stepping the very same actions one by one takes it.
TEST_F(ActionManagerTest, RepeatedMovesAndTurnsEndWhereTheirOwnStepsTakeThem) {
    struct World {
        Ptr<Node> node;
        Ptr<MoveBy> move;
        Ptr<Action> repeatedMove;
        Ptr<Action> fade;
        Ptr<Action> repeatedTurn;
        Ptr<Action> repeatedSequence;  // moves and a turn, one after the other
    };
    struct Case {
        const char* what;
        void (*meddle)(int frame, World& world);
    };
    const Case cases[] = {
        {"left alone", [](int, World&) {}},
        {"moved by someone else now and then",
         [](int frame, World& w) {
             if (frame % 7 == 0) {
                 w.node->setPosition(w.node->position() + Point{3, -2});
             }
         }},
        {"turned by someone else",
         [](int frame, World& w) {
             if (frame == 30) {
                 w.node->setRotation(10);
             }
         }},
        {"its repeated move stopped on its own",
         [](int frame, World& w) {
             if (frame == 50) {
                 w.move->stop();
             }
         }},
        {"its repeat stopped behind the manager's back",
         [](int frame, World& w) {
             if (frame == 50) {
                 w.repeatedMove->stop();
             }
         }},
        {"its repeated sequence stopped behind the manager's back",
         [](int frame, World& w) {
             if (frame == 60) {
                 w.repeatedSequence->stop();
             }
         }},
    };
    const auto make = [](Node* node) {
        World w{node,
                MoveBy::create(1.5f, {40, 10}),
                nullptr,
                FadeTo::create(2.9f, 0),
                RepeatForever::create(RotateBy::create(2.0f, 90)),
                RepeatForever::create(
                    Sequence::create({MoveBy::create(0.7f, {-15, 5}), RotateBy::create(0.4f, -30),
                                      MoveBy::create(0.5f, {5, 5})}))};
        w.repeatedMove = RepeatForever::create(w.move.get());
        node->setPosition(100, 200);
        return w;
    };
    constexpr int kFrames = 170;  // past a round end of both, before the fade between them ends
    for (const Case& c : cases) {
        World managed = make(Node::create());
        World byHand = make(Node::create());
        for (Action* action : {managed.repeatedMove.get(), managed.fade.get(), managed.repeatedTurn.get(),
                               managed.repeatedSequence.get()}) {
            run(managed.node.get(), action);
        }
        for (Action* action : {byHand.repeatedMove.get(), byHand.fade.get(), byHand.repeatedTurn.get(),
                               byHand.repeatedSequence.get()}) {
            action->startWithTarget(byHand.node.get());
        }
        for (int frame = 1; frame <= kFrames; ++frame) {
            c.meddle(frame, managed);
            c.meddle(frame, byHand);
            frames(1);
            for (Action* action : {byHand.repeatedMove.get(), byHand.fade.get(), byHand.repeatedTurn.get(),
                                   byHand.repeatedSequence.get()}) {
                action->step(kFrame);
            }
            ASSERT_EQ(managed.node->position(), byHand.node->position()) << c.what << ", frame " << frame;
            ASSERT_EQ(managed.node->rotation(), byHand.node->rotation()) << c.what << ", frame " << frame;
            ASSERT_EQ(managed.node->opacity(), byHand.node->opacity()) << c.what << ", frame " << frame;
        }
        actions().removeAllActions();
    }
}

// Targets come and go by the hundred: the manager forgets the ones whose actions ended and, now and
// then, packs the rest. Whatever ended, the others keep their order, their own actions and their
// lookups, and a forgotten target that gets an action again comes last.
TEST_F(ActionManagerTest, TargetsWhoseActionsEndLeaveTheOthersAsTheyWere) {
    struct Case {
        const char* what;
        bool (*ends)(int i);  // whether target i runs a short action only
    };
    constexpr int kTargets = 300;
    const Case cases[] = {
        {"every other", [](int i) { return i % 2 == 0; }},
        {"the first two thirds", [](int i) { return i < 2 * kTargets / 3; }},
        {"all but the last", [](int i) { return i != kTargets - 1; }},
        {"a few", [](int i) { return i % 50 == 7; }},
    };
    for (const Case& c : cases) {
        std::vector<Ptr<Node>> nodes;
        std::vector<const Node*> kept;
        for (int i = 0; i < kTargets; ++i) {
            nodes.emplace_back(Node::create());
            Node* node = nodes.back().get();
            run(node, DelayTime::create(c.ends(i) ? 0.05f : 10.0f))->setTag(i);
            if (!c.ends(i)) {
                run(node, MoveBy::create(10, {60, 0}));
                kept.push_back(node);
            }
        }
        drain();    // the test and the manager alone hold the nodes now
        frames(4);  // the short ones end in frame 3
        ASSERT_EQ(actions().targets(), kept) << c.what;
        for (int i = 0; i < kTargets; ++i) {
            const Node* node = nodes[static_cast<std::size_t>(i)].get();
            EXPECT_EQ(actions().runningActionCount(node), c.ends(i) ? 0u : 2u) << c.what << ", target " << i;
            EXPECT_EQ(actions().actionByTag(i, node) == nullptr, c.ends(i)) << c.what << ", target " << i;
            EXPECT_EQ(node->referenceCount(), c.ends(i) ? 1u : 2u)
                << c.what << ": released when its last ends";
        }
        // Back again: each forgotten target after every one still running, in the order it comes.
        for (int i = kTargets - 1; i >= 0; --i) {
            if (c.ends(i)) {
                run(nodes[static_cast<std::size_t>(i)].get(), MoveBy::create(10, {60, 0}));
                kept.push_back(nodes[static_cast<std::size_t>(i)].get());
            }
        }
        EXPECT_EQ(actions().targets(), kept) << c.what;
        frames(6);
        for (int i = 0; i < kTargets; ++i) {
            const float steps = c.ends(i) ? 6 : 10;  // a 10 s move of 60 points: 0.1 a frame
            EXPECT_NEAR(nodes[static_cast<std::size_t>(i)]->position().x, 0.1f * steps, 1e-3)
                << c.what << ", target " << i << ": one step a frame";
        }
        actions().removeAllActions();
    }
}

// An action that ends the actions of another node as it goes (a callback whose captured state
// does so when destroyed) while the manager is removing a target's actions, one after the other:
// the removal goes on over exactly the slots it started with.
TEST_F(ActionManagerTest, RemovingActionsWhoseDestructionStopsOthers) {
    struct Case {
        const char* what;
        void (*remove)(ActionManager& actions, Node* first);
    };
    const Case cases[] = {
        {"the target's actions", [](ActionManager& m, Node* first) { m.removeAllActionsFromTarget(first); }},
        {"all actions", [](ActionManager& m, Node*) { m.removeAllActions(); }},
    };
    for (const Case& c : cases) {
        const Ptr<Node> first = Node::create();
        const Ptr<Node> other = Node::create();
        // Ends `other`'s actions when the callback that alone holds it is destroyed.
        std::shared_ptr<void> stopsOther(nullptr, [&](void*) { other->stopAllActions(); });
        run(first.get(), CallFunc::create([held = std::move(stopsOther)] {}));
        Action* later = run(first.get(), MoveBy::create(1, {60, 0}));
        Ptr<Action> keepLater = later;
        run(other.get(), MoveBy::create(1, {60, 0}));
        Node* third = Node::create();
        Action* thirds = run(third, MoveBy::create(1, {60, 0}));
        drain();  // the manager alone holds the callback now
        c.remove(actions(), first.get());
        EXPECT_EQ(later->target(), nullptr) << c.what << ": the later action was stopped too";
        EXPECT_EQ(actions().runningActionCount(first.get()), 0u) << c.what;
        EXPECT_EQ(actions().runningActionCount(other.get()), 0u) << c.what;
        const bool allGone = std::string(c.what) == "all actions";
        EXPECT_EQ(actions().targets().size(), allGone ? 0u : 1u) << c.what;
        if (!allGone) {
            EXPECT_EQ(actions().actionByTag(Action::kNoTag, third), nullptr);
            EXPECT_EQ(thirds->target(), third) << c.what << ": a target nobody touched runs on";
        }
        actions().removeAllActions();
    }
}

}  // namespace
}  // namespace engine::test
