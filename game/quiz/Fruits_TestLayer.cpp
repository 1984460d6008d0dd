#include "game/quiz/Fruits_TestLayer.h"

#include <string>

#include "game/scenes/NewChooseLayer.h"
#include "game/scenes/TQMainLayer.h"

namespace pantrio {

bool Fruits_TestLayer::init(int mode) {
    return initStandIn({80, 160, 220, 255}, "word quiz, mode " + std::to_string(mode),
                       [mode] { return mode == 2 ? NewChooseLayer::scene() : TQMainLayer::scene(false); });
}

}  // namespace pantrio
