/*
 * Shows a word over a backing picture for a set time and then tells the caller. attach makes both
 * sprites hidden, setWord changes the picture and plays its sound, and show runs the timed
 * display. Each callback given to show is called once, at the end or when another show cuts it
 * short.
 */
#include "game/counters/base/WordCard.h"
#include "game/counters/base/CounterFrames.h"

#include "engine/actions/Composite.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/engine/Engine.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "game/counters/base/CounterFrames.h"

namespace pantrio {

void WordCard::attach(engine::Node* layer, const std::string& backingFile, const std::string& wordFile,
                      engine::Point at, int z) {
    backing_ = engine::Sprite::create(backingFile);
    word_ = engine::Sprite::create(wordFile);
    // Both share one z, so the word is added second to lie over its backing.
    for (engine::Sprite* sprite : {backing_, word_}) {
        sprite->setPosition(at);
        sprite->setVisible(false);
        layer->addChild(sprite, z);
    }
}

void WordCard::setWord(const std::string& wordFrame, const std::string& sound) {
    if (word_ == nullptr) {
        return;
    }
    engine::audio().playEffect(sound);
    // With the frame missing, the previous picture stays although the sound has started.
    if (engine::SpriteFrame* frame = counter_frames::frameOrMissing(wordFrame)) {
        word_->setDisplayFrame(frame);
    }
}

void WordCard::show(engine::Point at, float seconds, std::function<void()> hidden) {
    // Without sprites the callback runs at once, so a caller waiting for it still goes on.
    if (word_ == nullptr) {
        if (hidden) {
            hidden();
        }
        return;
    }
    for (engine::Sprite* sprite : {backing_, word_}) {
        sprite->stopAllActions();
        sprite->setPosition(at);
    }
    // A card cut short still owes its caller the end it was promised.
    finish();
    hidden_ = std::move(hidden);
    word_->runAction(engine::Sequence::create(
        {engine::Show::create(), engine::DelayTime::create(seconds), engine::Hide::create()}));
    // Only the backing's sequence reports the end, so finish is not called twice for one showing.
    backing_->runAction(
        engine::Sequence::create({engine::Show::create(), engine::DelayTime::create(seconds),
                                  engine::Hide::create(), engine::CallFunc::create([this] { finish(); })}));
}

void WordCard::finish() {
    if (hidden_) {
        // Moved out and cleared before the call, because the callback may call show again and
        // store a new one, which clearing afterwards would erase.
        std::function<void()> hidden = std::move(hidden_);
        hidden_ = nullptr;
        hidden();
    }
}

}  // namespace pantrio
