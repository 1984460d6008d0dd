#pragma once

#include "engine/actions/Action.h"
#include "engine/core/Ptr.h"

namespace engine {

// Wraps an interval action and runs it along an easing curve (Easing.h) instead of linearly. It
// lasts as long as the action it wraps.
//
//   item->runAction(EaseBounceOut::create(ScaleTo::create(0.5f, 1.2f)));
class EaseAction : public IntervalAction {
public:
    using Curve = double (*)(double);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;

    [[nodiscard]] IntervalAction* inner() const { return inner_.get(); }

protected:
    EaseAction(IntervalAction* inner, Curve curve)
        : IntervalAction(inner->duration()), inner_(inner), curve_(curve) {}

    template <class Ease>
    static Ease* wrap(IntervalAction* inner) {
        return inner == nullptr ? nullptr : autoreleased(new Ease(inner));
    }

private:
    Ptr<IntervalAction> inner_;
    Curve curve_;
};

class EaseBounceOut : public EaseAction {
public:
    static EaseBounceOut* create(IntervalAction* inner) { return wrap<EaseBounceOut>(inner); }

private:
    friend class EaseAction;
    explicit EaseBounceOut(IntervalAction* inner);
};

class EaseBackIn : public EaseAction {
public:
    static EaseBackIn* create(IntervalAction* inner) { return wrap<EaseBackIn>(inner); }

private:
    friend class EaseAction;
    explicit EaseBackIn(IntervalAction* inner);
};

class EaseBackOut : public EaseAction {
public:
    static EaseBackOut* create(IntervalAction* inner) { return wrap<EaseBackOut>(inner); }

private:
    friend class EaseAction;
    explicit EaseBackOut(IntervalAction* inner);
};

class EaseSineIn : public EaseAction {
public:
    static EaseSineIn* create(IntervalAction* inner) { return wrap<EaseSineIn>(inner); }

private:
    friend class EaseAction;
    explicit EaseSineIn(IntervalAction* inner);
};

class EaseSineInOut : public EaseAction {
public:
    static EaseSineInOut* create(IntervalAction* inner) { return wrap<EaseSineInOut>(inner); }

private:
    friend class EaseAction;
    explicit EaseSineInOut(IntervalAction* inner);
};

}  // namespace engine
