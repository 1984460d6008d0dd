#pragma once

// The steps of the actions that run by the thousand, written inline for the action manager and the
// repeats: a scene full of swaying, turning sprites steps each of them once a frame, and the calls
// and checks around a step cost more than its arithmetic. Only the engine's action code includes
// this header. The arithmetic is the very one of the virtual `step` and `update`, which call these,
// so a node ends in the same place whichever way it was stepped.

#include "engine/actions/Action.h"
#include "engine/actions/Composite.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Node.h"

namespace engine {

struct ActionSteps {
    // `action.step(dt)`.
    static void step(Action& action, float dt) {
        if (action.kind_ == Action::Kind::repeatForever) {
            static_cast<RepeatForever&>(action).advance(dt);
        } else {
            action.step(dt);
        }
    }

    // `action.update(t)`.
    static void update(FiniteTimeAction& action, double t) {
        switch (action.kind_) {
            case Action::Kind::moveBy:
                static_cast<MoveBy&>(action).apply(t);
                return;
            case Action::Kind::rotateBy:
                static_cast<RotateBy&>(action).apply(t);
                return;
            default:
                action.update(t);
                return;
        }
    }

    // What the manager keeps of an action after its first step, for `stepCommon`: the action a
    // repeat repeats and which of the common ones it is. Neither ever changes for a repeat.
    struct Common {
        FiniteTimeAction* repeated = nullptr;
        Action::Kind kind = Action::Kind::other;  // moveBy or rotateBy, or other: not common
    };
    static Common common(Action& action) {
        if (action.kind_ != Action::Kind::repeatForever) {
            return {};
        }
        FiniteTimeAction* repeated = static_cast<RepeatForever&>(action).inner_.get();
        const Action::Kind kind = repeated->kind_;
        if (kind != Action::Kind::moveBy && kind != Action::Kind::rotateBy) {
            return {};
        }
        return {repeated, kind};
    }

    // The step of almost every frame of a repeated move or turn running on `target`, with the
    // addresses it needs handed in, so none waits for another to be loaded. Does it and answers
    // true when the step is that one: the round goes on and nothing but the node and the two
    // actions' own state can change. Otherwise it touches nothing and answers false, and the step
    // takes the general way.
    static bool stepCommon(Action& action, const Common& common, Node& target, double dt) {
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
        if (common.kind == Action::Kind::moveBy) {
            static_cast<MoveBy&>(repeated).applyTo(target, t);
        } else {
            static_cast<RotateBy&>(repeated).applyTo(target, t);
        }
        return true;
    }
};

inline void MoveBy::applyTo(Node& node, double t) {
    // Whatever moved the node since our last update moves our path along with it.
    from_ += node.position() - last_;
    last_ = from_ + Point{static_cast<float>(by_.x * t), static_cast<float>(by_.y * t)};
    node.setPosition(last_);
}

inline void MoveBy::apply(double t) {
    if (Node* node = target()) {
        applyTo(*node, t);
    }
}

inline void RotateBy::applyTo(Node& node, double t) {
    node.setRotation(static_cast<float>(from_ + by_ * t));
}

inline void RotateBy::apply(double t) {
    if (Node* node = target()) {
        applyTo(*node, t);
    }
}

inline void RepeatForever::advance(float dt) {
    if (target() == nullptr) {
        return;
    }
    elapsed_ += static_cast<double>(dt);
    if (elapsed_ < roundEnd_) {
        ActionSteps::update(*inner_, (elapsed_ > 0 ? elapsed_ : 0.0) / length_);
        return;
    }
    endRounds();
}

}  // namespace engine
