#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/actions/ActionSteps.h"
#include "engine/scene/Node.h"

namespace engine {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    removeAllActions();
}

ActionManager::Entry* ActionManager::find(const Node* target) {
    const auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : &entries_[it->second];
}

const ActionManager::Entry* ActionManager::find(const Node* target) const {
    const auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : &entries_[it->second];
}

void ActionManager::drop(Slot& slot) {
    // Out of the slot before anything runs: stopping or destroying the action may call back here.
    Ptr<Action> action = std::move(slot.action);
    slot.common = kNotCommon;
    dropped_ = true;
    ++changes_;
    action->managed_ = false;
    if (action->target() != nullptr) {
        action->stop();
    }
    if (updating_) {
        // It may be the very action whose step is running: it lives until the walk is over.
        finished_.push_back(std::move(action));
    }
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (action == nullptr || target == nullptr || action->managed_) {
        return;
    }
    if (paused && paused_.insert(target).second) {
        ++changes_;
    }
    Entry* entry = find(target);
    if (entry == nullptr) {
        remember(target, entries_.size());
        entry = &entries_.emplace_back();
        entry->target = target;
        target->retain();
    }
    // Not `common` yet: the walk learns it at the slot's first step, so that the common steps
    // need not ask whether the slot is still waiting for its first frame.
    entry->slots.push_back(Slot{Ptr<Action>(action), updating_ || frameOpen_ ? updates_ : 0, {}});
    ++changes_;
    action->managed_ = true;
    action->startWithTarget(target);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    if (paused_.erase(target) + resumedThisFrame_.erase(target) != 0) {
        ++changes_;
    }
    const auto it = byTarget_.find(target);
    if (it == byTarget_.end()) {
        return;
    }
    // Only the slots there now: whatever a stopping action adds meanwhile stays. A stopped or
    // destroyed action may add entries (moving this one) or remove others: the loop holds indices.
    const std::size_t index = it->second;
    const std::size_t count = entries_[index].slots.size();
    ++walks_;
    for (std::size_t i = 0; i < count; ++i) {
        if (entries_[index].slots[i].action) {
            drop(entries_[index].slots[i]);
        }
    }
    --walks_;
    compact();
}

void ActionManager::removeAction(Action* action) {
    if (action == nullptr || !action->managed_) {
        return;
    }
    for (Entry& entry : entries_) {
        if (action->target() != nullptr && entry.target != action->target()) {
            continue;
        }
        for (Slot& slot : entry.slots) {
            if (slot.action == action) {
                drop(slot);
                compact();
                return;
            }
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* entry = find(target);
    if (entry == nullptr || tag == Action::kNoTag) {
        return;
    }
    for (Slot& slot : entry->slots) {
        if (slot.action && slot.action->tag() == tag) {
            drop(slot);
            compact();
            return;
        }
    }
}

void ActionManager::removeAllActions() {
    paused_.clear();
    ++changes_;
    ++walks_;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const std::size_t count = entries_[i].slots.size();
        for (std::size_t j = 0; j < count; ++j) {
            if (entries_[i].slots[j].action) {
                drop(entries_[i].slots[j]);
            }
        }
    }
    --walks_;
    compact();
}

Action* ActionManager::actionByTag(int tag, const Node* target) const {
    const Entry* entry = find(target);
    if (entry == nullptr || tag == Action::kNoTag) {
        return nullptr;
    }
    for (const Slot& slot : entry->slots) {
        if (slot.action && slot.action->tag() == tag) {
            return slot.action.get();
        }
    }
    return nullptr;
}

std::size_t ActionManager::runningActionCount(const Node* target) const {
    const Entry* entry = find(target);
    if (entry == nullptr) {
        return 0;
    }
    return static_cast<std::size_t>(std::count_if(entry->slots.begin(), entry->slots.end(),
                                                  [](const Slot& s) { return bool(s.action); }));
}

std::vector<const Node*> ActionManager::targets() const {
    std::vector<const Node*> out;
    for (const Entry& entry : entries_) {
        const bool any =
            std::any_of(entry.slots.begin(), entry.slots.end(), [](const Slot& s) { return bool(s.action); });
        if (any) {
            out.push_back(entry.target);
        }
    }
    return out;
}

void ActionManager::pauseTarget(Node* target) {
    if (target != nullptr && paused_.insert(target).second) {
        ++changes_;
    }
}

void ActionManager::resumeTarget(Node* target) {
    if (paused_.erase(target) == 0) {
        return;
    }
    ++changes_;
    if (frameOpen_ || updating_) {
        resumedThisFrame_.insert(target);
    }
}

void ActionManager::beginFrame() {
    ++updates_;
    frameOpen_ = true;
    if (!resumedThisFrame_.empty()) {
        resumedThisFrame_.clear();
        ++changes_;
    }
}

bool ActionManager::isTargetPaused(const Node* target) const {
    return paused_.contains(target);
}

bool ActionManager::stepsLookedUp(const Node* target) const {
    // A lookup costs a hash and a division: an empty set is not asked.
    return (paused_.empty() || !paused_.contains(target)) &&
           (resumedThisFrame_.empty() || !resumedThisFrame_.contains(target));
}

ActionManager::Place ActionManager::stepCommonRun(Place at, std::size_t count, double dt) {
    for (; at.entry < count; ++at.entry, at.slot = 0) {
        const Entry& entry = entries_[at.entry];
        const Slot* slots = entry.slots.data();
        const std::size_t size = entry.slots.size();
        for (; at.slot < size; ++at.slot) {
            const Slot& slot = slots[at.slot];
            if (slot.common.repeated == nullptr ||
                !ActionSteps::stepCommon(*slot.action, slot.common, *entry.target, dt)) {
                return at;
            }
        }
    }
    return at;
}

void ActionManager::update(float dt) {
    if (updating_) {
        return;  // from inside a callback: this frame is being stepped already
    }
    updating_ = true;
    if (!frameOpen_) {
        ++updates_;  // driven without frames (tools, tests): each update is a frame of its own
        resumedThisFrame_.clear();
    }
    frameOpen_ = false;
    // Entries are neither removed nor reordered while updating (compaction waits), and each keeps
    // its target alive; targets that first get an action during this update are after `count`.
    // Entries and slots may be added meanwhile, which moves them: each is looked up where it is.
    const std::uint64_t now = updates_;
    const double frame = dt;
    const std::size_t count = entries_.size();
    Place at;
    bool runStoppedHere = false;  // the slot at `at` is one the common way could not step
    while (at.entry < count) {
        Entry* entry = &entries_[at.entry];
        if (at.slot == 0 && !steps(entry->target)) {
            at = Place{at.entry + 1, 0};
            continue;
        }
        // A callback may add slots and so move them: the walk looks again after every change.
        Slot* slots = entry->slots.data();
        std::size_t size = entry->slots.size();
        bool common = false;
        for (; at.slot < size; ++at.slot) {
            Slot& slot = slots[at.slot];
            // Most steps, a repeated move or turn in the middle of a round, change nothing the walk
            // must look at again: while nothing is paused, a run of them goes in a loop of its own.
            if (slot.common.repeated != nullptr && !runStoppedHere && paused_.empty() &&
                resumedThisFrame_.empty()) {
                common = true;
                break;
            }
            runStoppedHere = false;
            // Alive through its own stop: an action dropped during the walk is kept until its end.
            Action* action = slot.action.get();
            if (action == nullptr || slot.addedIn == now) {
                continue;
            }
            if (!slot.common.learned) {
                slot.common = ActionSteps::common(*action);
            }
            const std::uint64_t changesBefore = changes_;
            action->step(dt);
            if (changes_ == changesBefore && !action->isDone()) {
                continue;  // nothing was added, dropped, paused or resumed
            }
            // Slots are only ever added during the walk, so the same pointer here is the same action.
            entry = &entries_[at.entry];
            if (entry->slots[at.slot].action.get() == action && action->isDone()) {
                drop(entry->slots[at.slot]);
                entry = &entries_[at.entry];  // stopping it may have added entries
            }
            slots = entry->slots.data();
            size = entry->slots.size();
            // The step may have paused or resumed a target, maybe this one: its other actions wait then.
            if (!steps(entry->target)) {
                break;
            }
        }
        if (common) {
            at = stepCommonRun(at, count, frame);
            runStoppedHere = true;
        } else {
            at = Place{at.entry + 1, 0};
        }
    }
    updating_ = false;
    finished_.clear();  // drops made from here on release at once
    compact();
}

void ActionManager::compact() {
    if (updating_ || walks_ != 0 || !dropped_) {
        return;
    }
    dropped_ = false;
    // The list's room is kept from compaction to compaction; one that comes back through a
    // destructor below finds it taken and makes do with a list of its own.
    std::vector<Node*> released;
    released.swap(released_);
    for (Entry& entry : entries_) {
        if (entry.target == nullptr) {
            continue;
        }
        entry.slots.eraseIf([](const Slot& s) { return !s.action; });
        if (entry.slots.empty()) {
            forget(entry.target);
            released.push_back(std::exchange(entry.target, nullptr));
            entry.slots = {};
            ++forgotten_;
        }
    }
    dropForgotten();
    // Last, with every structure consistent: a released node may be destroyed, and its destructor
    // (or its children's) calls back into this manager.
    for (Node* target : released) {
        target->release();
    }
    released.clear();
    if (released.capacity() > released_.capacity()) {
        released.swap(released_);
    }
}

void ActionManager::remember(const Node* target, std::size_t index) {
    if (spareKeys_.empty()) {
        byTarget_.emplace(target, index);
        return;
    }
    auto key = std::move(spareKeys_.back());
    spareKeys_.pop_back();
    key.key() = target;
    key.mapped() = index;
    byTarget_.insert(std::move(key));
}

void ActionManager::forget(const Node* target) {
    auto key = byTarget_.extract(target);
    if (!key.empty() && spareKeys_.size() < kSpareKeys) {
        spareKeys_.push_back(std::move(key));
    }
}

void ActionManager::dropForgotten() {
    if (forgotten_ * 2 < entries_.size()) {
        return;
    }
    forgotten_ = 0;
    std::erase_if(entries_, [](const Entry& e) { return e.target == nullptr; });
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        byTarget_[entries_[i].target] = i;
    }
}

}  // namespace engine
