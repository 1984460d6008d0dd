#pragma once

#include <functional>

#include "engine/actions/Action.h"

namespace engine {

// Actions that do one thing at the moment they are reached: at the first step when run alone, or
// on the exact frame their sequence gets to them. Each does its thing once per run.
//
//   node->runAction(Sequence::create({DelayTime::create(0.2f), CallFunc::create([] { ... })}));

class Show : public InstantAction {
public:
    static Show* create();

private:
    Show() = default;
    void perform() override;
};

class Hide : public InstantAction {
public:
    static Hide* create();

private:
    Hide() = default;
    void perform() override;
};

// Calls a function.
class CallFunc : public InstantAction {
public:
    static CallFunc* create(std::function<void()> function);

private:
    explicit CallFunc(std::function<void()> function) : function_(std::move(function)) {}
    void perform() override;
    std::function<void()> function_;
};

// Calls a function with the node the action runs on.
class CallFuncN : public InstantAction {
public:
    static CallFuncN* create(std::function<void(Node*)> function);

private:
    explicit CallFuncN(std::function<void(Node*)> function) : function_(std::move(function)) {}
    void perform() override;
    std::function<void(Node*)> function_;
};

// Takes the node out of its parent; with `cleanup` its actions and timers stop too (this one
// included, so nothing after it in a sequence runs).
class RemoveSelf : public InstantAction {
public:
    static RemoveSelf* create(bool cleanup = true);

private:
    explicit RemoveSelf(bool cleanup) : cleanup_(cleanup) {}
    void perform() override;
    bool cleanup_;
};

}  // namespace engine
