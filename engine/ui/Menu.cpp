/*
 * Follows one finger across the menu's items and activates the one it lifts on. onTouchBegan
 * claims the finger and stores its id; the other touch methods ignore different fingers until
 * stopTracking() frees the menu. Meanwhile tracked_ holds the item shown selected, or null while
 * the finger is off the items.
 */
#include "engine/ui/Menu.h"

#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/SceneContext.h"

namespace engine {

namespace {

// A hidden ancestor hides the menu while the menu's own flag stays true, so the whole parent chain
// is tested.
bool visibleUpToRoot(const Node* node) {
    for (; node != nullptr; node = node->parent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

}  // namespace

Menu* Menu::create() {
    return create({});
}

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
    return autoreleased(new Menu(), [&](Menu* m) { return m->initWithItems(items); });
}

bool Menu::initWithItems(std::initializer_list<MenuItem*> items) {
    if (!Layer::init()) {
        return false;
    }
    const Size size = contentSize();
    setPosition(size.width / 2, size.height / 2);
    for (MenuItem* item : items) {
        if (item != nullptr) {
            addChild(item);
        }
    }
    setTouchEnabled(true);
    return true;
}

void Menu::registerWithTouchDispatcher() {
    if (SceneContext* c = SceneContext::current()) {
        c->touches.addTargetedHandler(this, TouchDispatcher::kMenuPriority, true);
    }
}

MenuItem* Menu::itemAt(Point world) const {
    // Item rects are in the menu's coordinates, so the touch point is converted to match.
    const Point local = convertToNodeSpace(world);
    const auto& items = children();
    // The item drawn on top wins.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(it->get());
        if (item != nullptr && item->isVisible() && item->isEnabled() && item->rect().containsPoint(local)) {
            return item;
        }
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
    if (!enabled_ || tracking_ || !isRunning() || !visibleUpToRoot(this)) {
        return false;
    }
    MenuItem* item = itemAt(touch->location());
    if (item == nullptr) {
        return false;
    }
    tracking_ = true;
    touchId_ = touch->id();
    tracked_ = item;
    item->selected();
    return true;
}

bool Menu::follows(const Touch* touch) const {
    return tracking_ && touch->id() == touchId_;
}

void Menu::stopTracking() {
    tracking_ = false;
    if (Ptr<MenuItem> item = std::move(tracked_)) {
        item->unselected();
    }
}

void Menu::onTouchMoved(Touch* touch) {
    if (!follows(touch)) {
        return;
    }
    MenuItem* item = itemAt(touch->location());
    if (item == tracked_.get()) {
        return;
    }
    if (tracked_) {
        tracked_->unselected();
    }
    // May be null while tracking_ stays true: a finger that slides off can slide back onto an item
    // and select it again.
    tracked_ = item;
    if (item != nullptr) {
        item->selected();
    }
}

void Menu::onTouchEnded(Touch* touch) {
    if (!follows(touch)) {
        return;
    }
    // Moves keep `tracked_` on the item under the finger; it activates if the finger lifts on it.
    Ptr<MenuItem> item = tracked_;
    stopTracking();
    // Tested again at the lifting point, so an item hidden or disabled since the last move is not
    // activated.
    if (item && item == itemAt(touch->location())) {
        item->activate();
    }
}

void Menu::onTouchCancelled(Touch* touch) {
    if (follows(touch)) {
        stopTracking();
    }
}

void Menu::onExit() {
    // Gives up the finger; otherwise tracking_ could stay true and onTouchBegan would refuse
    // touches after the menu returns.
    stopTracking();
    Layer::onExit();
}

}  // namespace engine
