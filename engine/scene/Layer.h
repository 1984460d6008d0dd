#pragma once

#include "engine/input/TouchHandler.h"
#include "engine/scene/Node.h"

namespace engine {

// A full-screen node that can take touches and the back key. Its content size is the design size;
// it is positioned by its bottom-left corner (scale and rotation turn about its centre).
//
// Touches and the back key are switches: a layer registers with the touch dispatcher when it enters
// the stage with touches on (or when touches are switched on while it is running), and unregisters
// when it leaves (and in its destructor). Game layers override `registerWithTouchDispatcher` to pick
// their priority and swallow flag:
//
//   void registerWithTouchDispatcher() override {
//       engine::Engine::current()->touches().addTargetedHandler(this, TouchDispatcher::kFirstPriority,
//                                                              false);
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

    // Default: a targeted handler at priority 0 that does not swallow.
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

    bool touchEnabled_ = false;
    bool backKeyEnabled_ = false;
    bool touchesConnected_ = false;
    bool backKeyConnected_ = false;
};

}  // namespace engine
