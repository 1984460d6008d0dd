#include "engine/input/TouchDispatcher.h"

#include <algorithm>

#include "engine/core/InlineVector.h"

namespace engine {

// One registration. Once `removed` is set, `handler` may point to a freed object, so walks test
// the flag before they touch the pointer.
struct TouchDispatcher::Entry {
    TouchHandler* handler = nullptr;
    int priority = 0;
    bool swallows = false;
    std::uint64_t order = 0;
    bool removed = false;
};

namespace {

// A handler that is also a Ref stays alive while its callback runs, even if it removes itself.
Ptr<Ref> keepAlive(TouchHandler* handler) {
    // Gives an empty pointer when the handler is not a `Ref`; such a handler must itself outlast
    // its callback.
    return Ptr<Ref>(dynamic_cast<Ref*>(handler));
}

Ptr<Ref> keepAlive(BackKeyHandler* handler) {
    return Ptr<Ref>(dynamic_cast<Ref*>(handler));
}

}  // namespace

namespace {
// Room for a frame's input from the start: a few fingers' events, so that the first frames of a
// touch do not allocate either.
constexpr std::size_t kQueueRoom = 16;
}  // namespace

TouchDispatcher::TouchDispatcher() {
    queue_.reserve(kQueueRoom);
    delivering_.reserve(kQueueRoom);
}

TouchDispatcher::~TouchDispatcher() = default;

// A handler already in the list keeps its old priority and swallow setting; to change them, remove
// it first and add it again.
void TouchDispatcher::addTargetedHandler(TouchHandler* handler, int priority, bool swallows) {
    if (handler == nullptr || hasHandler(handler)) {
        return;
    }
    auto entry = std::make_shared<Entry>(Entry{handler, priority, swallows, nextOrder_++, false});
    // The new entry has the highest `order` so far, so it lands behind its equals. With entries
    // (-128, order 0) and (0, order 1), adding priority -128 as order 2 puts it between them.
    const auto at =
        std::upper_bound(entries_.begin(), entries_.end(), entry, [](const auto& a, const auto& b) {
            return a->priority != b->priority ? a->priority < b->priority : a->order < b->order;
        });
    entries_.insert(at, std::move(entry));
}

void TouchDispatcher::removeHandler(TouchHandler* handler) {
    const auto it =
        std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e->handler == handler; });
    if (it == entries_.end()) {
        return;
    }
    // Marked for the walks under way (they hold the entry), dropped from the list and the claims now.
    (*it)->removed = true;
    // The copy is needed because `erase` invalidates `it`, while the claims still have to be
    // searched for the same entry. A touch that loses its last claimer here stays active until it
    // ends or is cancelled.
    const std::shared_ptr<Entry> gone = *it;
    entries_.erase(it);
    for (auto& active : active_) {
        std::erase(active->claimedBy, gone);
    }
}

bool TouchDispatcher::hasHandler(const TouchHandler* handler) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const auto& e) { return e->handler == handler; });
}

std::size_t TouchDispatcher::handlerCount() const {
    return entries_.size();
}

std::vector<const TouchHandler*> TouchDispatcher::handlers() const {
    std::vector<const TouchHandler*> out;
    out.reserve(entries_.size());
    for (const auto& e : entries_) {
        if (!e->removed) {
            out.push_back(e->handler);
        }
    }
    return out;
}

// The `queue...` methods accept input even while the dispatcher is disabled; whether it is dropped
// is decided at the next `dispatchQueued()`.
void TouchDispatcher::queueBegan(int id, Point design) {
    queue_.push_back({Phase::began, id, design});
}
void TouchDispatcher::queueMoved(int id, Point design) {
    queue_.push_back({Phase::moved, id, design});
}
void TouchDispatcher::queueEnded(int id, Point design) {
    queue_.push_back({Phase::ended, id, design});
}
void TouchDispatcher::queueCancelled(int id, Point design) {
    queue_.push_back({Phase::cancelled, id, design});
}
void TouchDispatcher::queueBackKey() {
    queue_.push_back({Phase::backKey, 0, {}});
}

void TouchDispatcher::addBackKeyHandler(BackKeyHandler* layer) {
    if (layer != nullptr && !hasBackKeyHandler(layer)) {
        backKeyLayers_.push_back(layer);
    }
}

void TouchDispatcher::removeBackKeyHandler(BackKeyHandler* layer) {
    std::erase(backKeyLayers_, layer);
}

bool TouchDispatcher::hasBackKeyHandler(const BackKeyHandler* layer) const {
    return std::find(backKeyLayers_.begin(), backKeyLayers_.end(), layer) != backKeyLayers_.end();
}

void TouchDispatcher::dispatchQueued() {
    // Input queued by a handler during this dispatch waits for the next frame. The two lists trade
    // places and keep their room, so a frame of a finger moving allocates nothing.
    delivering_.swap(queue_);
    for (const Event& event : delivering_) {
        if (!enabled_) {
            break;
        }
        deliver(event);
    }
    delivering_.clear();
}

void TouchDispatcher::deliver(const Event& event) {
    switch (event.phase) {
        case Phase::began:
            began(event);
            break;
        case Phase::moved:
        case Phase::ended:
        case Phase::cancelled:
            followUp(event);
            break;
        case Phase::backKey:
            backKey();
            break;
    }
}

void TouchDispatcher::began(const Event& event) {
    // A finger that comes down again without having lifted: the old touch is over.
    if (auto stale = takeActive(event.id)) {
        notifyClaimers(*stale, Phase::cancelled);
    }
    auto active = std::make_shared<ActiveTouch>();
    active->touch = Ptr<Touch>::adopt(new Touch(event.id, event.location));
    // Listed before any handler runs, so that `removeHandler` and `cancelAll` called from a
    // callback can find this touch and its claims.
    active_.push_back(active);

    const auto snapshot = entries_;
    for (const auto& entry : snapshot) {
        if (entry->removed) {
            continue;
        }
        const Ptr<Ref> keep = keepAlive(entry->handler);
        const bool claimed = entry->handler->onTouchBegan(active->touch.get());
        // A handler removed inside its own began gets nothing more, claim or not.
        if (claimed && !entry->removed) {
            active->claimedBy.push_back(entry);
            // Swallowing counts only together with a claim. If A claims without swallowing, B
            // claims and swallows, and C comes after them, then A and B share the touch and C
            // never hears of it.
            if (entry->swallows) {
                break;
            }
        }
        if (!enabled_) {
            break;  // a handler switched input off: the touch has been cancelled already
        }
    }
    // With no claimer the touch is forgotten, so its later moves and end find nothing in
    // `followUp`.
    if (active->claimedBy.empty()) {
        std::erase(active_, active);
    }
}

// A move leaves the touch in the active list; an end or cancel takes it out before the callbacks
// run, so disabling input from such a callback does not cancel the same touch again.
void TouchDispatcher::followUp(const Event& event) {
    std::shared_ptr<ActiveTouch> active =
        event.phase == Phase::moved ? findActive(event.id) : takeActive(event.id);
    if (!active) {
        return;  // nobody claimed it
    }
    // Moved before the callbacks, so handlers can take the difference: after a began at (100, 200)
    // and a move to (130, 200), `previousLocation()` is (100, 200) and `location()` is (130, 200).
    active->touch->moveTo(event.location);
    notifyClaimers(*active, event.phase);
}

void TouchDispatcher::notifyClaimers(const ActiveTouch& active, Phase phase) {
    // A handler removed by a callback leaves the claims at once, so the walk goes over a copy; a
    // touch has few claimers, and the copy stays inside this frame of the stack.
    InlineVector<std::shared_ptr<Entry>, 4> claimers;
    for (const auto& entry : active.claimedBy) {
        claimers.push_back(entry);
    }
    Touch* touch = active.touch.get();
    for (const auto& entry : claimers) {
        if (entry->removed) {
            continue;
        }
        const Ptr<Ref> keep = keepAlive(entry->handler);
        switch (phase) {
            case Phase::moved:
                entry->handler->onTouchMoved(touch);
                break;
            case Phase::ended:
                entry->handler->onTouchEnded(touch);
                break;
            case Phase::cancelled:
                entry->handler->onTouchCancelled(touch);
                break;
            case Phase::began:
            case Phase::backKey:
                break;
        }
    }
}

// Nothing swallows this key: each layer still registered when its turn comes gets it. The list
// holds bare pointers, so a layer is looked up by address before it is used, and one added during
// the walk waits for the next key.
void TouchDispatcher::backKey() {
    const auto snapshot = backKeyLayers_;
    for (BackKeyHandler* layer : snapshot) {
        if (!hasBackKeyHandler(layer)) {
            continue;  // switched off by an earlier handler of this key
        }
        const Ptr<Ref> keep = keepAlive(layer);
        layer->onBackKey();
    }
}

void TouchDispatcher::setEnabled(bool enabled) {
    if (enabled == enabled_) {
        return;
    }
    // Set before cancelling, so the cancel callbacks already see input as off and a nested
    // `setEnabled(false)` returns at once. Enabling again restores nothing: a finger still down is
    // ignored until its next began.
    enabled_ = enabled;
    if (!enabled) {
        queue_.clear();
        cancelAll();
    }
}

void TouchDispatcher::cancelAll() {
    std::vector<std::shared_ptr<ActiveTouch>> all;
    // Swapped out first, so callbacks that change `active_` do not disturb this loop. The touches
    // are not moved, so handlers see the last delivered location.
    all.swap(active_);
    for (const auto& active : all) {
        notifyClaimers(*active, Phase::cancelled);
    }
}

std::shared_ptr<TouchDispatcher::ActiveTouch> TouchDispatcher::findActive(int id) const {
    // At most one touch should match, since `began` takes out an old touch with the same id before
    // it adds the new one.
    const auto it =
        std::find_if(active_.begin(), active_.end(), [&](const auto& a) { return a->touch->id() == id; });
    return it != active_.end() ? *it : nullptr;
}

// The returned pointer keeps the touch and its claims alive for the caller after they leave the
// list; null when the id is not active.
std::shared_ptr<TouchDispatcher::ActiveTouch> TouchDispatcher::takeActive(int id) {
    auto active = findActive(id);
    if (active) {
        std::erase(active_, active);
    }
    return active;
}

}  // namespace engine
