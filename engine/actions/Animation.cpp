/*
 * Turns a run's normalised time into a frame index and puts that frame on the sprite. Starting a
 * run looks the sprite up once and forgets the last index; updates work from those two fields, and
 * stopping clears the pointer, so an update outside a run returns early.
 */
#include "engine/actions/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/resources/SpriteFrame.h"
#include "engine/scene/Sprite.h"

namespace engine {

Animation* Animation::create(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops) {
    auto* animation = new Animation(delayPerUnit, loops);
    for (SpriteFrame* frame : frames) {
        animation->addSpriteFrame(frame);
    }
    return autoreleased(animation);
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    frames_.emplace_back(frame);
}

double Animation::duration() const {
    return static_cast<double>(frames_.size()) * static_cast<double>(delayPerUnit_) * loops_;
}

Animate* Animate::create(Animation* animation) {
    if (animation == nullptr) {
        return nullptr;
    }
    return autoreleased(new Animate(animation));
}

void Animate::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    sprite_ = dynamic_cast<Sprite*>(target);
    // No index equals -1, so a run's first update sets its frame even if the previous run ended on
    // it.
    shown_ = -1;
}

void Animate::stop() {
    IntervalAction::stop();
    sprite_ = nullptr;
}

void Animate::update(double t) {
    Sprite* sprite = sprite_;
    const auto& frames = animation_->frames();
    const double delay = animation_->delayPerUnit();
    if (sprite == nullptr || frames.empty()) {
        return;
    }
    const auto count = static_cast<long>(frames.size());
    const long units = count * static_cast<long>(animation_->loops());
    long unit = units - 1;
    // A zero delay or a finished run keeps the last unit and skips the division. Two loops of
    // three 0.1 s frames at t = 0.75 give now 0.45, unit 4 and index 4 % 3 = 1.
    if (delay > 0 && t < 1.0) {
        const double now = std::max(0.0, t) * duration();
        unit = std::clamp(static_cast<long>(std::floor((now + kTimeEpsilon) / delay)), 0L, units - 1);
    }
    const long index = unit % count;
    if (index == shown_) {
        return;
    }
    shown_ = index;
    if (SpriteFrame* frame = frames[static_cast<std::size_t>(index)].get()) {
        sprite->setDisplayFrame(frame);
    }
}

}  // namespace engine
