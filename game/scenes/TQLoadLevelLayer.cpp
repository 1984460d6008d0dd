/*
 * Waits a moment after set-up, then silences all sound and fades to the counter scene, handing on
 * the mode it was given.
 */
#include "game/scenes/TQLoadLevelLayer.h"

#include "engine/actions/Composite.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/engine/Engine.h"
#include "game/app/toolkit/Roads.h"
#include "game/counters/vegetables_fruit/Vegetables_Fruit_Layer.h"

namespace pantrio {
namespace {

constexpr float kReplaceAfter = 0.01f;

}  // namespace

bool TQLoadLevelLayer::init(int mode) {
    if (!engine::Layer::init()) {
        return false;
    }
    mode_ = mode;
    // The switch runs as an action of the layer, not inside init, because init is still part of
    // building this scene.
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(kReplaceAfter), engine::CallFunc::create([this] { replace(); })}));
    return true;
}

void TQLoadLevelLayer::replace() {
    // Checked before the sound is stopped, so with another mode, such as the default 0, the music
    // plays on and no scene is asked for.
    if (mode_ != 1 && mode_ != 2) {
        return;
    }
    engine::audio().stopAllEffects();
    engine::audio().stopBackgroundMusic();
    engine::director().replaceScene(Vegetables_Fruit_Layer::scene(mode_),
                                    roads::throughYellow(roads::kFadeShort));
}

void TQLoadLevelLayer::selfCheck(std::vector<std::string>& faults) const {
    // An empty go-between: nothing to see and nothing to touch, whatever the mode.
    if (!children().empty()) {
        faults.push_back("the level loader shows " + std::to_string(children().size()) + " nodes");
    }
    if (isTouchEnabled() || isBackKeyEnabled()) {
        faults.push_back("the level loader takes touches or the back key");
    }
}

}  // namespace pantrio
