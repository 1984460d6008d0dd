#pragma once

#include <utility>

#include "engine/core/Ref.h"
#include "engine/scene/Scene.h"

namespace pantrio {

// The one way every scene of the game is made: a scene holding its layer, and the layer's create,
// which runs the layer's set-up and hands the layer out autoreleased, or destroys it and gives null
// when the set-up fails. Layers keep their constructor private and befriend the kit:
//
//   class TQLoadLevelLayer : public engine::Layer {
//   public:
//       static engine::Scene* scene(int mode) { return SceneKit::scene<TQLoadLevelLayer>(mode); }
//       static TQLoadLevelLayer* create(int mode) { return SceneKit::create<TQLoadLevelLayer>(mode); }
//       using engine::Layer::init;  // a set-up with arguments sits beside the plain one
//       bool init(int mode);
//   private:
//       friend class SceneKit;
//       TQLoadLevelLayer() = default;
//   };
class SceneKit {
public:
    template <class L, class... A>
    static L* create(A&&... args) {
        return engine::autoreleased(new L(), [&](L* layer) { return layer->init(std::forward<A>(args)...); });
    }

    // A scene with the layer at z 0; a layer whose set-up failed leaves the scene empty.
    template <class L, class... A>
    static engine::Scene* scene(A&&... args) {
        engine::Scene* scene = engine::Scene::create();
        if (L* layer = L::create(std::forward<A>(args)...)) {
            scene->addChild(layer, 0);
        }
        return scene;
    }
};

}  // namespace pantrio
