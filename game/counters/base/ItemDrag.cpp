/*
 * Ties one item to the finger that picked it, from pick through follow to drop. The pick overloads
 * share start, which refuses while an item is held and clears the old offset and rule, so each
 * overload sets its own only afterwards. item_ doubles as the carrying flag, and emptying it
 * allows the next pick.
 */
#include "game/counters/base/ItemDrag.h"

#include "engine/actions/Composite.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/input/Touch.h"

namespace pantrio {

bool ItemDrag::pick(engine::Node* item, const engine::Touch* touch, int carryZ) {
    return start(item, touch, carryZ);
}

bool ItemDrag::pick(engine::Node* item, const engine::Touch* touch, int carryZ, engine::Point offset) {
    if (!start(item, touch, carryZ)) {
        return false;
    }
    offset_ = offset;
    return true;
}

bool ItemDrag::pick(engine::Node* item, const engine::Touch* touch, int carryZ, Follow follow) {
    if (!start(item, touch, carryZ)) {
        return false;
    }
    follow_ = std::move(follow);
    return true;
}

bool ItemDrag::start(engine::Node* item, const engine::Touch* touch, int carryZ) {
    if (carrying() || item == nullptr || touch == nullptr) {
        return false;
    }
    item_ = item;
    touchId_ = touch->id();
    offset_ = {};
    follow_ = nullptr;
    pickUpPoint_ = item->position();
    // The former z is not kept, so the item still has carryZ after the drop.
    item->setZOrder(carryZ);
    return true;
}

bool ItemDrag::follows(const engine::Touch* touch) const {
    return carrying() && touch != nullptr && touch->id() == touchId_;
}

void ItemDrag::follow(const engine::Touch* touch, engine::Point point) {
    if (!follows(touch)) {
        return;
    }
    if (follow_) {
        follow_(item_.get(), point);
    } else {
        // With the finger at (300, 200) and an offset of (0, 40) the item goes to (300, 240).
        item_->setPosition(point + offset_);
    }
}

engine::Node* ItemDrag::drop() {
    engine::Node* item = item_.get();
    // The item's parent keeps it alive; the carry only lets go of it.
    item_.reset();
    follow_ = nullptr;
    return item;
}

void ItemDrag::sendHome(engine::Node* item, engine::Point home, float seconds,
                        std::function<void()> arrived) {
    // Calling an empty std::function throws, so without a callback the move runs alone.
    if (!arrived) {
        item->runAction(engine::MoveTo::create(seconds, home));
        return;
    }
    item->runAction(engine::Sequence::create(
        {engine::MoveTo::create(seconds, home), engine::CallFunc::create(std::move(arrived))}));
}

}  // namespace pantrio
