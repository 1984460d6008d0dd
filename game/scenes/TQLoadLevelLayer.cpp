#include "game/scenes/TQLoadLevelLayer.h"

#include <string>

#include "game/scenes/TQMainLayer.h"

namespace pantrio {

bool TQLoadLevelLayer::init(int mode) {
    return initStandIn({200, 200, 200, 255}, "level loader, mode " + std::to_string(mode),
                       [] { return TQMainLayer::scene(false); });
}

}  // namespace pantrio
