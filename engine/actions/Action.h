#pragma once

#include <cstdint>

#include "engine/core/FrameTime.h"
#include "engine/core/Ref.h"

namespace engine {

class ActionManager;
class Node;
struct ActionSteps;

// How actions count time
// ----------------------
// Every action counts its own elapsed time in double precision from the frame deltas it is given;
// the first step after an action starts counts in full (there is no swallowed first frame), so an
// action started before frame 1 has run exactly the engine's uptime when frame n has stepped.
//
// Frame deltas arrive as floats (1/60 s is 0.016666668f) and durations are floats too, so sums that
// "should" meet a boundary can miss it by a few ulps either way. The rule is therefore:
//
//   An action (or one part of a composite) is over once its elapsed time is within kTimeEpsilon of
//   its end, i.e. `elapsed >= duration - kTimeEpsilon`. It then gets `update(1)` exactly, and the
//   rest of the frame (elapsed - duration, which may be a hair below zero) carries into what comes
//   next: the next action of a sequence, the next round of a repeat.
//
// kTimeEpsilon (engine/core/FrameTime.h) is far below a frame and far above the rounding of float
// sums, so six frames of 1/60 s are exactly 0.1 s and a repeated 0.4 s cycle switches on the same
// frames in its thousandth round as in its first.

// Something that changes a node over time, run by the ActionManager:
//
//   node->runAction(Sequence::create({MoveTo::create(0.5f, {100, 0}), RemoveSelf::create()}));
//
// Lifecycle: `startWithTarget` (when it is added to a manager, or when a composite reaches it),
// then `step(dt)` once a frame until `isDone()`, then `stop()`. An action object may be run again
// after it has stopped; starting it resets it.
class Action : public Ref {
public:
    static constexpr int kNoTag = -1;

    virtual void startWithTarget(Node* target);
    virtual void stop();
    virtual void step(float dt) = 0;
    // A flag, not a virtual call: the manager asks it of every action after every step.
    [[nodiscard]] bool isDone() const { return done_; }

    // The node the action runs on; null before it starts and after it stops.
    [[nodiscard]] Node* target() const { return target_; }
    [[nodiscard]] int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    // The few actions that run by the thousand (a repeat, the move or turn it repeats) say which
    // they are, so that the manager can step them inline instead of through two virtual calls
    // (ActionSteps.h). Every other action is `other`.
    enum class Kind : std::uint8_t { other, repeatForever, moveBy, rotateBy, sequence };

    Action() = default;
    explicit Action(Kind kind) : kind_(kind) {}

    // Changes on every start and stop. A composite compares it before and after calling into a part:
    // a callback inside may have stopped or restarted the very action that is updating.
    [[nodiscard]] unsigned runCount() const { return runs_; }
    void setDone(bool done) { done_ = done; }

private:
    friend class ActionManager;
    friend struct ActionSteps;

    // In this order the small fields fill what the reference count leaves of its eight bytes, and
    // the target sits right before a derived action's own state: a step that reads both touches
    // as few cache lines as it can (a screen of moving sprites is bound by those, ActionSteps.h).
    int tag_ = kNoTag;
    unsigned runs_ = 0;
    bool managed_ = false;  // held by an ActionManager right now
    bool done_ = false;     // never set for actions that run until stopped
    Kind kind_ = Kind::other;
    Node* target_ = nullptr;
};

// An action with a known length. `update(t)` sets the state for the normalised time t: 0 at the
// start, 1 at the end. Easings may pass values a little outside [0, 1] (back easings overshoot);
// simple actions extrapolate, composites keep their parts in order.
class FiniteTimeAction : public Action {
public:
    [[nodiscard]] double duration() const { return duration_; }
    virtual void update(double t) = 0;

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    // Seconds counted since the start.
    [[nodiscard]] double elapsed() const { return elapsed_; }

protected:
    explicit FiniteTimeAction(double duration, Kind kind = Kind::other)
        : Action(kind), duration_(duration > 0 ? duration : 0) {}

private:
    double duration_;
    double elapsed_ = 0;
};

// An action that spans time (possibly zero). Easings and RepeatForever wrap these.
class IntervalAction : public FiniteTimeAction {
protected:
    using FiniteTimeAction::FiniteTimeAction;
};

// An action that does its one thing at the moment it is reached and is done at once: it acts on its
// first step (or when its sequence gets to it), once per run however often it is updated.
class InstantAction : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void update(double t) final;

protected:
    InstantAction() : FiniteTimeAction(0) {}
    virtual void perform() = 0;

private:
    bool performed_ = false;
};

}  // namespace engine
