#pragma once

#include "game/app/SceneKit.h"
#include "game/scenes/StandInLayer.h"

namespace pantrio {

// The word quiz; mode 1 comes from the main menu, mode 2 from the department chooser. For now a stand-in that
// names itself and leads back.
class Fruits_TestLayer : public StandInLayer {
public:
    static engine::Scene* scene(int mode) { return SceneKit::scene<Fruits_TestLayer>(mode); }
    static Fruits_TestLayer* create(int mode) { return SceneKit::create<Fruits_TestLayer>(mode); }
    using engine::Layer::init;
    bool init(int mode);

private:
    friend class SceneKit;
    Fruits_TestLayer() = default;
};

}  // namespace pantrio
