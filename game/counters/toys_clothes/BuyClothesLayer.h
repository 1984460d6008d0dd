#pragma once

#include "game/app/toolkit/SceneKit.h"
#include "game/scenes/StandInLayer.h"

namespace pantrio {

// The clothes counter. For now a stand-in that names itself and leads back.
class BuyClothesLayer : public StandInLayer {
public:
    static engine::Scene* scene() { return SceneKit::scene<BuyClothesLayer>(); }
    static BuyClothesLayer* create() { return SceneKit::create<BuyClothesLayer>(); }
    bool init() override;

private:
    friend class SceneKit;
    BuyClothesLayer() = default;
};

}  // namespace pantrio
