// The player's node inspector on the game's own scenes: pointing at a picture names that picture,
// not the full-screen layer or backdrop drawn around it.
#include "apps/pantrio/SceneInspector.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "engine/director/Director.h"
#include "engine/engine/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/support/Sim.h"

namespace {

using pantrio::player::nodeAt;

// The first sprite of the running scene, in drawing order, whose frame name the test wants.
engine::Sprite* findSprite(engine::Node& node, const std::function<bool(const std::string&)>& wanted) {
    if (auto* sprite = dynamic_cast<engine::Sprite*>(&node);
        sprite != nullptr && wanted(sprite->frameName())) {
        return sprite;
    }
    for (const auto& child : node.children()) {
        if (engine::Sprite* found = findSprite(*child, wanted)) {
            return found;
        }
    }
    return nullptr;
}

engine::Point centre(const engine::Node& node) {
    const engine::Size s = node.contentSize();
    return node.convertToWorldSpace({s.width / 2, s.height / 2});
}

struct PickCase {
    const char* scene;  // script lines that bring the scene up
    const char* frame;  // a frame name the picture starts with
    std::uint32_t seed;
};

TEST(SceneInspector, PointingAtAPictureNamesThatPictureAndNotTheLayerAroundIt) {
    const PickCase cases[] = {
        {"wait 1.5", "Unitpage_Lion", 1},         // the main menu's lion
        {"wait 1.5", "biscuitBigbutton.png", 1},  // and its big button, under the more-apps board
        // A tomato on the vegetable stall once they have appeared (seed 1 leaves them out).
        {"wait 1.5\nscene vegetables\nwait 7", "s92Tomato_", 3},
        // Drawn over a smaller picture: a good over its shadow, a cover over its dessert.
        {"wait 1.5\nscene clothes\nwait 14.5", "s98clothes2.png", 1},
        {"wait 1.5\nscene desserts\nwait 6.7", "s93foodcover.png", 1},
    };
    for (const PickCase& c : cases) {
        SCOPED_TRACE(c.frame);
        pantrio::sim::Options options = pantrio::test::Sim::defaultOptions();
        options.seed = c.seed;
        pantrio::test::Sim sim(options);
        ASSERT_TRUE(sim.run(c.scene));
        engine::Scene* scene = sim.engine().director().runningScene();
        ASSERT_NE(scene, nullptr);
        const std::string frame = c.frame;
        engine::Sprite* picture =
            findSprite(*scene, [&](const std::string& name) { return name.rfind(frame, 0) == 0; });
        ASSERT_NE(picture, nullptr) << "the scene shows no " << frame;
        EXPECT_EQ(nodeAt(*scene, centre(*picture)), picture);
    }
}

TEST(SceneInspector, ALayerIsNamedOnlyWhereNoPictureCoversThePoint) {
    pantrio::test::Sim sim;
    ASSERT_TRUE(sim.run("wait 1.5"));
    engine::Scene* scene = sim.engine().director().runningScene();
    ASSERT_NE(scene, nullptr);
    // A node that draws nothing, over the whole screen and over everything.
    engine::Node* cover = engine::Node::create();
    cover->setContentSize({1280, 768});
    scene->addChild(cover, 1000);
    engine::Node* picked = nodeAt(*scene, {640, 384});
    ASSERT_NE(picked, nullptr);
    EXPECT_NE(picked, cover);
    EXPECT_NE(dynamic_cast<engine::Sprite*>(picked), nullptr);
    // Off the design area no picture covers the point: the last drawn node that does is named.
    cover->setContentSize({4000, 4000});
    EXPECT_EQ(nodeAt(*scene, {3000, 3000}), cover);
    cover->setVisible(false);
    EXPECT_EQ(nodeAt(*scene, {3000, 3000}), nullptr);
}

}  // namespace
