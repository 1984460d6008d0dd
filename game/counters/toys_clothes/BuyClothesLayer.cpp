#include "game/counters/toys_clothes/BuyClothesLayer.h"

#include "game/scenes/NewChooseLayer.h"

namespace pantrio {

bool BuyClothesLayer::init() {
    return initStandIn({120, 200, 200, 255}, "clothes counter", [] { return NewChooseLayer::scene(); });
}

}  // namespace pantrio
