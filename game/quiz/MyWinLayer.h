#pragma once

#include <functional>

#include "engine/scene/Layer.h"

namespace engine {
class Ref;
class Sprite;
}  // namespace engine

namespace pantrio {

// The overlay that ends the word quiz: a darkened screen with a turning glow, a face for the result,
// the number of right answers rolled up digit by digit, and the continue button. It knows nothing of
// the quiz: it shows a count and reports the pressed button's tag to its target.
//
//   MyWinLayer* win = MyWinLayer::createTheWinLayer(this, [this](int type) { onButton(type); });
//   win->createTheLayer(rightCount);
//   addChild(win, 99);
class MyWinLayer : public engine::Layer {
public:
    using Selector = std::function<void(int type)>;

    // The target is not retained: it owns the layer.
    static MyWinLayer* createTheWinLayer(engine::Ref* target, Selector selector);

    void createTheLayer(int count);
    void scheduleCallback1(float dt);

    void onEnter() override;
    void onExit() override;

    static constexpr int kGlowTag = 1001;
    static constexpr int kFrameTag = 1002;
    static constexpr int kFaceTag = 1003;
    static constexpr int kTextTag = 1004;
    static constexpr int kUnitsTag = 1005;
    static constexpr int kTensTag = 1006;
    static constexpr int kMenuTag = 1007;
    static constexpr int kContinueTag = 1;

private:
    MyWinLayer() = default;
    void menuItemTheSelected(engine::Ref* item);
    void placeWindow(engine::Sprite* digit, int top);

    engine::Ref* callbackTarget = nullptr;
    Selector callbackSelector;
    int rightCount = 0;
    engine::Sprite* unitsDigit = nullptr;
    engine::Sprite* tensDigit = nullptr;
    int unitsY = 450;
    int tensY = 450;
    int unitsTargetY = 450;
    int tensTargetY = 450;
    int rollStep = 10;
    bool rolling_ = false;
};

}  // namespace pantrio
