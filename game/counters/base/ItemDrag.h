#pragma once

#include <functional>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ptr.h"
#include "engine/scene/Node.h"

namespace engine {
class Touch;
}

namespace pantrio {

// One finger carrying one item across a counter. The item follows only the finger that picked it;
// while it is carried no other item can be picked, so a second finger neither picks nor moves
// anything.
//
//   bool onTouchBegan(Touch* touch) {
//       if (!drag_.carrying()) if (Node* item = ItemDrag::lastHit(shelf_, point)) drag_.pick(item, touch,
//       99); return true;
//   }
//   void onTouchMoved(Touch* touch) { drag_.follow(touch, convertToNodeSpace(touch->location())); }
//   void onTouchEnded(Touch* touch) {
//       if (!drag_.follows(touch)) return;
//       Node* item = drag_.drop();
//       ... onTarget ? keep it : ItemDrag::sendHome(item, drag_.pickUpPoint(), 0.2f, [] {...});
//   }
class ItemDrag {
public:
    // Starts carrying the item for the touch: remembers where it lay and raises it to `carryZ` in
    // its parent. False, and nothing changes, while an item is carried.
    bool pick(engine::Node* item, const engine::Touch* touch, int carryZ);
    [[nodiscard]] bool carrying() const { return static_cast<bool>(item_); }
    // True when this touch is the one carrying the item.
    [[nodiscard]] bool follows(const engine::Touch* touch) const;
    [[nodiscard]] engine::Node* item() const { return item_.get(); }
    // Where the carried (or last dropped) item lay when it was picked.
    [[nodiscard]] engine::Point pickUpPoint() const { return pickUpPoint_; }
    // Moves the item to the point (its parent's coordinates) when the touch carries it.
    void follow(const engine::Touch* touch, engine::Point point);
    // Ends the carry and hands out the item (null when none was carried). The pick-up point stays.
    engine::Node* drop();

    // Sends an item back: it moves to `home` in `seconds`, then `arrived` runs (may be empty).
    static void sendHome(engine::Node* item, engine::Point home, float seconds,
                         std::function<void()> arrived);

    // The last node of the list whose bounding box holds the point (the topmost of equal z), or null.
    template <class T>
    [[nodiscard]] static T* lastHit(const std::vector<engine::Ptr<T>>& nodes, engine::Point point) {
        T* hit = nullptr;
        for (const engine::Ptr<T>& node : nodes) {
            if (node->boundingBox().containsPoint(point)) {
                hit = node.get();
            }
        }
        return hit;
    }

private:
    engine::Ptr<engine::Node> item_;
    int touchId_ = 0;
    engine::Point pickUpPoint_;
};

}  // namespace pantrio
