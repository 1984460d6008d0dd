/*
 * Moves, hops, scales, turns and fades a node over normalised time. startWithTarget() captures the
 * starting value, and the updates written out here compute from that capture and t instead of
 * adding a small step to the previous frame, so rounding errors do not pile up. MoveBy and
 * RotateBy hand their per-frame work to applyTo(). An easing can push t outside 0 to 1, in which
 * case the interpolation runs past its ends.
 */
#include "engine/actions/IntervalActions.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/ActionSteps.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

// Written as a weighted sum so that t = 0 and t = 1 give the two ends exactly, with no rounding.
float lerp(float from, float to, double t) {
    return static_cast<float>(from * (1.0 - t) + to * t);
}

Point lerp(Point from, Point to, double t) {
    return {lerp(from.x, to.x, t), lerp(from.y, to.y, t)};
}

// The height above the straight line of a hop path: `jumps` parabolas between t = 0 and t = 1.
float hopHeight(float height, unsigned jumps, double t) {
    // The fraction of the current hop. With 2 jumps of height 40, t = 0.25 gives phase 0.5 and the
    // full 40, while t = 0.5 and t = 1 give phase 0, back on the line. Zero jumps leave the path
    // flat.
    const double phase = std::fmod(t * jumps, 1.0);
    return static_cast<float>(height * 4.0 * phase * (1.0 - phase));
}

}  // namespace

MoveTo* MoveTo::create(float duration, Point to) {
    return autoreleased(new MoveTo(duration, to));
}

void MoveTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    from_ = target->position();
}

void MoveTo::update(double t) {
    if (Node* node = target()) {
        node->setPosition(lerp(from_, to_, t));
    }
}

MoveBy* MoveBy::create(float duration, Point by) {
    return autoreleased(new MoveBy(duration, by));
}

void MoveBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    from_ = last_ = target->position();
}

void MoveBy::update(double t) {
    if (Node* node = target()) {
        applyTo(*node, t);
    }
}

JumpTo* JumpTo::create(float duration, Point to, float height, unsigned jumps) {
    return autoreleased(new JumpTo(duration, to, height, jumps));
}

void JumpTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    from_ = target->position();
}

void JumpTo::update(double t) {
    if (Node* node = target()) {
        Point p = lerp(from_, to_, t);
        // The hop is added to a point built only from the start and end, so a move made by
        // anything else is overwritten on the next update.
        p.y += hopHeight(height_, jumps_, t);
        node->setPosition(p);
    }
}

JumpBy* JumpBy::create(float duration, Point by, float height, unsigned jumps) {
    return autoreleased(new JumpBy(duration, by, height, jumps));
}

void JumpBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    // Both begin at the same position, so the first update sees no outside movement.
    from_ = last_ = target->position();
}

void JumpBy::update(double t) {
    if (Node* node = target()) {
        // Whatever others moved the node by since the last update shifts the start of the path. If
        // the last position written was x = 10 and the node is now at 15, from_ moves by 5 and the
        // rest of the path with it. This must be read before last_ is overwritten below.
        from_ += node->position() - last_;
        last_ = from_ + ActionSteps::scaled(by_, t);
        last_.y += hopHeight(height_, jumps_, t);
        node->setPosition(last_);
    }
}

ScaleTo* ScaleTo::create(float duration, float scale) {
    return autoreleased(new ScaleTo(duration, scale, scale));
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return autoreleased(new ScaleTo(duration, scaleX, scaleY));
}

void ScaleTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    fromX_ = target->scaleX();
    fromY_ = target->scaleY();
}

void ScaleTo::update(double t) {
    if (Node* node = target()) {
        node->setScaleX(lerp(fromX_, toX_, t));
        node->setScaleY(lerp(fromY_, toY_, t));
    }
}

ScaleBy* ScaleBy::create(float duration, float scale) {
    return autoreleased(new ScaleBy(duration, scale, scale));
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    return autoreleased(new ScaleBy(duration, scaleX, scaleY));
}

void ScaleBy::startWithTarget(Node* target) {
    // The base call captures the current scale, which the products below need. They are worked out
    // afresh on each start, so a factor of 2 repeated twice takes a scale of 1 to 2 and then to 4.
    ScaleTo::startWithTarget(target);
    toX_ = fromX_ * byX_;
    toY_ = fromY_ * byY_;
}

RotateTo* RotateTo::create(float duration, float degrees) {
    return autoreleased(new RotateTo(duration, degrees));
}

void RotateTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    from_ = target->rotation();
    // fmod keeps the sign and leaves a turn strictly between -360 and 360; the branches fold it
    // into -180 to 180. From 10 to 350 the difference of 340 becomes -20. A half turn keeps its
    // sign.
    float turn = std::fmod(to_ - from_, 360.0f);
    if (turn > 180) {
        turn -= 360;
    } else if (turn < -180) {
        turn += 360;
    }
    turn_ = turn;
}

void RotateTo::update(double t) {
    if (Node* node = target()) {
        // The short way may end a whole turn away from the angle asked for; land on that angle.
        node->setRotation(t == 1.0 ? to_ : static_cast<float>(from_ + turn_ * t));
    }
}

RotateBy* RotateBy::create(float duration, float degrees) {
    return autoreleased(new RotateBy(duration, degrees));
}

void RotateBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    from_ = target->rotation();
}

void RotateBy::update(double t) {
    if (Node* node = target()) {
        applyTo(*node, t);
    }
}

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) {
    return autoreleased(new FadeTo(duration, opacity));
}

void FadeTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    from_ = target->opacity();
}

void FadeTo::update(double t) {
    if (Node* node = target()) {
        const double value = std::round(from_ * (1.0 - t) + to_ * t);
        // An overshooting easing can carry the value out of range: fading from 0 to 255 at t = 1.1
        // gives about 280. Converting that to uint8_t without the clamp would be undefined
        // behaviour.
        node->setOpacity(static_cast<std::uint8_t>(std::clamp(value, 0.0, 255.0)));
    }
}

FadeIn* FadeIn::create(float duration) {
    return autoreleased(new FadeIn(duration));
}

void FadeIn::startWithTarget(Node* target) {
    FadeTo::startWithTarget(target);
    // Has to follow the base call, which would otherwise replace it with the node's current
    // opacity.
    from_ = 0;
}

FadeOut* FadeOut::create(float duration) {
    return autoreleased(new FadeOut(duration));
}

void FadeOut::startWithTarget(Node* target) {
    FadeTo::startWithTarget(target);
    // Set after the base call for the same reason as in FadeIn, so a half-transparent node jumps
    // to opaque at an update with t = 0.
    from_ = 255;
}

DelayTime* DelayTime::create(float duration) {
    return autoreleased(new DelayTime(duration));
}

}  // namespace engine
