#pragma once

#include "engine/input/TouchHandler.h"
#include "engine/scene/Node.h"

namespace engine {

// A full-screen node that can take touches and the back key. Its content size is the design size;
// it is positioned by its bottom-left corner (scale and rotation turn about its centre).
//
// Touches and the back key are switches: a layer registers with the touch dispatcher when it enters
// the stage with touches on (or when touches are switched on while it is running), and unregisters
// when it leaves (and in its destructor). A layer's priority and swallow flag are data, given in its
// set-up; they apply from the next registration:
//
//   bool init() override {
//       ...
//       setTouchMode(TouchDispatcher::kFirstPriority, false);  // before every handler, shares touches
//       setTouchEnabled(true);
//   }
class Layer : public Node, public TouchHandler, public BackKeyHandler {
public:
    static Layer* create();
    ~Layer() override;
    bool init() override;

    void setTouchEnabled(bool enabled);
    [[nodiscard]] bool isTouchEnabled() const { return touchEnabled_; }
    void setBackKeyEnabled(bool enabled);
    [[nodiscard]] bool isBackKeyEnabled() const { return backKeyEnabled_; }

    // The targeted handler's priority (lower first) and whether a claimed touch is kept from the
    // handlers after it. Default: priority 0, not swallowing. A running, registered layer registers
    // again at once with the new mode.
    void setTouchMode(int priority, bool swallows);
    [[nodiscard]] int touchPriority() const { return touchPriority_; }
    [[nodiscard]] bool swallowsTouches() const { return swallowsTouches_; }

    // Registers with the touch mode; widgets with their own registration (menus) override it.
    virtual void registerWithTouchDispatcher();
    virtual void unregisterFromTouchDispatcher();

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void onBackKey() override;

    void onEnter() override;
    void onExit() override;

protected:
    Layer();

private:
    void connectTouches();
    void disconnectTouches();
    void connectBackKey();
    void disconnectBackKey();

    int touchPriority_ = 0;
    bool swallowsTouches_ = false;
    bool touchEnabled_ = false;
    bool backKeyEnabled_ = false;
    bool touchesConnected_ = false;
    bool backKeyConnected_ = false;
};

}  // namespace engine
