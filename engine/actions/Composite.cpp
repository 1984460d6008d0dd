/*
 * Drives child actions from their parent's clock. Sequence, Spawn and Repeat turn their normalised
 * time into seconds, RepeatForever sums the frame times itself, and each hands its children a
 * normalised time of their own. A child that ends before its parent gets update(1.0) and then
 * stop, so it reaches its end state however long the frame was. That update may run a callback
 * that stops or restarts the parent, so the run count is compared afterwards and the parent's
 * state is left alone if it changed.
 */
#include "engine/actions/Composite.h"

#include "engine/actions/ActionSteps.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

// ---- Sequence

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<Part> parts;
    double start = 0;
    for (FiniteTimeAction* action : actions) {
        if (action != nullptr) {
            // Each part starts at the sum of the durations before it: 0.2, 0.3 and 0.5 s give
            // starts 0, 0.2 and 0.5 and a total of 1.0. A null entry adds no time.
            parts.push_back(Part{action, start});
            start += action->duration();
        }
    }
    return autoreleased(new Sequence(std::move(parts), start));
}

void Sequence::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    // No part is started here; the first update finds current_ at kNone and lets advance start
    // part 0.
    next_ = 0;
    current_ = kNone;
}

void Sequence::stop() {
    // Only the running part needs stopping: advance has stopped the earlier ones, and the later
    // ones were never started.
    if (current_ != kNone) {
        parts_[current_].action->stop();
        current_ = kNone;
    }
    IntervalAction::stop();
}

void Sequence::update(double t) {
    if (target() == nullptr) {
        return;
    }
    const double now = t * duration();
    // Most frames fall inside the part that runs: one call and back.
    if (current_ != kNone) {
        const Part& part = parts_[current_];
        FiniteTimeAction* action = part.action.get();
        const double length = action->duration();
        if (current_ + 1 == parts_.size() || now < part.start + length - kTimeEpsilon) {
            action->update(current_ > 0 ? std::max(0.0, ActionSteps::partTime(now, part.start, length))
                                        : ActionSteps::partTime(now, part.start, length));
            return;
        }
    }
    advance(now);
}

// Loops so that one long frame can pass several parts. With parts of 0.1 and 0.3 s and now at
// 0.15, the first gets 1.0 and is stopped, then the second starts and is updated to 0.05 / 0.3,
// about 0.17. A part of no length is finished in the same pass, unless it is the last.
void Sequence::advance(double now) {
    const unsigned run = runCount();
    for (;;) {
        if (current_ == kNone) {
            if (next_ >= parts_.size() || now < parts_[next_].start - kTimeEpsilon) {
                return;
            }
            // next_ only moves forward within a run, which is what keeps a finished part from
            // starting again when time runs backwards.
            current_ = next_++;
            parts_[current_].action->startWithTarget(target());
        }
        const Part& part = parts_[current_];
        FiniteTimeAction* action = part.action.get();
        const double length = action->duration();
        // The last part is finished by the sequence's own stop, so an easing that overshoots the
        // end can still bring it back.
        if (current_ + 1 < parts_.size() && now >= part.start + length - kTimeEpsilon) {
            action->update(1.0);
            if (runCount() != run) {
                return;  // a callback stopped or restarted this sequence
            }
            action->stop();
            current_ = kNone;
            continue;
        }
        double local = ActionSteps::partTime(now, part.start, length);
        if (current_ > 0) {
            local = std::max(0.0, local);  // only the first part may lead in before the start
        }
        action->update(local);
        return;
    }
}

// ---- Spawn

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<Part> parts;
    double longest = 0;
    for (FiniteTimeAction* action : actions) {
        if (action != nullptr) {
            parts.push_back(Part{action});
            longest = std::max(longest, action->duration());
        }
    }
    return autoreleased(new Spawn(std::move(parts), longest));
}

void Spawn::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    for (Part& part : parts_) {
        part.finished = false;
        part.action->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (Part& part : parts_) {
        // Parts that update has already finished were stopped there, so they are not stopped
        // twice.
        if (!part.finished) {
            part.finished = true;
            part.action->stop();
        }
    }
    IntervalAction::stop();
}

void Spawn::update(double t) {
    if (target() == nullptr) {
        return;
    }
    const double now = t * duration();
    const unsigned run = runCount();
    for (Part& part : parts_) {
        if (part.finished) {
            continue;
        }
        FiniteTimeAction* action = part.action.get();
        const double length = action->duration();
        // Parts as long as the spawn follow its time exactly (overshoot included); shorter ones
        // finish at their own end and then hold.
        const bool longest = length >= duration() - kTimeEpsilon;
        if (!longest && now >= length - kTimeEpsilon) {
            action->update(1.0);
            // Return before setting the flag: a restart has just cleared the flags, and marking
            // this part finished would make the new run skip it.
            if (runCount() != run) {
                return;
            }
            part.finished = true;
            action->stop();
            continue;
        }
        action->update(ActionSteps::partTime(now, 0, length));
        if (runCount() != run) {
            return;
        }
    }
}

// ---- Repeat

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (action == nullptr) {
        return nullptr;
    }
    return autoreleased(new Repeat(action, times));
}

Repeat::Repeat(FiniteTimeAction* action, unsigned times)
    : IntervalAction(action->duration() * times), inner_(action), times_(times) {}

void Repeat::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    round_ = 0;
    // With zero times the inner action is never started; update returns early and stop finds no
    // target on it.
    if (times_ > 0) {
        inner_->startWithTarget(target);
    }
}

void Repeat::stop() {
    if (inner_->target() != nullptr) {
        inner_->stop();
    }
    IntervalAction::stop();
}

void Repeat::update(double t) {
    if (times_ == 0 || target() == nullptr) {
        return;
    }
    const double now = t * duration();
    const double length = inner_->duration();
    const unsigned run = runCount();
    // Ends every round but the last, which stays running for the update below. With 0.5 s rounds,
    // three times and now at 1.2, two rounds end here and the third is updated to (1.2 - 1.0) /
    // 0.5 = 0.4. With no length, all the earlier rounds end on one frame.
    while (round_ + 1 < times_ && now >= (round_ + 1) * length - kTimeEpsilon) {
        inner_->update(1.0);
        if (runCount() != run) {
            return;
        }
        inner_->stop();
        inner_->startWithTarget(target());
        ++round_;
    }
    double local = ActionSteps::partTime(now, round_ * length, length);
    if (round_ > 0) {
        local = std::max(0.0, local);
    }
    inner_->update(local);
}

// ---- RepeatForever

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    if (action == nullptr) {
        return nullptr;
    }
    return autoreleased(new RepeatForever(action));
}

// With no length, roundEnd_ is minus infinity, so no elapsed time is below it and each step goes
// to endRounds. This also keeps step from dividing by a zero length_.
RepeatForever::RepeatForever(FiniteTimeAction* action)
    : Action(Kind::repeatForever),
      roundEnd_(action->duration() > kTimeEpsilon ? action->duration() - kTimeEpsilon
                                                  : -std::numeric_limits<double>::infinity()),
      length_(action->duration()),
      inner_(action) {}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    if (inner_->target() != nullptr) {
        inner_->stop();
    }
    Action::stop();
}

void RepeatForever::step(float dt) {
    if (target() == nullptr) {
        return;
    }
    elapsed_ += static_cast<double>(dt);
    if (elapsed_ < roundEnd_) {
        inner_->update(std::max(0.0, elapsed_) / length_);
        return;
    }
    endRounds();
}

void RepeatForever::endRounds() {
    const double length = length_;
    const unsigned run = runCount();
    // A round ends; the part of the frame beyond its end (elapsed_ - length) starts the next one.
    // With no length at all, one round a frame.
    do {
        inner_->update(1.0);
        if (runCount() != run) {
            return;
        }
        inner_->stop();
        inner_->startWithTarget(target());
        // Subtracting the length rather than resetting to zero keeps the period exact: with 0.5 s
        // rounds, 1.2 becomes 0.7, then 0.2, and the new round is updated to 0.4. A round may end
        // up to kTimeEpsilon early, leaving a tiny negative rest that the max below lifts to 0.
        elapsed_ = length > kTimeEpsilon ? elapsed_ - length : 0;
    } while (length > kTimeEpsilon && elapsed_ >= length - kTimeEpsilon);
    // With no length, the inner action has been restarted and waits for the next frame; updating
    // it here would run it twice in one.
    if (length > kTimeEpsilon) {
        inner_->update(std::max(0.0, elapsed_) / length);
    }
}

}  // namespace engine
