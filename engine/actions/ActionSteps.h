#pragma once

// The steps of the actions that run by the thousand, written inline for the action manager: a scene
// full of swaying, turning sprites steps each of them once a frame, and the calls and checks around
// a step cost more than its arithmetic. Only the engine's action code includes this header. The
// arithmetic is the very one of `RepeatForever::step` and of the moves' and turns' `update` (which
// call `applyTo`), so a node ends in the same place whichever way it was stepped.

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
        if (kind != Action::Kind::moveBy && kind != Action::Kind::rotateBy) {
            return ActionManager::kNotCommon;
        }
        return {repeated, kind == Action::Kind::rotateBy, true};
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
        repeat.elapsed_ = elapsed;
        // As std::max(0.0, elapsed).
        const double t = (elapsed > 0 ? elapsed : 0.0) / repeat.length_;
        if (common.turns) {
            static_cast<RotateBy&>(repeated).applyTo(target, t);
        } else {
            static_cast<MoveBy&>(repeated).applyTo(target, t);
        }
        return true;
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
