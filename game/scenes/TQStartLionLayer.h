#pragma once

#include "game/app/SceneKit.h"
#include "game/scenes/StandInLayer.h"

namespace pantrio {

// The store entrance intro. For now a stand-in that names itself and leads back.
class TQStartLionLayer : public StandInLayer {
public:
    static engine::Scene* scene() { return SceneKit::scene<TQStartLionLayer>(); }
    static TQStartLionLayer* create() { return SceneKit::create<TQStartLionLayer>(); }
    bool init() override;

private:
    friend class SceneKit;
    TQStartLionLayer() = default;
};

}  // namespace pantrio
