#pragma once

// The steps of the actions that run by the thousand, written inline for the action manager: a scene
// full of swaying, turning sprites steps each of them once a frame, and the calls and checks around
// a step cost more than its arithmetic. Only the engine's action code includes this header. The
// arithmetic is the very one of `RepeatForever::step` and of the moves' and turns' `update` (which
// call `applyTo`), so a node ends in the same place whichever way it was stepped.

#include <algorithm>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/actions/Composite.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Node.h"

namespace engine {

struct ActionSteps {
    // What the manager keeps of an action after its first step, for `stepCommon`: the action a
    // repeat repeats, when that is a move or a turn. Neither ever changes for a repeat.
    static ActionManager::Common common(Action& action) {
        if (action.kind_ != Action::Kind::repeatForever) {
            return ActionManager::kNotCommon;
        }
        FiniteTimeAction* repeated = static_cast<RepeatForever&>(action).inner_.get();
        const Action::Kind kind = repeated->kind_;
        if (kind == Action::Kind::sequence) {
            return {repeated, false, true, true};
        }
        if (kind != Action::Kind::moveBy && kind != Action::Kind::rotateBy) {
            return ActionManager::kNotCommon;
        }
        return {repeated, kind == Action::Kind::rotateBy, true, false};
    }

    // The step of almost every frame of a repeated move or turn running on `target`, with the
    // addresses it needs handed in, so none waits for another to be loaded. Does it and answers
    // true when the step is that one: the round goes on and nothing but the node and the two
    // actions' own state can change. Otherwise it touches nothing and answers false, and the step
    // takes the general way.
    static bool stepCommon(Action& action, const ActionManager::Common& common, Node& target, double dt) {
        auto& repeat = static_cast<RepeatForever&>(action);
        FiniteTimeAction& repeated = *common.repeated;
        if (repeat.target_ != &target || repeated.target_ != &target) {
            return false;
        }
        const double elapsed = repeat.elapsed_ + dt;
        if (!(elapsed < repeat.roundEnd_)) {
            return false;
        }
        // As std::max(0.0, elapsed).
        const double t = (elapsed > 0 ? elapsed : 0.0) / repeat.length_;
        if (common.sequence) {
            return stepSequence(repeat, static_cast<Sequence&>(repeated), target, elapsed, t);
        }
        repeat.elapsed_ = elapsed;
        if (common.turns) {
            static_cast<RotateBy&>(repeated).applyTo(target, t);
        } else {
            static_cast<MoveBy&>(repeated).applyTo(target, t);
        }
        return true;
    }

    // A repeated sequence's frame inside its running part, when that part is a move or a turn: as
    // `Sequence::update` steps it, without its two virtual calls. Anything else (between parts, the
    // first frame of a part, another kind of part) touches nothing and answers false.
    static bool stepSequence(RepeatForever& repeat, Sequence& sequence, Node& target, double elapsed,
                             double t) {
        if (sequence.target_ != &target || sequence.current_ == Sequence::kNone) {
            return false;
        }
        const Sequence::Part& part = sequence.parts_[sequence.current_];
        FiniteTimeAction& action = *part.action;
        const Action::Kind kind = action.kind_;
        if ((kind != Action::Kind::moveBy && kind != Action::Kind::rotateBy) || action.target_ != &target) {
            return false;
        }
        const double now = t * sequence.duration();
        const double length = action.duration();
        if (!(sequence.current_ + 1 == sequence.parts_.size() || now < part.start + length - kTimeEpsilon)) {
            return false;
        }
        const double local = partTime(now, part.start, length);
        repeat.elapsed_ = elapsed;
        const double at = sequence.current_ > 0 ? std::max(0.0, local) : local;
        if (kind == Action::Kind::rotateBy) {
            static_cast<RotateBy&>(action).applyTo(target, at);
        } else {
            static_cast<MoveBy&>(action).applyTo(target, at);
        }
        return true;
    }

    // The normalised time of a part that starts at `start` and lasts `length` seconds, at `now`
    // seconds into its composite. Within kTimeEpsilon of the part's end it is exactly 1, so float
    // sums that land a hair short of a boundary still finish the part.
    static double partTime(double now, double start, double length) {
        if (length <= 0) {
            return 1.0;
        }
        const double local = now - start;
        if (std::abs(local - length) <= kTimeEpsilon) {
            return 1.0;
        }
        return local / length;
    }

    // An offset times a normalised time, in double as the moves take it.
    static Point scaled(Point p, double t) {
        return {static_cast<float>(p.x * t), static_cast<float>(p.y * t)};
    }
};

inline void MoveBy::applyTo(Node& node, double t) {
    // Whatever moved the node since our last update moves our path along with it.
    from_ += node.position() - last_;
    last_ = from_ + ActionSteps::scaled(by_, t);
    node.setPosition(last_);
}

inline void RotateBy::applyTo(Node& node, double t) {
    node.setRotation(static_cast<float>(from_ + by_ * t));
}

}  // namespace engine
