#include "engine/actions/EaseActions.h"

#include "engine/actions/Easing.h"

namespace engine {

void EaseAction::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    inner_->startWithTarget(target);
}

void EaseAction::stop() {
    if (inner_->target() != nullptr) {
        inner_->stop();
    }
    IntervalAction::stop();
}

void EaseAction::update(double t) {
    inner_->update(curve_(t));
}

EaseBounceOut::EaseBounceOut(IntervalAction* inner) : EaseAction(inner, easing::bounceOut) {}
EaseBackIn::EaseBackIn(IntervalAction* inner) : EaseAction(inner, easing::backIn) {}
EaseBackOut::EaseBackOut(IntervalAction* inner) : EaseAction(inner, easing::backOut) {}
EaseSineIn::EaseSineIn(IntervalAction* inner) : EaseAction(inner, easing::sineIn) {}
EaseSineInOut::EaseSineInOut(IntervalAction* inner) : EaseAction(inner, easing::sineInOut) {}

}  // namespace engine
