#include "game/scenes/TQStartLionLayer.h"

#include "engine/scene/Scene.h"
#include "game/scenes/TQMainLayer.h"

namespace pantrio {

engine::Scene* TQStartLionLayer::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (TQStartLionLayer* layer = TQStartLionLayer::create()) {
        scene->addChild(layer, 0);
    }
    return scene;
}

TQStartLionLayer* TQStartLionLayer::create() {
    return engine::autoreleased(new TQStartLionLayer(),
                                [](TQStartLionLayer* layer) { return layer->init(); });
}

bool TQStartLionLayer::init() {
    return initStandIn({252, 204, 80, 255}, "store entrance", [] { return TQMainLayer::scene(false); });
}

}  // namespace pantrio
