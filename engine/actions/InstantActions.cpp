/*
 * One-shot actions that change the target node or call a stored function. Each create() only
 * builds an autoreleased object; the effect waits for perform().
 */
#include "engine/actions/InstantActions.h"

#include "engine/scene/Node.h"

namespace engine {

Show* Show::create() {
    return autoreleased(new Show());
}

void Show::perform() {
    target()->setVisible(true);
}

Hide* Hide::create() {
    return autoreleased(new Hide());
}

void Hide::perform() {
    target()->setVisible(false);
}

CallFunc* CallFunc::create(std::function<void()> function) {
    return autoreleased(new CallFunc(std::move(function)));
}

void CallFunc::perform() {
    // Calling an empty std::function would throw std::bad_function_call, so an action made without
    // a function does nothing.
    if (function_) {
        function_();
    }
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
    return autoreleased(new CallFuncN(std::move(function)));
}

void CallFuncN::perform() {
    if (function_) {
        function_(target());
    }
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    return autoreleased(new RemoveSelf(cleanup));
}

void RemoveSelf::perform() {
    target()->removeFromParent(cleanup_);
}

}  // namespace engine
