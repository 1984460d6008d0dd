#pragma once

#include "game/app/toolkit/SceneKit.h"
#include "game/scenes/StandInLayer.h"

namespace pantrio {

// The seafood counter. For now a stand-in that names itself and leads back.
class TQSeaFoodLayer : public StandInLayer {
public:
    static engine::Scene* scene() { return SceneKit::scene<TQSeaFoodLayer>(); }
    static TQSeaFoodLayer* create() { return SceneKit::create<TQSeaFoodLayer>(); }
    bool init() override;

private:
    friend class SceneKit;
    TQSeaFoodLayer() = default;
};

}  // namespace pantrio
