/*
 * Keeps the state actions share: starting and stopping set the target and bump a run counter,
 * timed actions turn summed frame deltas into update(t), and instant ones act on the first update
 * of a run.
 */
#include "engine/actions/Action.h"

#include <algorithm>

namespace engine {

void Action::startWithTarget(Node* target) {
    target_ = target;
    ++runs_;
}

void Action::stop() {
    target_ = nullptr;
    ++runs_;
}

void FiniteTimeAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    setDone(false);
}

void FiniteTimeAction::step(float dt) {
    elapsed_ += static_cast<double>(dt);
    if (elapsed_ >= duration_ - kTimeEpsilon) {
        // Marked first: a callback inside update may restart this action, which clears the mark.
        setDone(true);
        update(1.0);
        return;
    }
    update(std::max(0.0, elapsed_) / duration_);
}

void InstantAction::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    performed_ = false;
}

void InstantAction::update(double /*t*/) {
    if (performed_ || target() == nullptr) {
        return;
    }
    // Set before perform(), so an update from inside it does not act twice.
    performed_ = true;
    perform();
}

}  // namespace engine
