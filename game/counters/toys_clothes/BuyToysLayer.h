#pragma once

#include "game/app/toolkit/SceneKit.h"
#include "game/counters/toys_clothes/ToysClothesLayer.h"

namespace pantrio {

// The toy counter: robots, trains, dolls and more on the shelf, four on the list.
//
//   director().replaceScene(BuyToysLayer::scene(), roads::throughYellow(roads::kFadeNormal));
class BuyToysLayer : public ToysClothesLayer {
public:
    static engine::Scene* scene() { return SceneKit::scene<BuyToysLayer>(); }
    static BuyToysLayer* create() { return SceneKit::create<BuyToysLayer>(); }
    bool init() override;

private:
    friend class SceneKit;
    BuyToysLayer() = default;
};

}  // namespace pantrio
