/*
 * Sets up the counter's scene with a label and a way back to NewChooseLayer; only 2 gives the
 * fruit label.
 */
#include "game/counters/vegetables_fruit/Vegetables_Fruit_Layer.h"

#include <string>

#include "game/scenes/NewChooseLayer.h"

namespace pantrio {

bool Vegetables_Fruit_Layer::init(int Vegetables_Fruit) {
    return initStandIn(
        {120, 190, 90, 255},
        (Vegetables_Fruit == 2 ? std::string("fruit counter") : std::string("vegetable counter")),
        [] { return NewChooseLayer::scene(); });
}

}  // namespace pantrio
