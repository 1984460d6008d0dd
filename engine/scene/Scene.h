#pragma once

#include "engine/scene/Node.h"

namespace engine {

// The root of what the director shows. Its content size is the design size; like a layer it is
// positioned by its bottom-left corner.
//
//   Scene* scene = Scene::create();
//   scene->addChild(MyLayer::create());
//   engine::director().replaceScene(scene);
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

protected:
    Scene();
};

}  // namespace engine
