/*
 * Runs the shared counter rules with the toys row of the table.
 */
#include "game/counters/toys_clothes/BuyToysLayer.h"

#include "game/counters/toys_clothes/CounterTable.h"

namespace pantrio {

bool BuyToysLayer::init() {
    return ToysClothesLayer::init(toys_clothes::kToys);
}

}  // namespace pantrio
