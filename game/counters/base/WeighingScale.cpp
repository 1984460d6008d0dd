/*
 * Shows a weight as an endlessly animated scale picture and a pulsing number picture. Attaching
 * creates both sprites, and until then changing the look or the number does nothing. A new weight
 * picks one of three looks, and the same choice gives the height for what lies on the pan.
 */
#include "game/counters/base/WeighingScale.h"

#include <string>
#include <vector>

#include "engine/actions/Animation.h"
#include "engine/actions/Composite.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/engine/Engine.h"
#include "engine/scene/Sprite.h"
#include "game/app/toolkit/Frames.h"

namespace pantrio {
namespace {

using frame_kit::numbered;

// Keeps a caller's look inside the three-entry table: -1 becomes 0 and 5 becomes 2.
[[nodiscard]] int clampedLook(int look) {
    return look < 0 ? 0 : (look > 2 ? 2 : look);
}

}  // namespace

void WeighingScale::attach(engine::Node* parent, engine::Point scaleAt, int scaleZ, engine::Point numberAt,
                           int numberZ) {
    const Look& first = style_.looks[0];
    scale_ = engine::Sprite::createWithFrameName(numbered(first.frames, 1, style_.digits));
    scale_->setPosition(scaleAt);
    parent->addChild(scale_, scaleZ);
    // Needs the scale sprite set above, since without it the call returns and nothing would
    // animate.
    playLook(0);
    number_ = engine::Sprite::createWithFrameName(numbered(kNumberFrames, 0));
    number_->setPosition(numberAt);
    parent->addChild(number_, numberZ);
}

void WeighingScale::playLook(int look) {
    if (scale_ == nullptr) {
        return;
    }
    const Look& l = style_.looks[static_cast<std::size_t>(clampedLook(look))];
    // The running animation repeats for ever, so without this stop the old look would keep
    // changing frames alongside the new one.
    scale_->stopAllActions();
    scale_->setDisplayFrame(frame_kit::frameOrMissing(numbered(l.frames, 1, style_.digits)));
    std::vector<std::string> names;
    for (int n = 1; n <= l.count; ++n) {
        names.push_back(numbered(l.frames, n, style_.digits));
    }
    scale_->runAction(engine::RepeatForever::create(
        engine::Animate::create(frame_kit::animationOf(names, style_.frameSeconds))));
}

void WeighingScale::showWeight(int weight) {
    if (number_ == nullptr) {
        return;
    }
    number_->setDisplayFrame(frame_kit::frameOrMissing(numbered(kNumberFrames, weight)));
    const Pulse& p = style_.numberPulse;
    number_->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(p.growSeconds, p.scale), engine::ScaleTo::create(p.backSeconds, 1.0f)}));
    engine::audio().playEffect(kWeightChange);
}

void WeighingScale::weigh(int weight) {
    // The test is on the weight alone, so each call at 10 or more plays the limit sound again,
    // even if the weight has not changed.
    if (weight >= kMaxWeight && style_.limitSound != nullptr) {
        engine::audio().playEffect(style_.limitSound);
    }
    playLook(lookFor(weight));
    showWeight(weight);
}

float WeighingScale::height(int weight) const {
    // The look chosen for a weight is 0, 1 or 2, so the index needs no clamping; a weight of 7
    // reads the height of look 1.
    return style_.looks[static_cast<std::size_t>(lookFor(weight))].height;
}

}  // namespace pantrio
