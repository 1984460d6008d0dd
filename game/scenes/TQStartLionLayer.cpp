#include "game/scenes/TQStartLionLayer.h"

#include "game/scenes/TQMainLayer.h"

namespace pantrio {

bool TQStartLionLayer::init() {
    return initStandIn({252, 204, 80, 255}, "store entrance", [] { return TQMainLayer::scene(false); });
}

}  // namespace pantrio
