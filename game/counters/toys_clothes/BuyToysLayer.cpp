#include "game/counters/toys_clothes/BuyToysLayer.h"

#include "game/scenes/NewChooseLayer.h"

namespace pantrio {

bool BuyToysLayer::init() {
    return initStandIn({180, 120, 220, 255}, "toy counter", [] { return NewChooseLayer::scene(); });
}

}  // namespace pantrio
