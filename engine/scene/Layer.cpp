/*
 * Turns a layer's touch and back-key switches into registrations with the touch dispatcher of the
 * current scene context. The enabled flags hold what was asked for, the connected flags what has
 * been connected; the setters, onEnter and onExit bring the two together. Without a current
 * context there is no dispatcher, and the calls to it are skipped.
 */
#include "engine/scene/Layer.h"

#include "engine/input/TouchDispatcher.h"
#include "engine/scene/SceneContext.h"

namespace engine {

namespace {
TouchDispatcher* dispatcher() {
    SceneContext* c = SceneContext::current();
    return c != nullptr ? &c->touches : nullptr;
}
}  // namespace

Layer::Layer() = default;

Layer::~Layer() {
    // No virtual calls here: a derived class's registration is gone with it, so remove directly.
    if (TouchDispatcher* d = dispatcher()) {
        d->removeHandler(this);
        d->removeBackKeyHandler(this);
    }
}

Layer* Layer::create() {
    return autoreleased(new Layer(), [](Layer* l) { return l->init(); });
}

bool Layer::init() {
    if (!Node::init()) {
        return false;
    }
    coverDesignArea();
    return true;
}

void Layer::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_) {
        return;
    }
    touchEnabled_ = enabled;
    if (isRunning()) {
        enabled ? connectTouches() : disconnectTouches();
    }
}

void Layer::setBackKeyEnabled(bool enabled) {
    if (enabled == backKeyEnabled_) {
        return;
    }
    backKeyEnabled_ = enabled;
    if (isRunning()) {
        enabled ? connectBackKey() : disconnectBackKey();
    }
}

void Layer::setTouchMode(int priority, bool swallows) {
    if (priority == touchPriority_ && swallows == swallowsTouches_) {
        return;
    }
    touchPriority_ = priority;
    swallowsTouches_ = swallows;
    // The connected flag stays set through this swap, since only the dispatcher's entry changes. A
    // layer that is not connected just keeps the values.
    if (touchesConnected_) {
        unregisterFromTouchDispatcher();
        registerWithTouchDispatcher();
    }
}

void Layer::registerWithTouchDispatcher() {
    if (TouchDispatcher* d = dispatcher()) {
        d->addTargetedHandler(this, touchPriority_, swallowsTouches_);
    }
}

void Layer::unregisterFromTouchDispatcher() {
    if (TouchDispatcher* d = dispatcher()) {
        d->removeHandler(this);
    }
}

bool Layer::onTouchBegan(Touch*) {
    return false;
}
void Layer::onTouchMoved(Touch*) {}
void Layer::onTouchEnded(Touch*) {}
void Layer::onTouchCancelled(Touch*) {}
void Layer::onBackKey() {}

void Layer::onEnter() {
    // Marks the node as running and enters its children, so layers below this one connect first.
    // If a child's onEnter switches touches on here, the connected flag stops a second
    // registration.
    Node::onEnter();
    if (touchEnabled_) {
        connectTouches();
    }
    if (backKeyEnabled_) {
        connectBackKey();
    }
}

void Layer::onExit() {
    // The enabled flags are left alone, so a layer that enters again connects again.
    disconnectTouches();
    disconnectBackKey();
    Node::onExit();
}

void Layer::connectTouches() {
    if (!touchesConnected_) {
        // Set before the virtual call, so an override that leads back here does not register
        // twice.
        touchesConnected_ = true;
        registerWithTouchDispatcher();
    }
}

void Layer::disconnectTouches() {
    if (touchesConnected_) {
        touchesConnected_ = false;
        unregisterFromTouchDispatcher();
    }
}

void Layer::connectBackKey() {
    if (!backKeyConnected_) {
        backKeyConnected_ = true;
        if (TouchDispatcher* d = dispatcher()) {
            d->addBackKeyHandler(this);
        }
    }
}

void Layer::disconnectBackKey() {
    if (backKeyConnected_) {
        backKeyConnected_ = false;
        if (TouchDispatcher* d = dispatcher()) {
            d->removeBackKeyHandler(this);
        }
    }
}

}  // namespace engine
