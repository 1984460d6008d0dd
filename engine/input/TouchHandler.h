#pragma once

namespace engine {

class Touch;

// What the touch dispatcher talks to. A began that returns true claims the touch: the handler then
// receives that touch's moves and its end (or cancel).
class TouchHandler {
public:
    TouchHandler() = default;
    TouchHandler(const TouchHandler&) = default;
    TouchHandler& operator=(const TouchHandler&) = default;
    virtual ~TouchHandler() = default;

    virtual bool onTouchBegan(Touch* touch) = 0;
    virtual void onTouchMoved(Touch* touch) = 0;
    virtual void onTouchEnded(Touch* touch) = 0;
    virtual void onTouchCancelled(Touch* touch) = 0;
};

// What the back key talks to (a layer with the back key switched on).
class BackKeyHandler {
public:
    BackKeyHandler() = default;
    BackKeyHandler(const BackKeyHandler&) = default;
    BackKeyHandler& operator=(const BackKeyHandler&) = default;
    virtual ~BackKeyHandler() = default;

    virtual void onBackKey() = 0;
};

}  // namespace engine
