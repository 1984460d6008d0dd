#pragma once

#include <functional>
#include <iterator>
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
//
// The variants the counters need: a hit test of their own, the first hit instead of the last, and
// a carry that keeps the item off the finger or moves it (and what goes with it) by a rule:
//
//   Node* d = ItemDrag::lastHit(desserts_, p, ItemDrag::CornerSquare{{150, 150}});
//   Node* t = ItemDrag::firstHit(dragToyAry_, p);
//   drag_.pick(t, touch, 66, Point(0, 40));         // the toy 40 above the finger ...
//   drag_.follow(touch, p);                         // ... from the start
//   drag_.pick(animal, touch, 4, [](Node* a, Point p) {  // up and down only, standing still
//       a->pauseSchedulerAndActions();
//       a->setPosition(a->position().x, p.y);
//   });
class ItemDrag {
public:
    // Moves a carried item for the finger's point, instead of putting it at the finger.
    using Follow = std::function<void(engine::Node* item, engine::Point finger)>;

    // The plain hit test: the node's bounding box (in its parent's coordinates) holds the point.
    [[nodiscard]] static bool inBox(const engine::Node& node, engine::Point point) {
        return node.boundingBox().containsPoint(point);
    }
    // A square (or rectangle) of the given size from the lower-left corner of the node's box.
    struct CornerSquare {
        engine::Size size;
        [[nodiscard]] bool operator()(const engine::Node& node, engine::Point point) const {
            return square(node).containsPoint(point);
        }
        // The square from the lower-left corner of the node's box, in its parent's coordinates.
        [[nodiscard]] engine::Rect square(const engine::Node& node) const {
            const engine::Rect box = node.boundingBox();
            return {box.minX(), box.minY(), size.width, size.height};
        }
    };

    // Starts carrying the item for the touch: remembers where it lay and raises it to `carryZ` in
    // its parent. False, and nothing changes, while an item is carried. The item stays where it is
    // until the first `follow`, which puts it at the finger ...
    bool pick(engine::Node* item, const engine::Touch* touch, int carryZ);
    // ... or this far from the finger ...
    bool pick(engine::Node* item, const engine::Touch* touch, int carryZ, engine::Point offset);
    // ... or where the rule puts it (and whatever goes with it).
    bool pick(engine::Node* item, const engine::Touch* touch, int carryZ, Follow follow);
    [[nodiscard]] bool carrying() const { return static_cast<bool>(item_); }
    // True when this touch is the one carrying the item.
    [[nodiscard]] bool follows(const engine::Touch* touch) const;
    [[nodiscard]] engine::Node* item() const { return item_.get(); }
    // Where the carried (or last dropped) item lay when it was picked.
    [[nodiscard]] engine::Point pickUpPoint() const { return pickUpPoint_; }
    // Moves the item for the finger's point (its parent's coordinates) when the touch carries it:
    // to the point plus the carry's offset, or by the carry's rule.
    void follow(const engine::Touch* touch, engine::Point point);
    // Ends the carry and hands out the item (null when none was carried). The pick-up point stays.
    engine::Node* drop();

    // Sends an item back: it moves to `home` in `seconds`, then `arrived` runs (may be empty).
    static void sendHome(engine::Node* item, engine::Point home, float seconds,
                         std::function<void()> arrived);

    // The first / last node of the list that the hit test finds under the point, or null. The list
    // holds pointers or `Ptr`s; the last is the topmost of equal z.
    template <class Nodes, class Hit = bool (*)(const engine::Node&, engine::Point)>
    [[nodiscard]] static auto* firstHit(const Nodes& nodes, engine::Point point, Hit hit = &inBox) {
        for (const auto& node : nodes) {
            if (hit(*node, point)) {
                return raw(node);
            }
        }
        return decltype(raw(*std::begin(nodes)))(nullptr);
    }
    template <class Nodes, class Hit = bool (*)(const engine::Node&, engine::Point)>
    [[nodiscard]] static auto* lastHit(const Nodes& nodes, engine::Point point, Hit hit = &inBox) {
        decltype(raw(*std::begin(nodes))) found = nullptr;
        for (const auto& node : nodes) {
            if (hit(*node, point)) {
                found = raw(node);
            }
        }
        return found;
    }

private:
    template <class T>
    static T* raw(T* node) {
        return node;
    }
    template <class T>
    static T* raw(const engine::Ptr<T>& node) {
        return node.get();
    }

    bool start(engine::Node* item, const engine::Touch* touch, int carryZ);

    engine::Ptr<engine::Node> item_;
    engine::Point offset_;
    Follow follow_;
    int touchId_ = 0;
    engine::Point pickUpPoint_;
};

}  // namespace pantrio
