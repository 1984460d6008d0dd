/*
 * Bends the normalised time through a curve before the wrapped action sees it, and starts and
 * stops that action alongside itself.
 */
#include "engine/actions/EaseActions.h"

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

}  // namespace engine
