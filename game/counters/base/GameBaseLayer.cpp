/*
 * Runs what the counters share: an animated lion, a back button and a pay button that takes a bill
 * to the checkout. init places the lion and starts a repeating tick, and lionState_ settles who
 * may move him: the tick acts only in the waiting state, a reaction claims the state and stops his
 * running actions, and the end of a frame run or the removal of a word gives it back. The bill
 * sits in amountToPay_ and is read when the pay button is pressed, so it may change while the
 * button shows.
 */
#include "game/counters/base/GameBaseLayer.h"

#include <vector>

#include "engine/actions/Animation.h"
#include "engine/actions/Composite.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Random.h"
#include "engine/director/Director.h"
#include "engine/engine/Engine.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "game/app/toolkit/Frames.h"
#include "game/app/toolkit/PersonalApi.h"
#include "game/app/toolkit/Roads.h"
#include "game/counters/checkout/CheckoutPageLayer.h"
#include "game/scenes/NewChooseLayer.h"

namespace pantrio {
namespace {

constexpr const char* kLionAtlas = "pubLionAnimation";
constexpr const char* kRestFrame = "s92LionWait_.png";
constexpr const char* kBackPicture = "pubback.png";
constexpr const char* kPayNormal = "s92Button1.png";
constexpr const char* kPayPressed = "s92Button2.png";
constexpr const char* kIdleSound = "publionradom.wav";
constexpr const char* kClick = "pubclick.mp3";
constexpr const char* kClickBig = "pubclickBig.wav";
constexpr const char* kPopOut = "pubpopout.wav";
constexpr const char* kEnough = "pubenough.mp3";

constexpr engine::Point kLionPoint{180, 98};
constexpr float kLionScale = 0.8f;
constexpr engine::Point kBackButtonPoint{60, 718};
constexpr engine::Point kPayButtonPoint{1012, 69};
constexpr float kIdleSoundDelay = 0.2f;
// Shorter than the speaking run of 2.4 s, so removing the sentence cuts that run off; a word's 4 s
// outlasts it.
constexpr float kSentenceStay = 2.0f;
constexpr float kWordStay = 4.0f;

// The lion's frame sequences: base name, frames, seconds a frame (each then shows the rest frame).
struct LionFrames {
    const char* base;
    int count;
    float delay;
};
// The rest frame adds one to the count: the idle takes 11 * 0.1 = 1.1 s, well inside the 3 s tick,
// and speaking takes 16 * 0.15 = 2.4 s.
constexpr LionFrames kWaitFrames{"s92LionWait", 10, 0.1f};
constexpr LionFrames kHappyFrames{"s92LionYes", 10, 0.1f};
constexpr LionFrames kAngryFrames{"s92LionNo", 13, 0.1f};
constexpr LionFrames kSpeakFrames{"s92LionSay", 15, 0.15f};

constexpr const char* kHappySounds[3] = {"publionhappy1.mp3", "publionhappy2.mp3", "publionhappy3.mp3"};
constexpr const char* kAngrySounds[3] = {"publionsad.mp3", "publionsad1.mp3", "publionsad2.mp3"};

}  // namespace

GameBaseLayer::~GameBaseLayer() = default;

bool GameBaseLayer::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    amountToPay_ = 0;
    // Added before addLionToPosition, which looks the rest frame up by name and uses the sprite
    // straight away.
    atlases_.add(kLionAtlas, this);

    engine::MenuItemImage* back =
        engine::MenuItemImage::create(kBackPicture, kBackPicture, [this](engine::Ref*) { backMenuClick(); });
    engine::Menu* backMenu = engine::Menu::create({back});
    backMenu->setPosition(kBackButtonPoint);
    addChild(backMenu, kBackButtonZ);

    lionState_ = kWaiting;
    addLionToPosition();
    schedule(
        "lionWaitAction", [this](float) { lionWaitAction(); }, kWaitInterval);
    return true;
}

void GameBaseLayer::onEnter() {
    engine::Layer::onEnter();
    setBackKeyEnabled(true);
}

void GameBaseLayer::onBackKey() {
    backMenuClick();
}

void GameBaseLayer::backMenuClick() {
    // Stopped before the click is played, or the click would be silenced with the rest.
    engine::audio().stopAllEffects();
    engine::audio().playEffect(kClick);
    engine::audio().stopBackgroundMusic();
    engine::director().replaceScene(NewChooseLayer::scene(), roads::throughYellow(roads::kFadeNormal));
}

void GameBaseLayer::addLionToPosition() {
    lion_ = engine::Sprite::createWithFrameName(kRestFrame);
    lion_->setPosition(kLionPoint);
    lion_->setScale(kLionScale);
    addChild(lion_, kLionZ);
}

void GameBaseLayer::changeLionStateToWait() {
    lionState_ = kWaiting;
}

void GameBaseLayer::lionWaitAction() {
    // A tick that falls into a reaction is dropped, not postponed; the next one asks again.
    if (lionState_ != kWaiting) {
        return;
    }
    // Built at the first idle and kept: the idle comes every 3 s for as long as the counter is open,
    // and a steady frame should cost nothing.
    if (idle_) {
        // Each is run again only once it has ended or been stopped.
        lion_->stopAction(idle_.get());
        lion_->runAction(idle_.get());
        stopAction(idleSound_.get());
        runAction(idleSound_.get());
        return;
    }
    // lionState_ stays kWaiting during the idle, so the closing callback of this run only confirms
    // it.
    idle_ = frame_kit::play(lion_, lionRun(kWaitFrames.base, kWaitFrames.count, false, 0, kWaitFrames.delay));
    // On the layer, not the lion: a reaction within these 0.2 s stops the animation, not the sound.
    idleSound_ =
        runAction(engine::Sequence::create({engine::DelayTime::create(kIdleSoundDelay),
                                            engine::CallFunc::create([this] { playRadomAudio(); })}));
}

void GameBaseLayer::lionSpeakAction(const std::string& picture, engine::Point point) {
    lionState_ = kSpeaking;
    // Stopping also drops the old run's closing callback, which would otherwise set the state back
    // to waiting in the middle of this reaction. A running idle_ is stopped too, but the layer
    // still holds it for a later tick.
    lion_->stopAllActions();
    const bool sentence = picture == kEnoughSentence;
    engine::Sprite* word =
        sentence ? engine::Sprite::create(picture) : engine::Sprite::createWithFrameName(picture);
    word->setPosition(point);
    addChild(word, kWordZ, kWordTag);
    LionAction(kSpeakFrames.base, kSpeakFrames.count, lion_, false, 0, kSpeakFrames.delay);
    // The timer runs on the word, so a later reaction that stops the lion's actions does not
    // cancel it. CallFuncN hands over the very word it ran on, so two words on show each go at
    // their own time.
    word->runAction(engine::Sequence::create({engine::DelayTime::create(sentence ? kSentenceStay : kWordStay),
                                              engine::CallFuncN::create([this](engine::Node* node) {
                                                  removeWord(static_cast<engine::Sprite*>(node));
                                              })}));
}

void GameBaseLayer::lionHappyAction() {
    // Only the closing callback of the run started below, or a word's removal, ends this state;
    // the run takes 11 * 0.1 = 1.1 s.
    lionState_ = kHappy;
    lion_->stopAllActions();
    LionAction(kHappyFrames.base, kHappyFrames.count, lion_, false, 0, kHappyFrames.delay);
    playOneOf(kHappySounds);
}

void GameBaseLayer::lionAngryAction() {
    lionState_ = kAngry;
    lion_->stopAllActions();
    LionAction(kAngryFrames.base, kAngryFrames.count, lion_, false, 0, kAngryFrames.delay);
    playOneOf(kAngrySounds);
}

bool GameBaseLayer::isHavePayBtn() {
    // Looks for kPayButtonTag alone, so a button popped up under another tag does not count here.
    return childByTag(kPayButtonTag) != nullptr;
}

void GameBaseLayer::removeWord(engine::Sprite* word) {
    word->removeFromParent(true);
    // A stopped run never reaches its closing callback, so the rest frame and the waiting state
    // are set by hand below. Without them the lion would freeze in mid-gesture and the tick would
    // keep returning early.
    lion_->stopAllActions();
    lion_->setDisplayFrame(frame_kit::frameOrMissing(kRestFrame));
    lionState_ = kWaiting;
}

void GameBaseLayer::addPayButton() {
    popUpPayButton(kPayButtonPoint, kPayButtonTag, [this] { clickPayButton(); });
    engine::audio().playEffect(kPopOut);
}

void GameBaseLayer::popUpPayButton(engine::Point at, int tag, std::function<void()> pressed) {
    engine::MenuItemImage* item = engine::MenuItemImage::create(
        kPayNormal, kPayPressed, [pressed = std::move(pressed)](engine::Ref*) { pressed(); });
    // The item is scaled and animated, while the menu around it carries the position, the z and
    // the tag by which the button is found.
    item->setScale(0);
    engine::Menu* menu = engine::Menu::create({item});
    menu->setPosition(at);
    addChild(menu, kPayButtonZ, tag);
    // The pulse never ends, so the last step starts it as an action of its own, after 0.5 + 0.2 =
    // 0.7 s of growing.
    item->runAction(engine::Sequence::create({
        engine::EaseBounceOut::create(engine::ScaleTo::create(0.5f, 1.2f)),
        engine::EaseBounceOut::create(engine::ScaleTo::create(0.2f, 1.0f)),
        engine::CallFuncN::create([](engine::Node* node) { payButtonAction(node); }),
    }));
}

void GameBaseLayer::removePayButton() {
    removeChildByTag(kPayButtonTag, true);
}

void GameBaseLayer::clickPayButton() {
    engine::audio().playEffect(kClickBig);
    engine::director().replaceScene(CheckoutPageLayer::scene(amountToPay_, counterKind_),
                                    roads::throughWhite(roads::kFadeNormal));
}

namespace {

// Ends at 1.0, the size the bounce leaves behind, so repeats join without a jump. Each call builds
// a new sequence of 4 * 0.2 = 0.8 s.
engine::Sequence* onePulse() {
    return engine::Sequence::create({
        engine::ScaleTo::create(0.2f, 1.1f),
        engine::ScaleTo::create(0.2f, 1.0f),
        engine::ScaleTo::create(0.2f, 0.9f),
        engine::ScaleTo::create(0.2f, 1.0f),
    });
}

}  // namespace

void GameBaseLayer::payButtonAction(engine::Node* node) {
    node->runAction(engine::RepeatForever::create(onePulse()));
}

void GameBaseLayer::payButtonAction(engine::Node* node, unsigned times) {
    // With times = 5 the button pulses for 5 * 0.8 = 4 s and rests at its normal size.
    node->runAction(engine::Repeat::create(onePulse(), times));
}

void GameBaseLayer::syncPayButton(int amount) {
    if (amount > 0) {
        // This may run every frame, so the button is added only when absent; otherwise each call
        // would pop up another one.
        if (!isHavePayBtn()) {
            addPayButton();
        }
        // Stored even when the button is already up: a bill that goes from 5 to 8 leaves the
        // button alone, and a press then sends 8.
        amountToPay_ = amount;
        return;
    }
    // A negative amount also ends up here and counts as 0.
    if (isHavePayBtn()) {
        removePayButton();
    }
    amountToPay_ = 0;
}

void GameBaseLayer::lionSayEnough(engine::Point at) {
    lionSpeakAction(kEnoughSentence, at);
    engine::audio().playEffect(kEnough);
}

engine::Action* GameBaseLayer::init_Action(const std::string& base, int count, engine::Sprite* node,
                                           bool repeatForever, int reverse, float delay) {
    // Does not pass through lionRun, so no rest frame is added here and lionState_ is not tied to
    // the run.
    return PersonalApi::init_Action(base, count, node, repeatForever, reverse, delay);
}

void GameBaseLayer::playRadomAudio() {
    engine::audio().playEffect(kIdleSound);
}

void GameBaseLayer::LionAction(const std::string& base, int count, engine::Sprite* node, bool repeatForever,
                               int reverse, float delay) {
    frame_kit::play(node, lionRun(base, count, repeatForever, reverse, delay));
}

frame_kit::FrameRun GameBaseLayer::lionRun(const std::string& base, int count, bool repeatForever,
                                           int reverse, float delay) {
    // A count of 3 gives frames 1, 2, 3 and then the rest frame; reversed it gives 3, 2, 1 and
    // ends on frame 1.
    std::vector<std::string> frames =
        frame_kit::numberedNames(base, PersonalApi::frameNumbers(count, reverse != 0));
    if (reverse == 0) {
        frames.emplace_back(kRestFrame);
    }
    // The callback sets this layer's lionState_ whichever sprite plays the run, and it captures
    // the layer, which must therefore outlive the run.
    return {std::move(frames), delay, repeatForever, [this] { changeLionStateToWait(); }};
}

void GameBaseLayer::playOneOf(const char* const (&sounds)[3]) {
    // The parameter type fixes the length at 3 to match the modulus; a list of another length does
    // not compile.
    engine::audio().playEffect(sounds[engine::random().next() % 3]);
}

}  // namespace pantrio
