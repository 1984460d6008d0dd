#pragma once

#include "game/app/toolkit/SceneKit.h"
#include "game/counters/toys_clothes/ToysClothesLayer.h"

namespace pantrio {

// The clothes counter: coats, dresses, hats and more on the shelf, two on the list.
//
//   director().replaceScene(BuyClothesLayer::scene(), roads::throughYellow(roads::kFadeNormal));
class BuyClothesLayer : public ToysClothesLayer {
public:
    static engine::Scene* scene() { return SceneKit::scene<BuyClothesLayer>(); }
    static BuyClothesLayer* create() { return SceneKit::create<BuyClothesLayer>(); }
    bool init() override;

private:
    friend class SceneKit;
    BuyClothesLayer() = default;
};

}  // namespace pantrio
