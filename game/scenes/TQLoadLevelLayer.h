#pragma once

#include "game/app/SceneKit.h"
#include "game/scenes/StandInLayer.h"

namespace pantrio {

// The level loader: opens the vegetable (mode 1) or fruit (mode 2) counter for the host's user centre. For
// now a stand-in that names itself and leads back.
class TQLoadLevelLayer : public StandInLayer {
public:
    static engine::Scene* scene(int mode) { return SceneKit::scene<TQLoadLevelLayer>(mode); }
    static TQLoadLevelLayer* create(int mode) { return SceneKit::create<TQLoadLevelLayer>(mode); }
    using engine::Layer::init;
    bool init(int mode);

private:
    friend class SceneKit;
    TQLoadLevelLayer() = default;
};

}  // namespace pantrio
