#pragma once

#include "game/scenes/StandInLayer.h"

namespace pantrio {

// The word quiz; mode 1 comes from the main menu, mode 2 from the department chooser. For now a
// stand-in that leads back to the main menu.
class Fruits_TestLayer : public StandInLayer {
public:
    static engine::Scene* scene(int mode);
    static Fruits_TestLayer* create(int mode);
    bool initWithMode(int mode);

private:
    Fruits_TestLayer() = default;
};

}  // namespace pantrio
