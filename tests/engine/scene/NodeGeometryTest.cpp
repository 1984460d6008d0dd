/*
 * Checks how nodes map points between their own space and the world, and what their bounding boxes
 * are in the parent. A table pairs a builder for a small tree with a local point, its expected
 * world point and the expected box, and one loop converts each point there and back. No scene is
 * run, so the transforms have to work on trees that are off stage.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "tests/engine/scene/EngineFixture.h"

namespace {

using engine::Node;
using engine::Point;
using engine::Rect;

struct GeometryCase {
    std::string name;
    std::function<Node*(Node* parent)> build;  // returns the node under test, a child of `parent`
    Point local;
    Point world;
    Rect box;  // in the node's parent
};

class NodeGeometry : public enginetest::EngineTest {};

Node* box100x50(Node* parent, Point anchor, Point position) {
    Node* n = Node::create();
    n->setContentSize({100, 50});
    n->setAnchorPoint(anchor);
    n->setPosition(position);
    parent->addChild(n);
    return n;
}

TEST_F(NodeGeometry, TransformsCarryPointsAndBoxesBetweenSpaces) {
    const std::vector<GeometryCase> cases = {
        {"the anchor sits on the position",
         [](Node* p) {
             // Half the size is 50 by 25, so the corner lands at 200 - 50, 100 - 25.
             return box100x50(p, {0.5f, 0.5f}, {200, 100});
         },
         {0, 0},
         {150, 75},
         {150, 75, 100, 50}},
        {"scale x and y stretch about the anchor",
         [](Node* p) {
             // The scaled size is 200 by 25, which puts the corner at 200 - 100, 100 - 12.5.
             Node* n = box100x50(p, {0.5f, 0.5f}, {200, 100});
             n->setScaleX(2);
             n->setScaleY(0.5f);
             return n;
         },
         {0, 0},
         {100, 87.5f},
         {100, 87.5f, 200, 25}},
        {"rotation is clockwise in degrees",
         [](Node* p) {
             // The local point lies 50 to the right of the anchor; a clockwise quarter turn puts
             // it 50 below, at 200, 50. The box swaps width and height around the same centre.
             Node* n = box100x50(p, {0.5f, 0.5f}, {200, 100});
             n->setRotation(90);
             return n;
         },
         {100, 25},
         {200, 50},
         {175, 50, 50, 100}},
        {"a layer is placed by its corner and scales about its centre",
         [](Node* p) {
             // Unscaled, the corner is at 10, 20 and the centre at 60, 45. Doubling about that
             // centre gives 60 - 100, 45 - 50.
             engine::Layer* l = engine::Layer::create();
             l->setContentSize({100, 50});
             l->setPosition(10, 20);
             l->setScale(2);
             p->addChild(l);
             return l;
         },
         {0, 0},
         {-40, -5},
         {-40, -5, 200, 100}},
        {"a parent's position and scale carry to its children",
         [](Node* p) {
             // World x is 100 + 2 * (10 + 5) and y is 100 + 2 * 10. The box shows no doubling, as
             // it is measured inside the scaled parent.
             Node* parent = Node::create();
             parent->setPosition(100, 100);
             parent->setScale(2);
             p->addChild(parent);
             return box100x50(parent, {0, 0}, {10, 10});
         },
         {5, 0},
         {130, 120},
         {10, 10, 100, 50}},
        {"a turned parent turns its child's world position",
         [](Node* p) {
             // The child's offset 10, 0 turns into 0, 10, which gives 100, 110; its box in the
             // parent is unchanged.
             Node* parent = Node::create();
             parent->setPosition(100, 100);
             parent->setRotation(-90);  // counter-clockwise
             p->addChild(parent);
             return box100x50(parent, {0, 0}, {10, 0});
         },
         {0, 0},
         {100, 110},
         {10, 0, 100, 50}},
    };
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(c.name);
        Node* root = Node::create();
        Node* node = c.build(root);
        const Point world = node->convertToWorldSpace(c.local);
        EXPECT_NEAR(world.x, c.world.x, 1e-3);
        EXPECT_NEAR(world.y, c.world.y, 1e-3);
        // The way back has to undo the way out; the tolerance absorbs float rounding.
        const Point back = node->convertToNodeSpace(world);
        EXPECT_NEAR(back.x, c.local.x, 1e-3);
        EXPECT_NEAR(back.y, c.local.y, 1e-3);
        const Rect box = node->boundingBox();
        EXPECT_NEAR(box.origin.x, c.box.origin.x, 1e-3);
        EXPECT_NEAR(box.origin.y, c.box.origin.y, 1e-3);
        EXPECT_NEAR(box.size.width, c.box.size.width, 1e-3);
        EXPECT_NEAR(box.size.height, c.box.size.height, 1e-3);
    }
}

TEST_F(NodeGeometry, LayersAndScenesCoverTheDesignArea) {
    engine::Layer* layer = engine::Layer::create();
    EXPECT_EQ(layer->contentSize(), (engine::Size{1280, 768}));
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    // The anchor is ignored for placing, so the box starts at the origin and not half a size to
    // the left.
    EXPECT_EQ(layer->boundingBox(), (Rect{0, 0, 1280, 768}));
    EXPECT_EQ(engine::Scene::create()->contentSize(), (engine::Size{1280, 768}));
    EXPECT_EQ(Node::create()->anchorPoint(), (Point{0, 0}));
}

}  // namespace
