/*
 * Creates autoreleased scenes; init sizes them with coverDesignArea once the Node part has
 * succeeded.
 */
#include "engine/scene/Scene.h"

namespace engine {

Scene::Scene() = default;

Scene* Scene::create() {
    return autoreleased(new Scene(), [](Scene* s) { return s->init(); });
}

bool Scene::init() {
    if (!Node::init()) {
        return false;
    }
    coverDesignArea();
    return true;
}

}  // namespace engine
