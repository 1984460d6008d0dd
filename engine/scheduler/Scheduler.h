#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace engine {

class Updatable;

// Runs per-frame updates and timed callbacks from `update(dt)`, which the director calls once per
// frame after the actions have stepped. Per-frame updates run first (by priority, lower first; equal
// priority in the order they were scheduled), then timers (in the order they were scheduled).
//
// A timer with `repeat` fires 1 + repeat times (`kRepeatForever` never stops). Its first firing comes
// when its elapsed time reaches `delay`, or `interval` when the delay is 0; later firings come every
// `interval`. Time left over after a firing carries into the next one, so a 1.0 s timer on a 1/60 s
// frame grid fires every 60 frames without drift. An interval of 0 fires every frame. A frame longer
// than the interval fires the timer as many times as the time covers.
//
//   scheduler.schedule(layer, "updata", [](float) { ... }, 1.0f, Scheduler::kRepeatForever, 0, false);
//   scheduler.unschedule(layer, "updata");
//
// Scheduling, unscheduling, pausing and destroying targets from inside a callback is safe: a timer
// removed during `update` does not fire again, one added during `update` first counts time on the
// next frame. A target's paused state belongs to the target, not to one timer: scheduling with
// `paused` true pauses the target; scheduling with `paused` false leaves a paused target paused.
//
// A frame's time is what passed before that frame began, so a timer only counts it when it was
// already running then: one scheduled or resumed between `beginFrame()` and `update()` (by a touch,
// or by a scene entering the stage) counts from the next frame, and a 1.0 s timer set up by a tap
// fires 1.0 s after the tap on the simulated clock. Per-frame updates are not affected.
class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned kRepeatForever = std::numeric_limits<unsigned>::max();

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Calls `target->update(dt)` every frame. Scheduling a target twice changes nothing.
    void scheduleUpdate(Updatable* target, int priority, bool paused);
    void unscheduleUpdate(Updatable* target);
    [[nodiscard]] bool isUpdateScheduled(const Updatable* target) const;

    // Scheduling a key that the target already has replaces that timer (its elapsed time restarts).
    // A timer that fired for the last time or was removed is kept for the next `schedule` (a few of
    // them): a once-timer set again and again, as a board waiting for its icons does, allocates
    // nothing after its first time.
    void schedule(const void* target, std::string_view key, Callback callback, float interval,
                  unsigned repeat, float delay, bool paused);
    void unschedule(const void* target, std::string_view key);
    [[nodiscard]] bool isScheduled(const void* target, std::string_view key) const;
    // Removes the target's timers and its per-frame update, and forgets its paused state.
    void unscheduleAllFor(const void* target);
    // Removes every timer and update (the engine's shutdown).
    void unscheduleAll();

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    [[nodiscard]] bool isTargetPaused(const void* target) const;

    // The number of live timers of a target (its per-frame update not counted).
    [[nodiscard]] std::size_t timerCount(const void* target) const;

    // Opens a frame: timers scheduled or resumed from now until `update` count from the next frame.
    void beginFrame();
    void update(float dt);

private:
    struct Timer;
    struct UpdateEntry;

    void purge();

    std::vector<std::shared_ptr<UpdateEntry>> updates_;
    std::vector<std::shared_ptr<Timer>> timers_;
    std::vector<std::shared_ptr<Timer>> spare_;  // ended timers kept for reuse, held nowhere else
    std::vector<std::shared_ptr<Timer>> gone_;   // room for `purge`, so that it allocates nothing
    std::unordered_set<const void*> pausedTargets_;
    std::unordered_set<const void*> resumedThisFrame_;
    std::uint64_t nextOrder_ = 0;
    bool updating_ = false;
    bool marked_ = false;  // an entry was marked removed since the last purge
    bool frameOpen_ = false;
};

}  // namespace engine
