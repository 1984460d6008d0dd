#include "game/quiz/Fruits_TestLayer.h"

#include <string>

#include "engine/scene/Scene.h"
#include "game/scenes/TQMainLayer.h"

namespace pantrio {

engine::Scene* Fruits_TestLayer::scene(int mode) {
    engine::Scene* scene = engine::Scene::create();
    if (Fruits_TestLayer* layer = Fruits_TestLayer::create(mode)) {
        scene->addChild(layer, 0);
    }
    return scene;
}

Fruits_TestLayer* Fruits_TestLayer::create(int mode) {
    return engine::autoreleased(new Fruits_TestLayer(),
                                [mode](Fruits_TestLayer* layer) { return layer->initWithMode(mode); });
}

bool Fruits_TestLayer::initWithMode(int mode) {
    // Both modes lead back to the main menu until the department chooser exists.
    return initStandIn({80, 160, 220, 255}, "word quiz, mode " + std::to_string(mode),
                       [] { return TQMainLayer::scene(false); });
}

}  // namespace pantrio
