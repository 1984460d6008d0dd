#pragma once

#include <cstdint>

#include "engine/actions/Action.h"
#include "engine/core/Geometry.h"

namespace engine {

// Simple actions that move one property of their node from where it is at the start to an end over
// their duration, linearly in t (wrap them in an easing for other curves). The "To" forms end exactly
// on the value asked for; the "By" forms add to whatever the property is when they start.
//
//   sprite->runAction(MoveTo::create(0.5f, {640, 384}));   // halfway after 0.25 s
//   cover->runAction(EaseSineIn::create(MoveBy::create(0.5f, {0, -300})));

// Moves to a point in the parent's coordinates.
class MoveTo : public IntervalAction {
public:
    static MoveTo* create(float duration, Point to);
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    MoveTo(float duration, Point to) : IntervalAction(duration), to_(to) {}
    Point to_;
    Point from_;
};

// Moves by an offset. Moves made by anything else while it runs (another MoveBy, a drag) are kept:
// two MoveBy actions running at once add up.
class MoveBy : public IntervalAction {
public:
    static MoveBy* create(float duration, Point by);
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    friend struct ActionSteps;
    MoveBy(float duration, Point by) : IntervalAction(duration, Kind::moveBy), by_(by) {}
    // What `update` does to its node, without the virtual call (ActionSteps.h).
    inline void applyTo(Node& node, double t);
    Point by_;
    Point from_;
    Point last_;
};

// Hops along a straight line: `jumps` arcs of `height` points each, ending on the point (JumpTo) or
// displaced by the offset (JumpBy; like MoveBy it keeps moves made by others meanwhile).
class JumpTo : public IntervalAction {
public:
    static JumpTo* create(float duration, Point to, float height, unsigned jumps);
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    JumpTo(float duration, Point to, float height, unsigned jumps)
        : IntervalAction(duration), to_(to), height_(height), jumps_(jumps) {}
    Point to_;
    float height_;
    unsigned jumps_;
    Point from_;
};

class JumpBy : public IntervalAction {
public:
    static JumpBy* create(float duration, Point by, float height, unsigned jumps);
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    JumpBy(float duration, Point by, float height, unsigned jumps)
        : IntervalAction(duration), by_(by), height_(height), jumps_(jumps) {}
    Point by_;
    float height_;
    unsigned jumps_;
    Point from_;
    Point last_;
};

// Scales to a factor: one for both axes, or one per axis.
class ScaleTo : public IntervalAction {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(double t) override;

protected:
    ScaleTo(float duration, float scaleX, float scaleY)
        : IntervalAction(duration), toX_(scaleX), toY_(scaleY) {}
    float toX_;
    float toY_;
    float fromX_ = 1;
    float fromY_ = 1;
};

// Multiplies the scale at the start by a factor.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;

private:
    ScaleBy(float duration, float scaleX, float scaleY)
        : ScaleTo(duration, scaleX, scaleY), byX_(scaleX), byY_(scaleY) {}
    float byX_;
    float byY_;
};

// Turns to an angle in degrees (clockwise) the short way round: from 350 to 10 it turns 20 degrees
// forward, not 340 back. At the end the rotation is exactly the angle asked for.
class RotateTo : public IntervalAction {
public:
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    RotateTo(float duration, float degrees) : IntervalAction(duration), to_(degrees) {}
    float to_;
    float from_ = 0;
    float turn_ = 0;
};

// Turns by an angle in degrees (clockwise); 720 makes two whole turns.
class RotateBy : public IntervalAction {
public:
    static RotateBy* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    friend struct ActionSteps;
    RotateBy(float duration, float degrees) : IntervalAction(duration, Kind::rotateBy), by_(degrees) {}
    inline void applyTo(Node& node, double t);
    float by_;
    float from_ = 0;
};

// Fades the node's own opacity from its value at the start to `opacity`.
class FadeTo : public IntervalAction {
public:
    static FadeTo* create(float duration, std::uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(double t) override;

protected:
    FadeTo(float duration, std::uint8_t opacity) : IntervalAction(duration), to_(opacity) {}
    std::uint8_t to_;
    std::uint8_t from_ = 255;
};

// Fades from fully transparent up to fully opaque, whatever the opacity was before.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    void startWithTarget(Node* target) override;

private:
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

// Fades from fully opaque down to fully transparent, whatever the opacity was before.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    void startWithTarget(Node* target) override;

private:
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

// Does nothing for a while; the pause between the parts of a sequence.
class DelayTime : public IntervalAction {
public:
    static DelayTime* create(float duration);
    void update(double /*t*/) override {}

private:
    explicit DelayTime(float duration) : IntervalAction(duration) {}
};

}  // namespace engine
