/*
 * Runs the shared counter rules with the clothes row of the table.
 */
#include "game/counters/toys_clothes/BuyClothesLayer.h"

#include "game/counters/toys_clothes/CounterTable.h"

namespace pantrio {

bool BuyClothesLayer::init() {
    return ToysClothesLayer::init(toys_clothes::kClothes);
}

}  // namespace pantrio
