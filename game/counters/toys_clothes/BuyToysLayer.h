#pragma once

#include "game/app/toolkit/SceneKit.h"
#include "game/scenes/StandInLayer.h"

namespace pantrio {

// The toy counter. For now a stand-in that names itself and leads back.
class BuyToysLayer : public StandInLayer {
public:
    static engine::Scene* scene() { return SceneKit::scene<BuyToysLayer>(); }
    static BuyToysLayer* create() { return SceneKit::create<BuyToysLayer>(); }
    bool init() override;

private:
    friend class SceneKit;
    BuyToysLayer() = default;
};

}  // namespace pantrio
