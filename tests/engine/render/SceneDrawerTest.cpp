#include <functional>
#include <string>
#include <vector>

#include "engine/core/ExactFit.h"
#include "engine/core/Ptr.h"
#include "engine/render/DrawList.h"
#include "engine/render/SceneDrawer.h"
#include "engine/scene/LayerColor.h"
#include "tests/engine/scene/EngineFixture.h"

namespace {

// A root and three coloured squares, each the child of the one before, each placed, turned,
// scaled and anchored so that every part of a transform counts.
struct Tree {
    engine::Ptr<engine::Node> root{engine::Node::create()};
    engine::LayerColor* parent = make(root.get(), {10, 200, 30, 255}, {100, 120});
    engine::LayerColor* child = make(parent, {200, 10, 30, 255}, {30, 40});
    engine::LayerColor* grandchild = make(child, {10, 30, 200, 255}, {-12, 8});

    static engine::LayerColor* make(engine::Node* under, engine::Color4B color, engine::Point at) {
        engine::LayerColor* square = engine::LayerColor::create(color, 50, 40);
        square->setIgnoreAnchorPointForPosition(false);
        square->setAnchorPoint({0.25f, 0.75f});
        square->setPosition(at);
        square->setRotation(17);
        square->setScale(1.3f);
        under->addChild(square);
        return square;
    }
};

std::vector<engine::DrawVertex> draw(const engine::Node& root) {
    engine::SceneDrawer drawer;
    engine::DrawList list;
    drawer.buildTree(root, engine::ExactFit({1280, 768}, {1280, 768}), list);
    return list.vertices();
}

std::vector<float> places(const std::vector<engine::DrawVertex>& vertices) {
    std::vector<float> out;
    for (const engine::DrawVertex& v : vertices) {
        out.push_back(v.x);
        out.push_back(v.y);
    }
    return out;
}

struct Change {
    std::string name;
    std::function<void(Tree&)> apply;
};

class SceneDrawerTest : public enginetest::EngineTest {};

// The walk keeps each node's world transform from frame to frame. After any change of a node or of
// one of its parents, what it draws is exactly what a tree drawn for the first time in that state
// draws: nothing kept is stale.
TEST_F(SceneDrawerTest, AKeptTransformIsRecomputedAfterAChangeOfTheNodeOrAnyParent) {
    const std::vector<Change> changes = {
        {"the node moves", [](Tree& t) { t.grandchild->setPosition(40, -3); }},
        {"the parent moves", [](Tree& t) { t.child->setPosition(5, 60); }},
        {"the grandparent moves", [](Tree& t) { t.parent->setPosition(300, 90); }},
        {"the node scales", [](Tree& t) { t.grandchild->setScaleX(0.5f); }},
        {"the parent scales", [](Tree& t) { t.child->setScaleY(2.5f); }},
        {"the grandparent scales", [](Tree& t) { t.parent->setScale(0.7f); }},
        {"the node turns", [](Tree& t) { t.grandchild->setRotation(-40); }},
        {"the grandparent turns", [](Tree& t) { t.parent->setRotation(90); }},
        {"the node's anchor",
         [](Tree& t) {
             t.grandchild->setAnchorPoint({1, 0});
         }},
        {"the parent's anchor",
         [](Tree& t) {
             t.child->setAnchorPoint({0.5f, 0.5f});
         }},
        {"the parent's size under its anchor",
         [](Tree& t) {
             t.child->setContentSize({80, 10});
         }},
        {"the parent's anchor ignored", [](Tree& t) { t.child->setIgnoreAnchorPointForPosition(true); }},
        {"the node is reordered", [](Tree& t) { t.child->reorderChild(t.grandchild, -1); }},
        {"the parent goes behind its own parent", [](Tree& t) { t.parent->reorderChild(t.child, -1); }},
        {"the node moves to its grandparent",
         [](Tree& t) {
             engine::Ptr<engine::Node> keep(t.grandchild);
             t.grandchild->removeFromParent(false);
             t.parent->addChild(t.grandchild);
         }},
        {"the parent moves to the root",
         [](Tree& t) {
             engine::Ptr<engine::Node> keep(t.child);
             t.child->removeFromParent(false);
             t.root->addChild(t.child);
         }},
        {"the grandparent is hidden, changed and shown again",
         [](Tree& t) {
             t.parent->setVisible(false);
             draw(*t.root);
             t.parent->setPosition(-20, 400);
             draw(*t.root);
             t.parent->setVisible(true);
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        Tree kept;
        const std::vector<float> before = places(draw(*kept.root));
        draw(*kept.root);  // a second frame, drawn from what the first kept
        change.apply(kept);
        const std::vector<float> after = places(draw(*kept.root));

        Tree fresh;
        change.apply(fresh);
        EXPECT_EQ(after, places(draw(*fresh.root)));
        EXPECT_NE(after, before) << "the change shows";
    }
}

// A subtree drawn on its own starts from its parent's whole transform; the next walk of the whole
// tree draws it as before.
TEST_F(SceneDrawerTest, ASubtreeDrawnOnItsOwnLeavesTheWholeTreesWalkRight) {
    Tree tree;
    const std::vector<float> whole = places(draw(*tree.root));
    const std::vector<float> alone = places(draw(*tree.child));
    ASSERT_EQ(alone.size(), whole.size() - 8);  // the parent's square is not drawn
    for (std::size_t i = 0; i < alone.size(); ++i) {
        EXPECT_NEAR(alone[i], whole[i + 8], 1e-3) << i;
    }
    EXPECT_EQ(places(draw(*tree.root)), whole);
}

}  // namespace
