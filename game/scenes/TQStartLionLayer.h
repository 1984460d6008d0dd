#pragma once

#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/core/Ptr.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/app/toolkit/PageView.h"
#include "game/app/toolkit/SceneAtlases.h"
#include "game/app/toolkit/SceneKit.h"
#include "game/app/toolkit/SelfCheck.h"

namespace engine {
class Node;
class Touch;
}  // namespace engine

namespace pantrio {

// The store entrance intro: in front of the store the lion pushes, shows his sentence board, walks to
// the door while 30 balloons rise, the door opens, and the department chooser fades in. One fixed
// timeline of about 4.5 s: touches and the back key change nothing.
//
//   0.0 s  set-up, the balloons start (one every 0.1 s)
//   0.5 s  the board and "s90lion.mp3"
//   3.5 s  the board goes; the lion walks to (689, 376)
//   4.5 s  "s90dooropen.mp3" and the 0.5 s fade into the chooser
class TQStartLionLayer : public engine::Layer, public SelfCheck {
public:
    static engine::Scene* scene() { return SceneKit::scene<TQStartLionLayer>(); }
    static TQStartLionLayer* create() { return SceneKit::create<TQStartLionLayer>(); }

    static constexpr int kBalloons = 30;

    bool init() override;
    void onEnter() override;
    bool onTouchBegan(engine::Touch* touch) override;

    // The intro's frame sequence: 1..count (count..1 when reverse is non-zero), `delay` seconds a
    // frame; when repeating for ever it becomes the lion's current endless animation.
    void init_Action(const std::string& base, int count, engine::Sprite* node, bool repeatForever,
                     int reverse, float delay);

    void addBalloon();
    void removeBalloon(engine::Node* balloon);
    void showStenceBoard();
    void removeStenceBoard();
    void openVornDoor();
    void goNextScene();

    void selfCheck(std::vector<std::string>& faults) const override;

private:
    friend class SceneKit;
    TQStartLionLayer() = default;
    void stopLionAction();

    // First, so that it goes last: the lion's endless animation lets go of the atlas's frames
    // before its clean-up drops them.
    SceneAtlases atlases_{this};
    engine::Sprite* lion_ = nullptr;
    engine::Ptr<engine::Action> lionAction_;
    PageView page_;
};

}  // namespace pantrio
