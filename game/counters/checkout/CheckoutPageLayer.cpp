#include "game/counters/checkout/CheckoutPageLayer.h"

#include <string>

#include "engine/engine/Engine.h"
#include "game/scenes/NewChooseLayer.h"

namespace pantrio {

bool CheckoutPageLayer::init(int amount, int counterKind) {
    engine::log("stand-in checkout: amount " + std::to_string(amount) + ", kind " +
                std::to_string(counterKind));
    return initStandIn({230, 120, 120, 255},
                       "checkout, amount " + std::to_string(amount) + ", kind " + std::to_string(counterKind),
                       [] { return NewChooseLayer::scene(); });
}

}  // namespace pantrio
