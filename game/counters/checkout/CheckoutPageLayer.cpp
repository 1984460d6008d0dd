// The checkout's set-up, the amount typed on the register, and the way out.
#include "game/counters/checkout/CheckoutPageLayer.h"

#include <algorithm>

#include "engine/actions/Composite.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/engine/Engine.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "game/app/toolkit/Frames.h"
#include "game/app/toolkit/PersonalApi.h"
#include "game/app/toolkit/Roads.h"
#include "game/counters/base/OneShotParticle.h"
#include "game/counters/checkout/CheckoutLayout.h"
#include "game/counters/checkout/CheckoutSteps.h"
#include "game/counters/checkout/CheckoutTables.h"
#include "game/scenes/NewChooseLayer.h"

namespace pantrio {
namespace {

using namespace checkout;

constexpr const char* kPageName = "CheckoutPageLayer";
// Only the frames: the scene makes its sprites from them and needs no batch node of its own.
constexpr const char* kAtlases[] = {"s97ImgOne", "s97ImgTwo", "s97ImgWord"};
constexpr const char* kMusic = "s97checkmusic.mp3";
constexpr const char* kKeySound = "s97machine.mp3";
constexpr const char* kClick = "pubclick.mp3";

constexpr int kBackMenuZ = 1002;
constexpr engine::Point kBackMenuAt{40, 718};
constexpr OneShotParticle kAmountFlash{"s97coinFlash.plist", 4};
constexpr engine::Point kFlashOffset{12, 0};
// Ten takes two digits: the number word and its card move right to make room.
constexpr engine::Point kTenWordAt{708, 726};
constexpr engine::Point kTenWordBackAt{708, 736};

// Together these set the pace. For amounts 1 to 9, with the key pressed at 1.0 s, the number is
// said at 2.5 s, the wallet opens at 5.5 s and the drawer at 7.0 s. For ten everything from the
// saying on comes a second later, because the 0 waits for the 1 to be released.
constexpr float kFirstKeyAfter = 1.0f;
constexpr float kKeyHeld = 1.0f;
constexpr float kAmountFadeAfter = 0.3f;
constexpr float kAmountFadeIn = 0.5f;
constexpr float kWordAfter = 1.0f;
constexpr float kWordFadeIn = 0.5f;
constexpr float kWordBackFadeIn = 0.2f;
// Equal to kWordAfter + kWordFadeIn (1.0 + 0.5), so the number is said just as its written word is
// fully visible. Change the three together.
constexpr float kSayAfter = 1.5f;
constexpr float kWordFadeOutAfter = 1.0f;
constexpr float kWordFadeOut = 0.2f;
constexpr float kAmountPulseAfter = 1.5f;
constexpr float kAmountPulseStep = 0.5f;
constexpr float kWalletAfterSaying = 3.0f;
constexpr float kDrawerAfterSaying = 4.5f;

// The pictures that start invisible and fade in when their moment comes.
constexpr int kHiddenAtStart[] = {kAmountTag, kLionTag, kWordTag, kWordBackTag};
// Pictures drawn for a screen 1024 wide, stretched to ours.
constexpr int kStretched[] = {kBackgroundTag, kDrawerTag};
// 1024 * 1.25 = 1280; the height is left as drawn.
constexpr float kStretch = 1.25f;

bool contains(const int* begin, const int* end, int value) {
    return std::find(begin, end, value) != end;
}

}  // namespace

CheckoutPageLayer::~CheckoutPageLayer() = default;

// Amount and kind must be stored before setInterface(), which reads both to check the slots and
// choose the goods. A bad value is logged and the visit goes on; false comes back only when the
// base layer fails.
bool CheckoutPageLayer::init(int amountToPay, int kind) {
    if (!engine::Layer::init()) {
        return false;
    }
    dragTag = -1;
    // 0 becomes 1 and 14 becomes 10. The upper limit equals the number of coins, so the amount
    // never exceeds what the wallet can pay.
    amount = std::clamp(amountToPay, kMinAmount, kMaxAmount);
    counterKind = kind;
    if (amount != amountToPay) {
        engine::log("CheckoutPageLayer: amount " + std::to_string(amountToPay) + " is outside " +
                    std::to_string(kMinAmount) + ".." + std::to_string(kMaxAmount) + ", paying " +
                    std::to_string(amount));
    }
    if (goods() == nullptr) {
        engine::log("CheckoutPageLayer: counter kind " + std::to_string(kind) + " is outside " +
                    std::to_string(kMinCounterKind) + ".." + std::to_string(kMaxCounterKind) +
                    ", no goods to hand over");
    }
    paidCount = 0;
    coinsActive = false;
    walletCoins.clear();
    drawerSlots.clear();
    // The frames must be loaded before setInterface(), which creates its sprites by frame name.
    for (const char* atlas : kAtlases) {
        atlases_.addFrames(atlas);
    }
    setInterface();
    // This only queues the first key press; the rest of init() runs before it.
    after(kFirstKeyAfter, [this] { pushDigitalBtn(); });
    page_.begin(kPageName);

    engine::MenuItemImage* back = engine::MenuItemImage::create("pubback.png", "pubback.png",
                                                                [this](engine::Ref*) { backMenuClick(); });
    engine::Menu* menu = engine::Menu::create({back});
    menu->setPosition(kBackMenuAt);
    addChild(menu, kBackMenuZ);

    setTouchMode(engine::TouchDispatcher::kFirstPriority, false);
    setTouchEnabled(true);
    return true;
}

void CheckoutPageLayer::onEnter() {
    engine::Layer::onEnter();
    setBackKeyEnabled(true);
    // Started on entering rather than in the set-up: the scene we come from stops the music as it
    // leaves, after this scene was made.
    engine::audio().playBackgroundMusic(kMusic, true);
}

// Clearing the lists leaves paidCount as it was, so paid plus open slots no longer equals the
// amount. That is why selfCheck() applies the sum only while the layer is running.
void CheckoutPageLayer::onExit() {
    engine::Layer::onExit();  // removes the touch registration
    walletCoins.clear();
    drawerSlots.clear();
    // Its children, frames and unused textures go as it leaves the screen, not when it is destroyed.
    atlases_.release();
}

void CheckoutPageLayer::onBackKey() {
    backMenuClick();
}

// Builds the fixed pictures from the layout file, then swaps in this counter's goods. The swap
// comes after the loop because picture() finds a sprite by its tag among the children already
// added.
void CheckoutPageLayer::setInterface() {
    const CheckoutLayout layout = CheckoutLayout::read();
    // All ten coins need a place whatever the bill, but slots are needed only up to the amount: a
    // bill of 3 asks for ten coin places and three slots.
    for (const std::string& fault : layout.shortfalls(kCoinCount, amount)) {
        engine::log(fault);
    }
    for (const CheckoutLayout::Picture& entry : layout.pictures()) {
        engine::Sprite* sprite = engine::Sprite::createWithFrameName(entry.frame);
        sprite->setPosition(entry.position);
        // Hidden pictures are added now with opacity 0, so the later steps can find them by tag
        // and merely fade them in.
        if (contains(std::begin(kHiddenAtStart), std::end(kHiddenAtStart), entry.tag)) {
            sprite->setOpacity(0);
        }
        if (contains(std::begin(kStretched), std::end(kStretched), entry.tag)) {
            sprite->setScaleX(kStretch);
        }
        addChild(sprite, entry.z, entry.tag);
    }
    const CounterKindRow* row = goods();
    if (row == nullptr) {
        return;  // the layout's own pictures stay
    }
    // Just the frame changes; position, order and tag stay those of the layout. Kind 3, for
    // example, puts s97_Fishtank1.png on node 8.
    showFrame(picture(kBagTag), row->bag);
    showFrame(picture(kBagCoverTag), row->bagCover);
    // The lion walks in before he jumps: already holding this counter's goods.
    showFrame(picture(kLionTag), frame_kit::numbered(row->lionBase, 1));
}

// Null both for a tag with no node and for a node that is not a sprite, so callers must check it
// or hand it to a helper that accepts null.
engine::Sprite* CheckoutPageLayer::picture(int tag) const {
    return dynamic_cast<engine::Sprite*>(childByTag(tag));
}

// Points into a constant table, so the row stays valid for the whole program and may be held
// across steps.
const CounterKindRow* CheckoutPageLayer::goods() const {
    return counterKindRow(counterKind);
}

// Each call starts its own action, counted from the moment of the call: two calls in a row run
// side by side, not one after the other. Being actions of the layer, they are all cancelled by the
// stopAllActions() in backMenuClick().
void CheckoutPageLayer::after(float seconds, std::function<void()> step) {
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(seconds), engine::CallFunc::create(std::move(step))}));
}

void CheckoutPageLayer::init_Action_Rest(const std::string& base, int count, engine::Sprite* node,
                                         bool repeatForever, int reverse, float delay) {
    if (node == nullptr) {
        return;
    }
    PersonalApi::init_Action(base, count, node, repeatForever, reverse, delay);
}

// Takes the key's tag, not its digit: 27 % 10 gives 7, and tag 30 gives 0. The "b" picture is the
// pressed one, "a" the released one.
void CheckoutPageLayer::pressKey(int key) {
    // The 0 key's pressed picture is named for its digit, not for its tag.
    showFrame(picture(key), frame_kit::numbered("s97Button_", key % 10, 1, "b.png"));
}

void CheckoutPageLayer::popDigitalBtn(int key) {
    showFrame(picture(key), frame_kit::numbered("s97Button_", key % 10, 1, "a.png"));
}

void CheckoutPageLayer::pushBtnSound() {
    engine::audio().playEffect(kKeySound);
}

// Types the amount. One digit needs a single key, so 7 presses tag 27 and shows the number at
// once; ten goes through two keys and leaves showDigitalCoin() to the second.
void CheckoutPageLayer::pushDigitalBtn() {
    if (amount < kMaxAmount) {
        const int key = kKeyTagBase + amount;
        pressKey(key);
        pushBtnSound();
        showDigitalCoin();
        // The key is captured by value because this call has long returned when the step runs.
        after(kKeyHeld, [this, key] { popDigitalBtn(key); });
        return;
    }
    // Ten: the 1, then a second later the 0.
    constexpr int one = kKeyTagBase + 1;
    pressKey(one);
    pushBtnSound();
    if (engine::Sprite* shown = picture(kAmountTag)) {
        shown->runAction(engine::Sequence::create(
            {engine::DelayTime::create(kAmountFadeAfter), engine::FadeIn::create(kAmountFadeIn)}));
    }
    // The 1 is released before the 0 goes down, so the two keys are never shown pressed together.
    after(kKeyHeld, [this] {
        popDigitalBtn(one);
        pushTenDigitalBtn();
    });
}

// Second half of typing ten. The number is shown here and not with the 1, so showDigitalCoin(),
// which also queues the spoken word, runs once per visit.
void CheckoutPageLayer::pushTenDigitalBtn() {
    pressKey(kZeroKeyTag);
    showDigitalCoin();
    after(kKeyHeld, [this] { popDigitalBtn(kZeroKeyTag); });
}

// Shows the number on the register and as a word, then queues its saying. A missing picture skips
// its own effect, while the last line is always reached, so the visit cannot stall here.
void CheckoutPageLayer::showDigitalCoin() {
    engine::Sprite* shown = picture(kAmountTag);
    if (shown != nullptr) {
        showFrame(shown, frame_kit::numbered("s97_", amount));
        shown->runAction(engine::Sequence::create(
            {engine::DelayTime::create(kAmountFadeAfter), engine::FadeIn::create(kAmountFadeIn)}));
        kAmountFlash.play(this, shown->position() + kFlashOffset);
    }
    engine::Sprite* word = picture(kWordTag);
    engine::Sprite* wordBack = picture(kWordBackTag);
    // The move is made while both pictures are still transparent, so the child does not see them
    // jump.
    if (amount == kMaxAmount) {
        if (word != nullptr) {
            word->setPosition(kTenWordAt);
        }
        if (wordBack != nullptr) {
            wordBack->setPosition(kTenWordBackAt);
        }
    }
    if (word != nullptr) {
        showFrame(word, frame_kit::numbered("s97digital", amount));
        word->runAction(engine::Sequence::create(
            {engine::DelayTime::create(kWordAfter), engine::FadeIn::create(kWordFadeIn)}));
    }
    if (wordBack != nullptr) {
        wordBack->runAction(engine::Sequence::create(
            {engine::DelayTime::create(kWordAfter), engine::FadeIn::create(kWordBackFadeIn)}));
    }
    after(kSayAfter, [this] { playCoinDigitalSound(); });
}

void CheckoutPageLayer::playDigitalWordSound(int n) {
    if (const char* word = numberWord(n)) {
        engine::audio().playEffect(word);
    }
}

// Says the number and sets up what follows: the word fades away, the amount pulses, and the wallet
// and drawer are queued.
void CheckoutPageLayer::playCoinDigitalSound() {
    playDigitalWordSound(amount);
    // The word's sprite is used again for the lion's sentence, which fades in at another place, so
    // it has to be invisible by then.
    for (int tag : {kWordTag, kWordBackTag}) {
        if (engine::Node* node = childByTag(tag)) {
            node->runAction(engine::Sequence::create(
                {engine::DelayTime::create(kWordFadeOutAfter), engine::FadeOut::create(kWordFadeOut)}));
        }
    }
    if (engine::Node* shown = childByTag(kAmountTag)) {
        // The pulse lasts from 1.5 s to 3.5 s after the saying and ends at the normal size. The
        // wallet opens at 3.0 s, during the last shrink.
        shown->runAction(engine::Sequence::create({
            engine::DelayTime::create(kAmountPulseAfter),
            engine::ScaleTo::create(kAmountPulseStep, 1.2f),
            engine::ScaleTo::create(kAmountPulseStep, 1.0f),
            engine::ScaleTo::create(kAmountPulseStep, 1.2f),
            engine::ScaleTo::create(kAmountPulseStep, 1.0f),
        }));
    }
    // Both delays count from here, so the drawer follows the wallet by 4.5 - 3.0 = 1.5 s. Moving
    // the wallet alone changes that gap.
    after(kWalletAfterSaying, [this] { walletOpen(); });
    after(kDrawerAfterSaying, [this] { drawerOut(); });
}

// The one way out, shared by the button, the back key and the end of lionJump(). The flag is not
// reset, so a layer that has begun to leave cannot be used again.
void CheckoutPageLayer::backMenuClick() {
    if (leaving_) {
        return;
    }
    leaving_ = true;
    // The fade keeps this scene on screen a little longer: nothing of the visit may go on meanwhile.
    stopAllActions();
    unscheduleAllTimers();
    for (const engine::Ptr<engine::Node>& child : children()) {
        child->stopAllActions();
    }
    // Dropping the coin in hand here keeps selfCheck() from reporting one with no finger down
    // during the fade.
    coinsActive = false;
    dragTag = -1;
    // Effects are stopped before the click is played; the other way round the click would be cut
    // off too.
    engine::audio().stopAllEffects();
    engine::audio().playEffect(kClick);
    engine::audio().stopBackgroundMusic();
    engine::director().replaceScene(NewChooseLayer::scene(), roads::throughYellow(roads::kFadeNormal));
}

// Adds a text for each broken rule and changes nothing.
void CheckoutPageLayer::selfCheck(std::vector<std::string>& faults) const {
    // With an amount of 3 and one coin paid, two slots must still be open: 1 + 2 = 3. Before the
    // drawer opens both counts are 0 and the sum is not tested.
    const int open = static_cast<int>(drawerSlots.size());
    // The rule holds from the drawer's opening; the lists are let go when the layer leaves.
    if (isRunning() && (paidCount > 0 || open > 0) && paidCount + open != amount) {
        faults.push_back("paid " + std::to_string(paidCount) + " + open slots " + std::to_string(open) +
                         " != amount " + std::to_string(amount));
    }
    if (paidCount < 0 || paidCount > amount) {
        faults.push_back("paid " + std::to_string(paidCount) + " outside 0.." + std::to_string(amount));
    }
    if (coinsActive && dragTag != -1) {
        faults.push_back("coins active while coin " + std::to_string(dragTag) + " is in hand");
    }
    if (dragTag != -1 && isRunning() && engine::touches().activeTouchCount() == 0) {
        faults.push_back("coin " + std::to_string(dragTag) + " in hand with no finger down");
    }
    // Coin tags run from 31 to 40; -1 stands for an empty hand.
    if (dragTag != -1 && (dragTag < kFirstCoinTag || dragTag >= kFirstCoinTag + kCoinCount)) {
        faults.push_back("drag tag " + std::to_string(dragTag) + " is not a coin");
    }
}

}  // namespace pantrio
