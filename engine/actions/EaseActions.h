#pragma once

#include "engine/actions/Action.h"
#include "engine/actions/Easing.h"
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

private:
    Ptr<IntervalAction> inner_;
    Curve curve_;
};

// An ease action with its curve fixed: the named easings below are all this one class.
template <EaseAction::Curve kCurve>
class Ease final : public EaseAction {
public:
    // Null when there is nothing to wrap.
    static Ease* create(IntervalAction* inner) {
        return inner == nullptr ? nullptr : autoreleased(new Ease(inner));
    }

private:
    explicit Ease(IntervalAction* inner) : EaseAction(inner, kCurve) {}
};

using EaseBounceOut = Ease<easing::bounceOut>;
using EaseBackIn = Ease<easing::backIn>;
using EaseBackOut = Ease<easing::backOut>;
using EaseSineIn = Ease<easing::sineIn>;
using EaseSineInOut = Ease<easing::sineInOut>;

}  // namespace engine
