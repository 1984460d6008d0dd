#include "engine/scheduler/Scheduler.h"

#include <algorithm>
#include <utility>

#include "engine/core/FrameTime.h"
#include "engine/core/Ptr.h"
#include "engine/scheduler/Updatable.h"

namespace engine {

struct Scheduler::Timer {
    const void* target = nullptr;
    std::string key;
    Callback callback;
    double interval = 0;
    unsigned repeat = 0;
    double delay = 0;
    double elapsed = 0;
    unsigned fired = 0;
    bool removed = false;
    bool fresh = false;  // scheduled after its first frame began: that frame's time is not its own
};

struct Scheduler::UpdateEntry {
    Updatable* node = nullptr;
    int priority = 0;
    std::uint64_t order = 0;
    bool removed = false;
};

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() = default;

void Scheduler::scheduleUpdate(Updatable* node, int priority, bool paused) {
    if (node == nullptr || isUpdateScheduled(node)) {
        return;
    }
    if (paused) {
        pausedTargets_.insert(node);
    }
    auto entry = std::make_shared<UpdateEntry>(UpdateEntry{node, priority, nextOrder_++, false});
    const auto at =
        std::upper_bound(updates_.begin(), updates_.end(), entry, [](const auto& a, const auto& b) {
            return a->priority != b->priority ? a->priority < b->priority : a->order < b->order;
        });
    updates_.insert(at, std::move(entry));
}

void Scheduler::unscheduleUpdate(Updatable* node) {
    for (auto& entry : updates_) {
        if (entry->node == node && !entry->removed) {
            entry->removed = true;
            marked_ = true;
        }
    }
    purge();
}

bool Scheduler::isUpdateScheduled(const Updatable* node) const {
    return std::any_of(updates_.begin(), updates_.end(),
                       [&](const auto& e) { return e->node == node && !e->removed; });
}

namespace {

// The few ended timers worth keeping: a scene has a handful of once-timers at a time.
constexpr std::size_t kSpareTimers = 8;

}  // namespace

void Scheduler::schedule(const void* target, std::string_view key, Callback callback, float interval,
                         unsigned repeat, float delay, bool paused) {
    unschedule(target, key);
    if (paused) {
        pausedTargets_.insert(target);
    }
    std::shared_ptr<Timer> timer;
    if (spare_.empty()) {
        timer = std::make_shared<Timer>();
    } else {
        timer = std::move(spare_.back());
        spare_.pop_back();
        // Its key's room stays for the new key.
        std::string room = std::move(timer->key);
        *timer = Timer{};
        timer->key = std::move(room);
    }
    timer->target = target;
    timer->key.assign(key);
    timer->callback = std::move(callback);
    timer->interval = std::max(0.0f, interval);
    timer->repeat = repeat;
    timer->delay = std::max(0.0f, delay);
    timer->fresh = frameOpen_;
    timers_.push_back(std::move(timer));
}

void Scheduler::unschedule(const void* target, std::string_view key) {
    for (auto& timer : timers_) {
        if (timer->target == target && timer->key == key) {
            timer->removed = true;
            marked_ = true;
        }
    }
    purge();
}

bool Scheduler::isScheduled(const void* target, std::string_view key) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const auto& t) { return t->target == target && t->key == key && !t->removed; });
}

void Scheduler::unscheduleAllFor(const void* target) {
    for (auto& timer : timers_) {
        if (timer->target == target) {
            timer->removed = true;
            marked_ = true;
        }
    }
    for (auto& entry : updates_) {
        if (entry->node == target) {
            entry->removed = true;
            marked_ = true;
        }
    }
    pausedTargets_.erase(target);
    resumedThisFrame_.erase(target);
    purge();
}

void Scheduler::unscheduleAll() {
    for (auto& timer : timers_) {
        timer->removed = true;
    }
    for (auto& entry : updates_) {
        entry->removed = true;
    }
    marked_ = true;
    pausedTargets_.clear();
    purge();
}

void Scheduler::pauseTarget(const void* target) {
    pausedTargets_.insert(target);
}

void Scheduler::resumeTarget(const void* target) {
    if (pausedTargets_.erase(target) != 0 && frameOpen_) {
        resumedThisFrame_.insert(target);
    }
}

void Scheduler::beginFrame() {
    frameOpen_ = true;
    resumedThisFrame_.clear();
}

bool Scheduler::isTargetPaused(const void* target) const {
    // Asked of every entry every frame, and nothing is paused most of the time: an empty set is
    // answered without hashing.
    return !pausedTargets_.empty() && pausedTargets_.contains(target);
}

std::size_t Scheduler::timerCount(const void* target) const {
    return static_cast<std::size_t>(std::count_if(
        timers_.begin(), timers_.end(), [&](const auto& t) { return t->target == target && !t->removed; }));
}

void Scheduler::purge() {
    // While `update` walks the lists, entries are only marked; they go at the end of the walk. A
    // frame in which nothing was marked leaves the lists as they are.
    if (updating_ || !marked_) {
        return;
    }
    marked_ = false;
    // A timer's callback may own the last reference to a node, whose destructor unschedules its own
    // timers and so comes back here: the removed timers go only once the list is whole again.
    // The room of both lists is kept from purge to purge (a purge coming back through a destructor
    // finds `gone_` taken and makes do with a list of its own).
    std::vector<std::shared_ptr<Timer>> gone;
    gone.swap(gone_);
    std::size_t kept = 0;
    for (auto& timer : timers_) {
        if (timer->removed) {
            gone.push_back(std::move(timer));
        } else {
            timers_[kept++] = std::move(timer);
        }
    }
    timers_.resize(kept);
    std::erase_if(updates_, [](const auto& e) { return e->removed; });
    for (auto& timer : gone) {
        // Its callback goes now, whatever it holds; a timer still held elsewhere (a callback under
        // way) is not reused.
        timer->callback = nullptr;
        if (timer.use_count() == 1 && spare_.size() < kSpareTimers) {
            spare_.push_back(std::move(timer));
        }
    }
    gone.clear();
    if (gone.capacity() > gone_.capacity()) {
        gone.swap(gone_);
    }
}

void Scheduler::update(float dt) {
    updating_ = true;
    frameOpen_ = false;

    // By index up to the counts at the walk's start: what is added during the walk waits for the
    // next frame, what is removed is only marked and skipped. Each entry is held while it runs,
    // since the list may grow (and move) under it.
    const std::size_t updateCount = updates_.size();
    for (std::size_t i = 0; i < updateCount; ++i) {
        const std::shared_ptr<UpdateEntry> entry = updates_[i];
        if (entry->removed || isTargetPaused(entry->node)) {
            continue;
        }
        // The node may remove (and so release) itself in its own update.
        Ptr<Updatable> keep(entry->node);
        entry->node->update(dt);
    }

    const std::size_t timerCount = timers_.size();
    for (std::size_t i = 0; i < timerCount; ++i) {
        const std::shared_ptr<Timer> timer = timers_[i];
        if (std::exchange(timer->fresh, false) || timer->removed || isTargetPaused(timer->target) ||
            (!resumedThisFrame_.empty() && resumedThisFrame_.contains(timer->target))) {
            continue;
        }
        timer->elapsed += dt;
        while (!timer->removed && !isTargetPaused(timer->target)) {
            const double due = (timer->fired == 0 && timer->delay > 0) ? timer->delay : timer->interval;
            if (timer->elapsed + kTimeEpsilon < due) {
                break;
            }
            // An every-frame timer hands over the time since it last fired; others their period.
            const double passed = due > 0 ? due : timer->elapsed;
            timer->elapsed = due > 0 ? timer->elapsed - due : 0;
            ++timer->fired;
            const bool last = timer->repeat != kRepeatForever && timer->fired > timer->repeat;
            if (last) {
                timer->removed = true;
                marked_ = true;
            }
            // `timer` (held here) keeps the callback alive even if it unschedules itself.
            timer->callback(static_cast<float>(passed));
            if (timer->interval <= 0) {
                break;  // at most once a frame
            }
        }
    }

    updating_ = false;
    purge();
}

}  // namespace engine
