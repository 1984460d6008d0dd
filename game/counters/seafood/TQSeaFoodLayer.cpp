#include "game/counters/seafood/TQSeaFoodLayer.h"

#include "game/scenes/NewChooseLayer.h"

namespace pantrio {

bool TQSeaFoodLayer::init() {
    return initStandIn({70, 140, 220, 255}, "seafood counter", [] { return NewChooseLayer::scene(); });
}

}  // namespace pantrio
