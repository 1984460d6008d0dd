#pragma once

#include "game/scenes/StandInLayer.h"

namespace pantrio {

// The store entrance intro. For now a stand-in that leads back to the main menu.
class TQStartLionLayer : public StandInLayer {
public:
    static engine::Scene* scene();
    static TQStartLionLayer* create();
    bool init() override;

private:
    TQStartLionLayer() = default;
};

}  // namespace pantrio
