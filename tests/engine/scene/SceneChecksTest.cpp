// The engine's scene checks (what the monkey and --check run after every frame): a clean scene
// change passes, and each rule catches the game fault it is about.
#include "engine/engine/SceneChecks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/actions/IntervalActions.h"
#include "engine/core/Ptr.h"
#include "engine/director/Director.h"
#include "engine/engine/Engine.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LiveNodes.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {

// Drives an engine by hand, one main loop step and one check at a time. The checks are built on
// the engine, so the engine is created first and destroyed last.
class SceneChecksTest : public ::testing::Test {
protected:
    SceneChecksTest() {
        engine::EngineConfig config;
        // Tracking is switched on before the engine is built; the clean-change test reads the
        // live-node count through it.
        config.trackNodes = true;
        engine_ = std::make_unique<engine::Engine>(std::move(config));
        checks_ = std::make_unique<engine::SceneChecks>(*engine_);
    }
    ~SceneChecksTest() override {
        checks_.reset();
        engine_.reset();
    }

    // A scene holding a layer that holds a node running a long move.
    engine::Scene* makeScene(engine::Layer** layerOut = nullptr, engine::Node** nodeOut = nullptr) {
        engine::Scene* scene = engine::Scene::create();
        engine::Layer* layer = engine::Layer::create();
        engine::Node* node = engine::Node::create();
        // The tag turns up in the fault texts as "Node (tag 7)", which lets a test tell that this
        // very node was blamed.
        node->setTag(7);
        layer->addChild(node);
        scene->addChild(layer);
        // A move of 100 s far outlasts the longest run here, 63 frames or about 1 s, so the action
        // is still unfinished when its scene is replaced.
        node->runAction(engine::MoveBy::create(100, {10, 0}));
        if (layerOut != nullptr) {
            *layerOut = layer;
        }
        if (nodeOut != nullptr) {
            *nodeOut = node;
        }
        // The out pointers are plain and keep nothing alive. A test that needs the scene or the
        // node after a scene change must hold it in a Ptr.
        return scene;
    }

    // Runs frames and returns every fault the checks saw.
    std::vector<std::string> frames(int count) {
        std::vector<std::string> faults;
        for (int i = 0; i < count; ++i) {
            engine_->director().mainLoop(1.0f / 60);
            // The check follows each step, and the faults of all the frames pile up in one list,
            // so a fault reported in two frames would count twice.
            checks_->afterFrame(faults);
        }
        return faults;
    }

    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::SceneChecks> checks_;
};

TEST_F(SceneChecksTest, ACleanSceneChangeBreaksNoRule) {
    engine_->director().runWithScene(makeScene());
    EXPECT_TRUE(frames(3).empty());
    engine_->director().replaceScene(makeScene(), engine::FadeTransition{0.5f, {}});
    // The fade takes 0.5 s, or 30 frames, so these 60 cover the transition as well as the time
    // after the old scene has gone.
    EXPECT_TRUE(frames(60).empty());
    // Shows that nodes were really being tracked, so the empty fault lists above mean something.
    EXPECT_GT(engine_->liveNodes()->count(), 0u);
}

TEST_F(SceneChecksTest, ANodeKeptAliveAfterItsSceneWentIsAFault) {
    engine::Node* node = nullptr;
    engine_->director().runWithScene(makeScene(nullptr, &node));
    frames(2);
    engine::Ptr<engine::Node> kept(node);  // a singleton that holds on to a sprite, say
    engine_->director().replaceScene(makeScene());
    const std::vector<std::string> faults = frames(3);
    // Three frames give one fault, so a leftover node is reported once and not again in each
    // frame. The Ptr holds just the node, which is why the text counts 1 and not its layer or
    // scene too.
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("1 node(s) of the gone scene Layer still alive, the first Node (tag 7)"),
              std::string::npos)
        << faults[0];
}

// A layer that makes its nodes as it enters the stage (a counter's opening sentence), when the
// nodes of the scene before may have been freed and their addresses handed out again.
class MakesNodesOnEntry : public engine::Layer {
public:
    static MakesNodesOnEntry* create() {
        return engine::autoreleased(new MakesNodesOnEntry(), [](MakesNodesOnEntry* l) { return l->init(); });
    }
    void onEnter() override {
        for (int i = 0; i < 40; ++i) {
            addChild(engine::Node::create());
        }
        engine::Layer::onEnter();
    }
};

TEST_F(SceneChecksTest, NodesMadeOnEntryAtTheAddressesOfTheGoneSceneAreNoFault) {
    for (int round = 0; round < 5; ++round) {
        engine::Scene* scene = engine::Scene::create();
        engine::Layer* layer = engine::Layer::create();
        for (int i = 0; i < 40; ++i) {
            layer->addChild(engine::Node::create());
        }
        scene->addChild(layer);
        if (round == 0) {
            engine_->director().runWithScene(scene);
        } else {
            engine_->director().replaceScene(scene);
        }
        EXPECT_TRUE(frames(3).empty());
        engine::Scene* next = engine::Scene::create();
        next->addChild(MakesNodesOnEntry::create());
        engine_->director().replaceScene(next);
        const std::vector<std::string> faults = frames(3);
        EXPECT_TRUE(faults.empty()) << faults.front();
    }
}

TEST_F(SceneChecksTest, AnActionRunningInAnotherSceneIsAFault) {
    engine::Node* node = nullptr;
    // The Ptr keeps the old scene and its nodes alive past the replacement; without it the node
    // pointer would dangle when the action is started below.
    engine::Ptr<engine::Scene> old(makeScene(nullptr, &node));
    engine_->director().runWithScene(old.get());
    frames(2);
    engine_->director().replaceScene(makeScene());
    frames(2);
    // The old scene is kept; something starts an action on one of its nodes again.
    engine_->actions().resumeTarget(node);
    node->runAction(engine::MoveBy::create(1, {1, 0}));
    // The target is resumed on both sides of runAction, so the action runs even if starting it on
    // a node that is off the stage leaves it paused.
    engine_->actions().resumeTarget(node);
    std::vector<std::string> faults = frames(1);
    ASSERT_FALSE(faults.empty());
    // Reading the last fault keeps the test independent of others from the same frame, such as one
    // about the kept scene's nodes.
    EXPECT_NE(faults.back().find("an action runs on Node (tag 7) of a scene that is not running"),
              std::string::npos)
        << faults.back();
}

TEST_F(SceneChecksTest, HandlersOutsideTheRunningSceneAreFaults) {
    engine_->director().runWithScene(makeScene());
    frames(1);
    engine::Ptr<engine::Layer> stray(engine::Layer::create());  // never on the stage
    // The layer is registered in both handler lists, and each list has a rule of its own.
    engine_->touches().addTargetedHandler(stray.get(), engine::TouchDispatcher::kFirstPriority, false);
    engine_->touches().addBackKeyHandler(stray.get());
    std::vector<std::string> faults = frames(1);
    // Exactly two faults, touch before back key: the handlers are counted per list, and the
    // running scene adds none.
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_NE(faults[0].find("1 touch handler(s) outside the running scene"), std::string::npos) << faults[0];
    EXPECT_NE(faults[1].find("1 back-key handler(s) outside the running scene"), std::string::npos)
        << faults[1];
    engine_->touches().removeHandler(stray.get());
    engine_->touches().removeBackKeyHandler(stray.get());
    // With both handlers removed the next frame is clean, though the stray layer itself is still
    // alive.
    EXPECT_TRUE(frames(1).empty());
}

}  // namespace
