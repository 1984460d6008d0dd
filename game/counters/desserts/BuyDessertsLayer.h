#pragma once

#include "game/app/toolkit/SceneKit.h"
#include "game/scenes/StandInLayer.h"

namespace pantrio {

// The dessert counter. For now a stand-in that names itself and leads back.
class BuyDessertsLayer : public StandInLayer {
public:
    static engine::Scene* scene() { return SceneKit::scene<BuyDessertsLayer>(); }
    static BuyDessertsLayer* create() { return SceneKit::create<BuyDessertsLayer>(); }
    bool init() override;

private:
    friend class SceneKit;
    BuyDessertsLayer() = default;
};

}  // namespace pantrio
