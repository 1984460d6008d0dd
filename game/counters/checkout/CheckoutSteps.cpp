/*
 * Turns the checkout's table rows into engine actions and swaps pictures by name. A track's steps
 * are translated one by one and joined into a single sequence, so a later step starts when the one
 * before it ends. Null sprites and nodes are passed over.
 */
#include "game/counters/checkout/CheckoutSteps.h"

#include <vector>

#include "engine/actions/Composite.h"
#include "engine/actions/IntervalActions.h"
#include "engine/engine/Engine.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "engine/trace/Trace.h"
#include "game/counters/checkout/CheckoutTables.h"

namespace pantrio::checkout {
namespace {

// The meaning of x follows the op: half of the target point for MoveTo, the factor for ScaleTo.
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
    return nullptr;
}

}  // namespace

void showFrame(engine::Sprite* sprite, const std::string& name) {
    if (sprite == nullptr) {
        return;
    }
    engine::SpriteFrame* frame = engine::frames().frameByName(name);
    if (frame == nullptr) {
        engine::trace().emit("missing", {{"what", "frame"}, {"name", name}});
        return;
    }
    sprite->setDisplayFrame(frame);
}

std::string numbered(std::string_view format, int n) {
    std::string text(format);
    // Replaces the first "%d" alone; a format without one comes back unchanged.
    if (const std::size_t at = text.find("%d"); at != std::string::npos) {
        text.replace(at, 2, std::to_string(n));
    }
    return text;
}

void runTrack(engine::Node* node, const Track& track) {
    if (node == nullptr) {
        return;
    }
    std::vector<engine::FiniteTimeAction*> actions;
    // used() cuts the four-step array to the track's count, so unfilled steps never become
    // actions.
    for (const Step& step : track.used()) {
        actions.push_back(actionOf(step));
    }
    node->runAction(engine::Sequence::create(actions));
}

}  // namespace pantrio::checkout
