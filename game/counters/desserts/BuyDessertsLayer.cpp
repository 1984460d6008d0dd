#include "game/counters/desserts/BuyDessertsLayer.h"

#include "game/scenes/NewChooseLayer.h"

namespace pantrio {

bool BuyDessertsLayer::init() {
    return initStandIn({230, 150, 200, 255}, "dessert counter", [] { return NewChooseLayer::scene(); });
}

}  // namespace pantrio
