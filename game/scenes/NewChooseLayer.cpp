#include "game/scenes/NewChooseLayer.h"

#include "game/scenes/TQMainLayer.h"

namespace pantrio {

bool NewChooseLayer::init() {
    return initStandIn({240, 170, 60, 255}, "department chooser", [] { return TQMainLayer::scene(false); });
}

}  // namespace pantrio
