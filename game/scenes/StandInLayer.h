#pragma once

#include <functional>
#include <string>

#include "engine/scene/LayerColor.h"

namespace engine {
class Scene;
}

namespace pantrio {

// A scene that is not built yet: a coloured layer whose user text names it, and a way back (any tap
// or the back key) to the scene it came from. The real scene takes over its class name.
class StandInLayer : public engine::LayerColor {
public:
    using SceneMaker = std::function<engine::Scene*()>;

    void onEnter() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onBackKey() override;

protected:
    StandInLayer() = default;
    bool initStandIn(engine::Color4B color, const std::string& label, SceneMaker back);

private:
    void goBack();

    SceneMaker back_;
    bool leaving_ = false;
};

}  // namespace pantrio
