#pragma once

#include "game/app/SceneKit.h"
#include "game/scenes/StandInLayer.h"

namespace pantrio {

// The department chooser: the strip of the store's departments. For now a stand-in that names itself and
// leads back.
class NewChooseLayer : public StandInLayer {
public:
    static engine::Scene* scene() { return SceneKit::scene<NewChooseLayer>(); }
    static NewChooseLayer* create() { return SceneKit::create<NewChooseLayer>(); }
    bool init() override;

private:
    friend class SceneKit;
    NewChooseLayer() = default;
};

}  // namespace pantrio
