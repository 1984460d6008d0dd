#pragma once

#include <vector>

#include "engine/actions/Action.h"
#include "engine/core/Ptr.h"
#include "engine/core/Ref.h"

namespace engine {

class Sprite;
class SpriteFrame;

// A frame animation: sprite frames shown one after the other, each for `delayPerUnit` seconds,
// the whole run `loops` times (at least once). Kept frames are retained. A null frame (one that was missing
// when the list was made) keeps its time slot and leaves the previous frame on screen.
class Animation : public Ref {
public:
    static Animation* create(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops = 1);

    void addSpriteFrame(SpriteFrame* frame);

    [[nodiscard]] const std::vector<Ptr<SpriteFrame>>& frames() const { return frames_; }
    [[nodiscard]] float delayPerUnit() const { return delayPerUnit_; }
    [[nodiscard]] unsigned loops() const { return loops_; }
    // frames x delay x loops, in seconds.
    [[nodiscard]] double duration() const;

private:
    Animation(float delayPerUnit, unsigned loops)
        : delayPerUnit_(delayPerUnit), loops_(loops > 0 ? loops : 1) {}

    std::vector<Ptr<SpriteFrame>> frames_;
    float delayPerUnit_;
    unsigned loops_;
};

// Plays an Animation on a Sprite by changing its display frame. Frame i (from 0) is on screen from
// i x delay to (i + 1) x delay after the start (boundaries by the rule of Action.h); the last one
// stays when the animation ends. The display frame is set only when the frame changes. On a node
// that is not a sprite it does nothing.
//
//   // s92LionNo1.png, 2, 3: 0.1 s each, 0.3 s in all
//   lion->runAction(Animate::create(Animation::create({f1, f2, f3}, 0.1f)));
class Animate : public IntervalAction {
public:
    static Animate* create(Animation* animation);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;

    [[nodiscard]] Animation* animation() const { return animation_.get(); }

private:
    explicit Animate(Animation* animation) : IntervalAction(animation->duration()), animation_(animation) {}

    Ptr<Animation> animation_;
    // The target as a sprite, found once a run: a lion's idle asks for it every frame.
    Sprite* sprite_ = nullptr;
    long shown_ = -1;  // the frame index last put on screen in this run
};

}  // namespace engine
