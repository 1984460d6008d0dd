#pragma once

#include "engine/core/Ptr.h"
#include "engine/director/Director.h"
#include "engine/engine/Engine.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/support/Sim.h"

namespace pantrio::test {

// A running scene with a plain layer to put the counters' shared pieces on.
//
//   BaseStage stage;
//   engine::Sprite* good = stage.item({300, 200});
//   stage.sim.advance(0.5);
struct BaseStage {
    BaseStage() {
        sim.advance(1.5);
        scene = engine::Scene::create();
        layer = engine::Layer::create();
        scene->addChild(layer);
        engine::director().replaceScene(scene.get());
        sim.frames(1);
    }
    // A 100 x 100 item centred on the point.
    engine::Sprite* item(engine::Point at, int z = 49) {
        engine::Sprite* sprite = engine::Sprite::create();
        sprite->setContentSize({100, 100});
        sprite->setPosition(at);
        layer->addChild(sprite, z);
        return sprite;
    }
    Sim sim;
    engine::Ptr<engine::Scene> scene;
    engine::Layer* layer = nullptr;
};

}  // namespace pantrio::test
