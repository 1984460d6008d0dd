// The scene kit: a scene made through it releases its atlases and ends its page view when it goes,
// touch modes are data, and every scene of the scene table can be made and run.
#include <gtest/gtest.h>

#include <string>

#include "engine/director/Director.h"
#include "engine/engine/Engine.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/app/SceneTable.h"
#include "game/app/toolkit/PageView.h"
#include "game/app/toolkit/SceneAtlases.h"
#include "game/app/toolkit/SceneKit.h"
#include "game/app/toolkit/SelfCheck.h"
#include "tests/support/Sim.h"

namespace pantrio::test {
namespace {

// A scene of the kit's shape with one atlas of its own (the checkout's) and a page view.
class KitLayer : public engine::Layer {
public:
    static engine::Scene* scene(int touchPriority) { return SceneKit::scene<KitLayer>(touchPriority); }
    static KitLayer* create(int touchPriority) { return SceneKit::create<KitLayer>(touchPriority); }

    using engine::Layer::init;
    bool init(int touchPriority) {
        if (!engine::Layer::init()) {
            return false;
        }
        page_.begin("KitLayer");
        atlases_.add("s97ImgOne", this);
        setTouchMode(touchPriority, true);
        setTouchEnabled(true);
        addChild(engine::Sprite::createWithFrameName("s97_Mouny.png"), 1);
        return true;
    }

private:
    friend class pantrio::SceneKit;
    KitLayer() = default;
    SceneAtlases atlases_{this};
    PageView page_;
};

// A set-up that fails: create gives null and the scene stays empty.
class FailingLayer : public engine::Layer {
public:
    static FailingLayer* create() { return SceneKit::create<FailingLayer>(); }
    bool init() override { return false; }

private:
    friend class pantrio::SceneKit;
    FailingLayer() = default;
};

std::vector<std::string> pageViews(Sim& sim, std::size_t mark) {
    std::vector<std::string> out;
    for (const Event& call : sim.eventsSince(mark, "host")) {
        if (call.str("method") == "sendMSG_UmengAnalytics") {
            const auto& args = call["args"];
            out.push_back(std::string(args[0].GetString()) + "/" + std::to_string(args[1].GetInt()));
        }
    }
    return out;
}

TEST(SceneKit, AScenesAtlasesAndPageViewGoWithIt) {
    Sim sim;
    sim.advance(1.5);
    engine::Engine& engine = sim.engine();
    const std::size_t mark = sim.mark();
    engine.director().replaceScene(KitLayer::scene(7));
    sim.frames(2);
    ASSERT_NE(engine.frames().frameByName("s97_Mouny.png"), nullptr);
    ASSERT_NE(engine.textures().find("s97ImgOne.png"), nullptr);

    engine.director().replaceScene(engine::Scene::create());
    sim.frames(2);
    EXPECT_EQ(engine.frames().frameByName("s97_Mouny.png"), nullptr);
    EXPECT_FALSE(engine.frames().keptLists().empty()) << "the atlas is kept for the next visit";
    sim.dropKeptAtlases();
    EXPECT_EQ(engine.textures().find("s97ImgOne.png"), nullptr) << "the atlas's texture stays cached";
    // The new scene is set up before the old one goes: its page begins, the menu's ends, and the
    // kit layer's ends when it goes in turn.
    EXPECT_EQ(pageViews(sim, mark), (std::vector<std::string>{"KitLayer/1", "TQMainLayer/2", "KitLayer/2"}));
}

TEST(SceneKit, ANextSceneWithTheSameAtlasKeepsItsFrames) {
    Sim sim;
    sim.advance(1.5);
    engine::Engine& engine = sim.engine();
    engine.director().replaceScene(KitLayer::scene(0));
    sim.frames(2);
    // The next scene is set up before the last one goes: both hold the atlas for a moment.
    engine.director().replaceScene(KitLayer::scene(0));
    sim.frames(2);
    EXPECT_NE(engine.frames().frameByName("s97_Mouny.png"), nullptr)
        << "the last scene took the next one's frames";
    EXPECT_NE(engine.textures().find("s97ImgOne.png"), nullptr);
    engine.director().replaceScene(engine::Scene::create());
    sim.frames(2);
    EXPECT_EQ(engine.frames().frameByName("s97_Mouny.png"), nullptr);
    sim.dropKeptAtlases();
    EXPECT_EQ(engine.textures().find("s97ImgOne.png"), nullptr);
}

TEST(SceneKit, TheTouchModeIsTheLayersData) {
    Sim sim;
    sim.advance(1.5);
    engine::Engine& engine = sim.engine();
    engine::Scene* scene = KitLayer::scene(engine::TouchDispatcher::kFirstPriority);
    engine.director().replaceScene(scene);
    sim.frames(2);
    ASSERT_FALSE(scene->children().empty());
    auto* layer = dynamic_cast<engine::Layer*>(scene->children().front().get());
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(engine.touches().hasHandler(layer));
    EXPECT_EQ(layer->touchPriority(), engine::TouchDispatcher::kFirstPriority);
    EXPECT_TRUE(layer->swallowsTouches());
    // A new mode while registered takes effect at once, still registered.
    layer->setTouchMode(5, false);
    EXPECT_TRUE(engine.touches().hasHandler(layer));
    EXPECT_FALSE(layer->swallowsTouches());
}

TEST(SceneKit, AFailedSetUpGivesNoLayerAndAnEmptyScene) {
    Sim sim;
    EXPECT_EQ(FailingLayer::create(), nullptr);
    engine::Scene* scene = SceneKit::scene<FailingLayer>();
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->children().empty());
}

// Every scene keeps rules of its own, which the monkey and --check ask after every frame.
TEST(SceneTable, EverySceneIsMadeByItsNameAndRunsWithoutMissingAssetsAndKeepsItsOwnRules) {
    Sim sim;
    sim.advance(1.5);
    for (const SceneEntry& entry : sceneTable()) {
        SCOPED_TRACE(entry.name);
        ASSERT_EQ(findScene(entry.name), &entry);
        std::vector<int> args(static_cast<std::size_t>(entry.minArgs), 1);
        const std::size_t mark = sim.mark();
        sim.engine().director().replaceScene(entry.make(args));
        sim.advance(1.0);
        EXPECT_FALSE(sim.dump().layer().empty());
        EXPECT_TRUE(sim.eventsSince(mark, "missing").empty()) << sim.traceText();
        const engine::Scene* running = sim.engine().director().runningScene();
        ASSERT_TRUE(running != nullptr && !running->children().empty());
        EXPECT_NE(dynamic_cast<const SelfCheck*>(running->children().front().get()), nullptr)
            << sim.dump().layer() << " has no SelfCheck";
    }
    EXPECT_EQ(findScene("no-such-scene"), nullptr);
}

}  // namespace
}  // namespace pantrio::test
