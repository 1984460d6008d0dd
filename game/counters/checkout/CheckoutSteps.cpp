/*
 * Turns the checkout's tables into what is seen: a frame name becomes a sprite's picture, and a
 * track's steps become one sequence of actions on a node. Both helpers ignore a null target, so
 * callers may pass the result of a tag lookup unchecked.
 */
#include "game/counters/checkout/CheckoutSteps.h"

#include <vector>

#include "engine/actions/Composite.h"
#include "engine/actions/IntervalActions.h"
#include "engine/engine/Engine.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "engine/trace/Trace.h"
#include "game/app/toolkit/Frames.h"
#include "game/counters/checkout/CheckoutTables.h"

namespace pantrio::checkout {
namespace {

engine::FiniteTimeAction* actionOf(const Step& step) {
    switch (step.op) {
        case Op::Wait:
            return engine::DelayTime::create(step.seconds);
        case Op::MoveTo:
            return engine::MoveTo::create(step.seconds, {step.x, step.y});
        case Op::FadeIn:
            return engine::FadeIn::create(step.seconds);
        case Op::FadeOut:
            return engine::FadeOut::create(step.seconds);
        case Op::ScaleTo:
            return engine::ScaleTo::create(step.seconds, step.x);
    }
    // Reached only by a value outside the enum; a new Op needs its own case above.
    return nullptr;
}

}  // namespace

void showFrame(engine::Sprite* sprite, const std::string& name) {
    if (sprite == nullptr) {
        return;
    }
    if (engine::SpriteFrame* frame = frame_kit::frameOrMissing(name)) {
        sprite->setDisplayFrame(frame);
    }
}

void runTrack(engine::Node* node, const Track& track) {
    if (node == nullptr) {
        return;
    }
    std::vector<engine::FiniteTimeAction*> actions;
    // used() stops at the track's count. The bag's scaling track fills two of its four places, and
    // the rest must not become actions.
    for (const Step& step : track.used()) {
        actions.push_back(actionOf(step));
    }
    node->runAction(engine::Sequence::create(actions));
}

}  // namespace pantrio::checkout
