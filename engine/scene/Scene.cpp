#include "engine/scene/Scene.h"

#include "engine/director/Director.h"
#include "engine/engine/Engine.h"

namespace engine {

Scene::Scene() = default;

Scene* Scene::create() {
    return autoreleased(new Scene(), [](Scene* s) { return s->init(); });
}

bool Scene::init() {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint({0.5f, 0.5f});
    setIgnoreAnchorPointForPosition(true);
    if (Engine* e = Engine::current()) {
        setContentSize(e->director().designSize());
    }
    return true;
}

}  // namespace engine
