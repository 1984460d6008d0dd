/*
 * Covers the screen with one plain colour and waits for a tap or the back key; either one calls
 * the stored maker for the next scene and fades to it.
 */
#include "game/scenes/StandInLayer.h"

#include "engine/director/Director.h"
#include "engine/engine/Engine.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Scene.h"
#include "game/app/toolkit/Roads.h"

namespace pantrio {

bool StandInLayer::initStandIn(engine::Color4B color, const std::string& label, SceneMaker back) {
    const engine::Size design = engine::director().designSize();
    if (!initWithColor(color, design.width, design.height)) {
        return false;
    }
    setUserText("stand-in: " + label);
    setTouchMode(engine::TouchDispatcher::kFirstPriority, false);
    back_ = std::move(back);
    return true;
}

void StandInLayer::onEnter() {
    engine::LayerColor::onEnter();
    setTouchEnabled(true);
    setBackKeyEnabled(true);
}

bool StandInLayer::onTouchBegan(engine::Touch* /*touch*/) {
    return true;
}

void StandInLayer::onTouchEnded(engine::Touch* /*touch*/) {
    goBack();
}

void StandInLayer::onBackKey() {
    goBack();
}

void StandInLayer::goBack() {
    // The flag lets only the first of several taps through while the fade runs, and an empty maker
    // has to be caught here because calling an empty std::function throws.
    if (leaving_ || !back_) {
        return;
    }
    leaving_ = true;
    engine::director().replaceScene(back_(), roads::throughYellow(roads::kFadeNormal));
}

}  // namespace pantrio
