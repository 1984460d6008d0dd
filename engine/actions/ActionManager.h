#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/InlineVector.h"
#include "engine/core/Ptr.h"
#include "engine/scene/NodeActions.h"

namespace engine {

class Action;
class FiniteTimeAction;
class Node;

// Runs the actions of all nodes: `update(dt)` steps every action of every target that is not
// paused, once a frame, in a fixed order (targets in the order they first got an action, a
// target's actions in the order they were added), and stops and drops the ones that are done.
//
// Ownership: the manager retains each running action and each target that has one, so a node
// removed from the tree by an action (RemoveSelf without clean-up, say) lives on until its actions
// end or are stopped. When the last action of a target goes, the target is released.
//
// Changes from inside a callback are safe: an action stopped during `update` is not stepped again;
// one added during `update` starts counting time on the next frame; a target stopped, paused,
// removed from the tree or released meanwhile is handled.
//
// A frame's time is what passed before that frame began, so an action only counts it when it was
// already running then: one started or resumed between `beginFrame()` and `update()` (by a touch,
// say, or by a scene entering the stage) waits for the next frame. A 0.3 s delay started by a tap
// thus ends 0.3 s after the tap on the simulated clock.
//
// Pausing belongs to the target, not to one action (as with the Scheduler): `addAction` with
// `paused` true pauses the target, `paused` false leaves a paused target paused.
// `removeAllActionsFromTarget` also forgets the target's paused state (a node's destructor calls it).
class ActionManager final : public NodeActions {
public:
    ActionManager();
    ~ActionManager() override;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts the action on the target. An action that is already running (here or on another
    // target) is left alone: one action object runs on one node at a time.
    void addAction(Action* action, Node* target, bool paused) override;

    void removeAllActionsFromTarget(Node* target) override;
    void removeAction(Action* action) override;
    // Stops the first running action of the target with the tag. Untagged actions (kNoTag) are not
    // reachable by tag.
    void removeActionByTag(int tag, Node* target) override;
    // Stops everything and releases every target (the engine's shutdown).
    void removeAllActions();

    [[nodiscard]] Action* actionByTag(int tag, const Node* target) const override;
    [[nodiscard]] std::size_t runningActionCount(const Node* target) const override;
    // The targets that have at least one action, in stepping order, for the scene checks.
    [[nodiscard]] std::vector<const Node*> targets() const;

    void pauseTarget(Node* target) override;
    void resumeTarget(Node* target) override;
    [[nodiscard]] bool isTargetPaused(const Node* target) const override;

    // Opens a frame: what starts or resumes from now until `update` counts from the next frame.
    void beginFrame();
    void update(float dt);

private:
    friend struct ActionSteps;
    // What the walk's common way needs of a repeated move or turn (ActionSteps.h).
    struct Common {
        FiniteTimeAction* repeated = nullptr;  // null: not a repeated move, turn or sequence
        bool turns = false;                    // a turn, or else a move
        bool learned = false;                  // known: the slot has had its first step
        bool sequence = false;                 // a sequence, whose running part may be a move or turn
    };
    static constexpr Common kNotCommon{nullptr, false, true, false};
    struct Slot {
        Ptr<Action> action;         // empty once the action was stopped during an update
        std::uint64_t addedIn = 0;  // the update under way when it was added (it waits for the next)
        // For a repeated move or turn that has had its first step, what the walk's common way
        // needs of it (ActionSteps.h); for any other action, or once the slot is emptied, nothing.
        Common common;
    };
    // A target and its actions, in place in `entries_`: the walk reads the targets' entries one
    // after the other, and the slots of most targets (one or two actions) inside them.
    struct Entry {
        Node* target = nullptr;  // retained while it has slots; null once the entry is forgotten
        InlineVector<Slot, 2> slots;
    };

    [[nodiscard]] Entry* find(const Node* target);
    [[nodiscard]] const Entry* find(const Node* target) const;
    // A place in the walk of `update`: an entry, and a slot of it.
    struct Place {
        std::size_t entry = 0;
        std::size_t slot = 0;
    };
    // Steps the slots from `at` on, through the entries before `count`, while each is a repeated
    // move or turn in the middle of its round (ActionSteps::stepCommon); answers the place of the
    // first that is not. Only while nothing is paused: it asks no target.
    [[nodiscard]] Place stepCommonRun(Place at, std::size_t count, double dt);
    // Stops the action of a slot and empties the slot; the slot itself goes at compaction.
    void drop(Slot& slot);
    // Whether the target's actions step in this update (checked once an entry, and again only
    // after a step that changed something, see `changes_`). Most frames pause nothing: empty sets
    // answer without a lookup.
    [[nodiscard]] bool steps(const Node* target) const {
        return (paused_.empty() && resumedThisFrame_.empty()) || stepsLookedUp(target);
    }
    [[nodiscard]] bool stepsLookedUp(const Node* target) const;
    // Removes emptied slots, forgets entries with no actions left and releases their targets.
    // Called whenever no loop over the entries is under way (an update, a removal walking a
    // target's slots), so slots and entries never move or vanish under one.
    void compact();
    // Removes the forgotten entries once they are as many as the rest, so the walk skips few and
    // an entry moves (and is looked up again) only now and then.
    void dropForgotten();
    // A target's place in `byTarget_`. A target whose actions end and start again (a lion's idle
    // every 3 s) takes the map's room of one that went before: a steady frame allocates nothing.
    void remember(const Node* target, std::size_t index);
    void forget(const Node* target);

    // In the order targets first got an action. An entry's address lasts until the next one is
    // added: a loop that may call out holds an index, never an Entry*.
    std::vector<Entry> entries_;
    std::unordered_map<const Node*, std::size_t> byTarget_;  // index into `entries_`
    using Key = std::unordered_map<const Node*, std::size_t>::node_type;
    static constexpr std::size_t kSpareKeys = 16;
    std::vector<Key> spareKeys_;   // rooms of forgotten targets, for `remember`
    std::vector<Node*> released_;  // room for `compact`
    std::size_t forgotten_ = 0;    // entries with no target left, still in `entries_`
    int walks_ = 0;                // removals walking slots, maybe nested through callbacks
    std::unordered_set<const Node*> paused_;
    std::unordered_set<const Node*> resumedThisFrame_;
    std::vector<Ptr<Action>> finished_;  // dropped during the walk of `update`, released after it
    std::uint64_t updates_ = 0;
    // Counts changes that a step may make under the walk: an action added or dropped, a target
    // paused or resumed. Unchanged across a step, the walk goes on without looking again.
    std::uint64_t changes_ = 0;
    bool dropped_ = false;  // a slot was emptied since the last compaction
    bool updating_ = false;
    bool frameOpen_ = false;
};

}  // namespace engine
