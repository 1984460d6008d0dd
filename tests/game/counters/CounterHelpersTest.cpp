// The pieces every counter shares: one finger carrying one item, and the word card.
#include <gtest/gtest.h>

#include "engine/core/Ptr.h"
#include "engine/director/Director.h"
#include "engine/engine/Engine.h"
#include "engine/input/Touch.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/counters/base/ItemDrag.h"
#include "game/counters/base/WordCard.h"
#include "tests/game/GameTrace.h"
#include "tests/support/Sim.h"

namespace pantrio::test {
namespace {

// A running scene with a plain layer to put things on.
struct Stage {
    // The menu gets its 1.5 s before the new scene replaces it, and the single frame afterwards
    // lets the replacement take effect before a test touches the stage.
    Stage() {
        sim.advance(1.5);
        scene = engine::Scene::create();
        layer = engine::Layer::create();
        scene->addChild(layer);
        engine::director().replaceScene(scene.get());
        sim.frames(1);
    }
    // With the anchor in the middle, an item at (100, 100) covers 50 to 150 both ways. The layer
    // owns the sprite through addChild, so the pointer handed back must not be released by the
    // test.
    engine::Sprite* item(engine::Point at) {
        engine::Sprite* sprite = engine::Sprite::create();
        sprite->setContentSize({100, 100});
        sprite->setPosition(at);
        layer->addChild(sprite, 49);
        return sprite;
    }
    Sim sim;
    // Declared after the simulator so that it is destroyed first: members go in reverse order, and
    // the scene must be let go while the engine still stands.
    engine::Ptr<engine::Scene> scene;
    engine::Layer* layer = nullptr;
};

TEST(ItemDrag, OneFingerCarriesOneItemAndOnlyThatFingerMovesIt) {
    Stage stage;
    engine::Sprite* a = stage.item({100, 100});
    engine::Sprite* b = stage.item({300, 100});
    engine::Ptr<engine::Touch> first(new engine::Touch(0, {100, 100}));
    engine::Ptr<engine::Touch> second(new engine::Touch(1, {300, 100}));
    // The Ptr holds a reference of its own, so the one that came with new is given back here and
    // the Ptr stays the only owner.
    first->release();
    second->release();

    ItemDrag drag;
    EXPECT_FALSE(drag.carrying());
    ASSERT_TRUE(drag.pick(a, first.get(), 99));
    EXPECT_EQ(a->zOrder(), 99);
    EXPECT_EQ(drag.pickUpPoint(), engine::Point(100, 100));
    EXPECT_FALSE(drag.pick(b, second.get(), 99)) << "a second item while one is carried";
    EXPECT_EQ(b->zOrder(), 49);
    EXPECT_TRUE(drag.follows(first.get()));
    EXPECT_FALSE(drag.follows(second.get()));

    // The wrong finger's move must be dropped without a trace; only the touch given to pick may
    // change the position.
    drag.follow(second.get(), {500, 500});
    EXPECT_EQ(a->position(), engine::Point(100, 100));
    drag.follow(first.get(), {150, 120});
    EXPECT_EQ(a->position(), engine::Point(150, 120));

    // Dropping hands the item back and frees the drag for the next pick, but the pick-up point
    // outlives it because the caller still needs it to send the item home. With nothing carried,
    // drop gives null.
    EXPECT_EQ(drag.drop(), a);
    EXPECT_FALSE(drag.carrying());
    EXPECT_FALSE(drag.follows(first.get()));
    EXPECT_EQ(drag.pickUpPoint(), engine::Point(100, 100)) << "kept for the way back";
    EXPECT_EQ(drag.drop(), nullptr);
    EXPECT_TRUE(drag.pick(b, second.get(), 99));
}

TEST(ItemDrag, SendHomeArrivesThenCalls) {
    Stage stage;
    engine::Sprite* a = stage.item({400, 300});
    double arrivedAt = -1;
    ItemDrag::sendHome(a, {100, 100}, 0.2f, [&] { arrivedAt = stage.sim.now(); });
    const double start = stage.sim.now();
    stage.sim.advance(0.1);
    // Halfway through the 0.2 s the item has covered half of the 300 units, 400 - 150 = 250. One
    // frame is 25 units of travel, so a tolerance of 10 also notices a flight that runs a frame
    // early or late.
    EXPECT_NEAR(a->position().x, 250, 10);
    stage.sim.advance(0.15);
    EXPECT_EQ(a->position(), engine::Point(100, 100));
    // The callback may come up to one frame after the flight time. Had it never run, arrivedAt
    // would still be -1 and fail here.
    EXPECT_NEAR(arrivedAt - start, 0.2, 1.0 / 60 + 1e-3);
}

TEST(ItemDrag, LastHitIsTheLastItemOfTheListUnderThePoint) {
    Stage stage;
    std::vector<engine::Ptr<engine::Sprite>> list;
    list.emplace_back(stage.item({100, 100}));
    list.emplace_back(stage.item({150, 100}));
    list.emplace_back(stage.item({600, 100}));
    // The point lies in both of the first two squares, 50 to 150 and 100 to 200, and the later
    // list entry wins.
    EXPECT_EQ(ItemDrag::lastHit(list, {125, 100}), list[1].get());
    EXPECT_EQ(ItemDrag::lastHit(list, {600, 100}), list[2].get());
    EXPECT_EQ(ItemDrag::lastHit(list, {900, 700}), nullptr);
}

TEST(WordCard, SaysTheWordShowsForAWhileAndCallsBackEvenWhenCutShort) {
    Stage stage;
    // The word is a frame of this atlas, so the atlas has to be loaded before setWord asks for it
    // by name.
    engine::frames().addFramesFromFile("Vegetables_Fruit_word.plist");
    WordCard card;
    card.attach(stage.layer, "s90001.png", "PuSent_its enough.png", {148, 712}, 105);
    EXPECT_FALSE(card.word()->isVisible());
    EXPECT_FALSE(card.backing()->isVisible());

    const std::size_t mark = stage.sim.mark();
    card.setWord("s92tomato.png", "pubtomato.mp3");
    EXPECT_EQ(effects(stage.sim, mark), (std::vector<std::string>{"pubtomato.mp3"}));
    EXPECT_EQ(card.word()->frameName(), "s92tomato.png");

    int firstEnded = 0;
    int secondEnded = 0;
    card.show({435, 719}, 1.0f, [&] { ++firstEnded; });
    stage.sim.frames(1);
    EXPECT_TRUE(card.word()->isVisible());
    EXPECT_TRUE(card.backing()->isVisible());
    EXPECT_EQ(card.word()->position(), engine::Point(435, 719));
    stage.sim.advance(0.5);
    card.show({722, 719}, 1.0f, [&] { ++secondEnded; });
    // The first callback runs inside the second show call, before another frame passes. A caller
    // waiting for the card to end is therefore never left waiting.
    EXPECT_EQ(firstEnded, 1) << "the card cut short still ends its first showing";
    // This is 0.9 s into the second showing but 1.4 s after the first began: a leftover timer of
    // the first would have hidden the card by now.
    stage.sim.advance(0.9);
    EXPECT_TRUE(card.word()->isVisible());
    EXPECT_EQ(secondEnded, 0);
    stage.sim.advance(0.2);
    EXPECT_FALSE(card.word()->isVisible());
    EXPECT_FALSE(card.backing()->isVisible());
    EXPECT_EQ(secondEnded, 1);
    EXPECT_EQ(firstEnded, 1);
}

}  // namespace
}  // namespace pantrio::test
