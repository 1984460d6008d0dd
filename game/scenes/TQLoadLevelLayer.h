#pragma once

#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "game/app/toolkit/SceneKit.h"
#include "game/app/toolkit/SelfCheck.h"

namespace pantrio {

// The level loader: an empty go-between scene that the host's user centre opens, which a moment
// later fades into the vegetable (mode 1) or the fruit (mode 2) counter. Any other mode stays empty.
// It takes no touches, no back key and reports no page view.
class TQLoadLevelLayer : public engine::Layer, public SelfCheck {
public:
    static engine::Scene* scene(int mode) { return SceneKit::scene<TQLoadLevelLayer>(mode); }
    static TQLoadLevelLayer* create(int mode) { return SceneKit::create<TQLoadLevelLayer>(mode); }
    using engine::Layer::init;
    bool init(int mode);

    // The step 0.01 s after set-up.
    void replace();

    [[nodiscard]] int mode() const { return mode_; }

    void selfCheck(std::vector<std::string>& faults) const override;

private:
    friend class SceneKit;
    TQLoadLevelLayer() = default;

    int mode_ = 0;
};

}  // namespace pantrio
