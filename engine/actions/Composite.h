#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/core/Ptr.h"

namespace engine {

// Actions made of other actions. Each part starts when it is reached (so a MoveBy in a sequence
// starts from where the node is at that moment) and time left over at the end of a part carries
// into the next one (see Action.h), so the parts switch on the same frames as their summed
// durations would say. Null parts are skipped. The parts are kept (retained) by the composite.
//
//   // frame 1, 2, 3, 1, 2, 3, ... every 0.1 s, with a sound each round, without drift
//   lion->runAction(RepeatForever::create(Sequence::create({CallFunc::create(play), Animate::create(a)})));

// Runs its parts one after the other. Its duration is the sum of theirs. Under an easing that runs
// time backwards (bounce, back) it never goes back to a part it has finished.
class Sequence : public IntervalAction {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;

private:
    struct Part {
        Ptr<FiniteTimeAction> action;
        double start;  // seconds after the start of the sequence
    };
    Sequence(std::vector<Part> parts, double duration)
        : IntervalAction(duration, Kind::sequence), parts_(std::move(parts)) {}
    friend struct ActionSteps;
    // Finishes the parts that end by `now` and starts the ones it reaches, then updates the one
    // running: the frames that switch parts.
    void advance(double now);

    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::vector<Part> parts_;
    std::size_t next_ = 0;         // the first part not started yet
    std::size_t current_ = kNone;  // the part started and not stopped yet
};

// Runs its parts at the same time, all starting together. Its duration is the longest of theirs;
// the shorter ones finish on their own frame and hold their end state.
class Spawn : public IntervalAction {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;

private:
    struct Part {
        Ptr<FiniteTimeAction> action;
        bool finished = false;
    };
    Spawn(std::vector<Part> parts, double duration) : IntervalAction(duration), parts_(std::move(parts)) {}

    std::vector<Part> parts_;
};

// Runs an action `times` times in a row, restarting it each round (a MoveBy moves on from where the
// last round ended). Repeating an instant action runs it `times` times on the same frame.
class Repeat : public IntervalAction {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;

private:
    Repeat(FiniteTimeAction* action, unsigned times);

    Ptr<FiniteTimeAction> inner_;
    unsigned times_;
    unsigned round_ = 0;  // rounds finished so far
};

// Runs an action again and again until it is stopped; never done. The rounds keep their period
// exactly: the rest of the frame that ends one round counts in the next. An action of no length
// runs once a frame.
class RepeatForever : public Action {
public:
    static RepeatForever* create(FiniteTimeAction* action);

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;

private:
    friend struct ActionSteps;
    explicit RepeatForever(FiniteTimeAction* action);
    // The frames that end a round (and every frame of an action of no length), out of the way of
    // the frames in between: those are a sum, a compare and one call.
    void endRounds();

    // What every step reads first, next to the target (see Action).
    double elapsed_ = 0;  // within the current round
    double roundEnd_;     // where a round counts as over (Action.h); below all time with no length
    double length_;       // the inner action's duration, which never changes
    Ptr<FiniteTimeAction> inner_;
};

}  // namespace engine
