/*
 * Covers the life of nodes in a tree: drawing order, entering and leaving the stage, clean-up,
 * destruction, and changes made while the tree is being walked. Probe nodes write their lifecycle
 * steps into the fixture's journal, and the tests compare that list entry by entry. Actions and
 * timers advance by counted frames of 1/60 s, so positions can be worked out. Stepping a frame
 * also empties the autorelease pool, after which a raw pointer holds good only while something
 * else owns the node.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/actions/Composite.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Node.h"
#include "tests/engine/scene/EngineFixture.h"

namespace {

using engine::Node;
using engine::Point;

// Writes its lifecycle into a shared log, and runs a hook on enter when asked.
class Probe : public Node {
public:
    // The log is borrowed and is written to even from the destructor, so it has to outlive the
    // node.
    static Probe* create(std::string name, std::vector<std::string>* log) {
        auto* p = new Probe(std::move(name), log);
        p->init();
        return engine::autoreleased(p);
    }
    ~Probe() override { log_->push_back("dtor " + name_); }
    // Writes its line before the base call, since that call enters the children: a parent is
    // logged ahead of them. The hook comes after, once the children have been entered.
    void onEnter() override {
        log_->push_back("enter " + name_);
        Node::onEnter();
        if (onEnterHook) {
            onEnterHook();
        }
    }
    void onExit() override {
        log_->push_back("exit " + name_);
        Node::onExit();
    }
    void cleanup() override {
        log_->push_back("cleanup " + name_);
        Node::cleanup();
    }

    std::function<void()> onEnterHook;

private:
    Probe(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}
    std::string name_;
    std::vector<std::string>* log_;
};

std::vector<int> tagsOf(const Node& parent) {
    std::vector<int> tags;
    for (const auto& child : parent.children()) {
        tags.push_back(child->tag());
    }
    return tags;
}

class NodeTree : public enginetest::EngineTest {};

TEST_F(NodeTree, DrawingOrderIsZThenArrivalAndReorderingMovesBehindEqualZ) {
    Node* parent = Node::create();
    const int zs[] = {0, -1, 0, 2, -1};
    for (int tag = 1; tag <= 5; ++tag) {
        parent->addChild(Node::create(), zs[tag - 1], tag);
    }
    // Tags 2 and 5 share z -1, 1 and 3 share z 0, and 4 has z 2; equal z keeps the order of
    // adding.
    EXPECT_EQ(tagsOf(*parent), (std::vector<int>{2, 5, 1, 3, 4}));

    parent->reorderChild(parent->childByTag(1), 0);  // same z: goes after the other z 0
    EXPECT_EQ(tagsOf(*parent), (std::vector<int>{2, 5, 3, 1, 4}));

    parent->childByTag(4)->setZOrder(-1);  // joins the z -1 group at its end
    EXPECT_EQ(tagsOf(*parent), (std::vector<int>{2, 5, 4, 3, 1}));
    EXPECT_EQ(parent->childByTag(4)->zOrder(), -1);
}

TEST_F(NodeTree, ChildByTagFindsTheFirstInDrawingOrderAndRemovalByTagTakesOnlyIt) {
    Node* parent = Node::create();
    Node* back = Node::create();
    Node* front = Node::create();
    // The front node is added first, so a search in order of adding would find it; the lower z
    // makes back the match.
    parent->addChild(front, 5, 999);
    parent->addChild(back, 1, 999);
    EXPECT_EQ(parent->childByTag(999), back);
    EXPECT_EQ(parent->childByTag(7), nullptr);

    parent->removeChildByTag(999);
    EXPECT_EQ(parent->childByTag(999), front);
    EXPECT_EQ(back->parent(), nullptr);
    EXPECT_EQ(parent->childCount(), 1u);
}

TEST_F(NodeTree, EnterExitCleanupGoParentFirstAndDestructionFollowsRemoval) {
    engine::Scene* scene = runScene();
    std::vector<std::string>& log = journal;
    Probe* a = Probe::create("A", &log);
    Probe* b = Probe::create("B", &log);
    b->addChild(Probe::create("D", &log));
    a->addChild(b);
    a->addChild(Probe::create("C", &log));

    scene->addChild(a);
    EXPECT_EQ(log, (std::vector<std::string>{"enter A", "enter B", "enter D", "enter C"}));
    EXPECT_TRUE(a->isRunning());
    frames(1);  // the pool lets go: only the tree holds the nodes now

    log.clear();
    a->removeFromParent();
    // Each stage runs through the whole subtree before the next begins. A's destructor body runs
    // before its children are released, hence "dtor A" comes before theirs. The pointer a dangles
    // from here on.
    EXPECT_EQ(log,
              (std::vector<std::string>{"exit A", "exit B", "exit D", "exit C", "cleanup A", "cleanup B",
                                        "cleanup D", "cleanup C", "dtor A", "dtor B", "dtor D", "dtor C"}));
}

TEST_F(NodeTree, RemovalWithoutCleanupKeepsActionsAndTimersForTheNextEntry) {
    engine::Scene* scene = runScene();
    for (const bool cleanup : {false, true}) {
        SCOPED_TRACE(cleanup ? "with cleanup" : "without cleanup");
        engine::Ptr<Node> node = Node::create();
        scene->addChild(node.get());
        node->runAction(engine::MoveBy::create(1.0f, {60, 0}));
        int fired = 0;
        node->schedule(
            "tick", [&](float) { ++fired; }, 0);
        frames(10);
        // Ten frames are a sixth of the one-second move, so 10 of its 60 units; a timer with
        // interval 0 fires once a frame.
        EXPECT_NEAR(node->position().x, 10, 1e-3);
        EXPECT_EQ(fired, 10);

        node->removeFromParent(cleanup);
        frames(10);  // off stage: nothing moves
        EXPECT_NEAR(node->position().x, 10, 1e-3);
        EXPECT_EQ(fired, 10);

        scene->addChild(node.get());
        frames(10);
        // Left in place, the action and the timer go on from where they stopped and reach 20;
        // after a clean-up both are gone and the values stay at 10.
        EXPECT_NEAR(node->position().x, cleanup ? 10 : 20, 1e-3);
        EXPECT_EQ(fired, cleanup ? 10 : 20);
        // Removal without an argument cleans up, which drops the timer that refers to fired before
        // this pass ends.
        node->removeFromParent();
    }
}

TEST_F(NodeTree, ANodeKeptOnlyByItsActionsGoesAtTheEngineShutdown) {
    engine::Scene* scene = runScene();
    Probe* orphan = Probe::create("orphan", &journal);
    scene->addChild(orphan);
    orphan->runAction(engine::RepeatForever::create(engine::RotateBy::create(1, 90)));
    frames(1);
    orphan->removeFromParent(false);  // no clean-up: the endless action keeps it
    frames(1);
    // Neither a cleanup nor a dtor line is there: the node is off stage but alive, held by its
    // action.
    EXPECT_EQ(journal, (std::vector<std::string>{"enter orphan", "exit orphan"}));
    shutDown();
    EXPECT_EQ(journal.back(), "dtor orphan");
}

TEST_F(NodeTree, ActionsOfANodeOffStageWaitUntilItEnters) {
    engine::Scene* scene = runScene();
    Node* node = Node::create();
    node->runAction(engine::MoveTo::create(0.5f, {100, 0}));
    // The action holds the node, so it survives these frames outside the tree, and none of the
    // half second is used up. The 15 frames on stage then cover half the move, 50 of 100.
    frames(15);
    EXPECT_EQ(node->position().x, 0);
    scene->addChild(node);
    frames(15);
    EXPECT_NEAR(node->position().x, 50, 1e-3);
}

TEST_F(NodeTree, RemovingNodesWhileTheTreeIsWalkedIsSafe) {
    engine::Scene* scene = runScene();
    std::vector<std::string>& log = journal;

    // A child that removes its next sibling when it enters: the sibling never enters.
    Node* group = Node::create();
    Probe* first = Probe::create("first", &log);
    Probe* second = Probe::create("second", &log);
    group->addChild(first);
    group->addChild(second);
    first->onEnterHook = [group, second] { group->removeChild(second); };
    scene->addChild(group);
    // There is no exit line for second: it had not entered, so its removal just cleans it up.
    EXPECT_EQ(log, (std::vector<std::string>{"enter first", "cleanup second"}));
    EXPECT_EQ(group->childCount(), 1u);

    // A node that removes itself in its own timer, and an action that removes its own node's parent.
    Node* self = Node::create();
    scene->addChild(self);
    self->scheduleOnce(
        "leave", [self](float) { self->removeFromParent(); }, 0.1f);
    Node* holder = Node::create();
    Node* mover = Node::create();
    holder->addChild(mover);
    scene->addChild(holder);
    mover->runAction(
        engine::Sequence::create({engine::DelayTime::create(0.1f),
                                  engine::CallFunc::create([holder] { holder->removeFromParent(); })}));
    // Five frames are 0.083 s, short of the 0.1 s that both wait for, so group, self and holder
    // are still there.
    frames(5);
    EXPECT_EQ(scene->childCount(), 3u);
    frames(1);                           // 0.1 s: both leave in the same frame
    EXPECT_EQ(scene->childCount(), 1u);  // only `group` is left
    frames(5);
}

TEST_F(NodeTree, RemoveAllChildrenCopesWithAChildThatRemovesASiblingOnExit) {
    engine::Scene* scene = runScene();
    std::vector<std::string>& log = journal;
    Node* parent = Node::create();
    scene->addChild(parent);
    struct Remover : Node {
        Node* victim = nullptr;
        void onExit() override {
            Node::onExit();
            // The victim may already have been detached when this runs; the check keeps it from
            // being removed twice.
            if (victim->parent() != nullptr) {
                victim->removeFromParent();
            }
        }
    };
    auto* remover = engine::autoreleased(new Remover());
    Probe* victim = Probe::create("victim", &log);
    remover->victim = victim;
    parent->addChild(remover);
    parent->addChild(victim);
    // Empties the pool, so that the tree alone holds the victim and its destructor line can appear
    // during the removal.
    frames(1);
    parent->removeAllChildren();
    EXPECT_EQ(parent->childCount(), 0u);
    // The victim left once: exit, cleanup by its own removal, then gone.
    EXPECT_EQ(log,
              (std::vector<std::string>{"enter victim", "exit victim", "cleanup victim", "dtor victim"}));
}

TEST_F(NodeTree, OpacityAndColourCascadeOnlyWhereSwitchedOn) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    parent->setColor({255, 0, 128});
    child->setOpacity(128);
    EXPECT_EQ(child->displayedOpacity(), 128);
    EXPECT_EQ(child->displayedColor(), (engine::Color3B{255, 255, 255}));
    // Switching the cascade on also applies to values set earlier: 128 * 128 / 255 gives 64, and
    // the white child shows the parent's colour.
    parent->setCascadeOpacity(true);
    parent->setCascadeColor(true);
    EXPECT_EQ(child->displayedOpacity(), 64);
    EXPECT_EQ(child->displayedColor(), (engine::Color3B{255, 0, 128}));
}

TEST_F(NodeTree, ANodeIsNeverTheChildOfTwoParents) {
    Node* a = Node::create();
    Node* b = Node::create();
    Node* child = Node::create();
    a->addChild(child);
    // The second add is refused and not turned into a move: the child stays with a.
    b->addChild(child);
    EXPECT_EQ(child->parent(), a);
    EXPECT_EQ(b->childCount(), 0u);
}

}  // namespace
