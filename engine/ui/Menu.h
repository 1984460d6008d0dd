#pragma once

#include <initializer_list>

#include "engine/core/Ptr.h"
#include "engine/scene/Layer.h"
#include "engine/ui/MenuItem.h"

namespace engine {

// A layer of menu items. It takes touches at `TouchDispatcher::kMenuPriority` and claims a touch
// only when it comes down on an enabled, visible item (then it swallows it: handlers after the menu
// do not see it). The item under the finger is shown selected; lifting the finger inside the item
// that was touched activates it. Placed like a layer by its bottom-left corner, by default at the
// centre of the design area, so items at (0, 0) sit in the middle of the screen.
//
//   auto* back = MenuItemImage::create("pubback.png", "pubback.png", [this](Ref*) { backMenuClick(); });
//   auto* menu = Menu::create({back});
//   menu->setPosition(60, 718);
//   addChild(menu, 1002);
class Menu : public Layer {
public:
    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    bool initWithItems(std::initializer_list<MenuItem*> items);

    void setEnabled(bool enabled) { enabled_ = enabled; }
    [[nodiscard]] bool isEnabled() const { return enabled_; }
    // The item under the finger at the moment, or null.
    [[nodiscard]] MenuItem* trackedItem() const { return tracked_.get(); }

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void onExit() override;

protected:
    Menu() = default;

private:
    [[nodiscard]] MenuItem* itemAt(Point world) const;

    [[nodiscard]] bool follows(const Touch* touch) const;
    void stopTracking();

    Ptr<MenuItem> tracked_;
    // One finger at a time: the one whose began the menu claimed.
    bool tracking_ = false;
    int touchId_ = 0;
    bool enabled_ = true;
};

}  // namespace engine
