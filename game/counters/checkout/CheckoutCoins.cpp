// The checkout's coins: the wallet and the drawer open, one coin at a time is dragged onto a slot or
// flies back, and the register counts each coin that lands.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/actions/Composite.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Random.h"
#include "engine/engine/Engine.h"
#include "engine/input/Touch.h"
#include "engine/scene/Sprite.h"
#include "game/counters/base/OneShotParticle.h"
#include "game/counters/checkout/CheckoutLayout.h"
#include "game/counters/checkout/CheckoutPageLayer.h"
#include "game/counters/checkout/CheckoutTables.h"

namespace pantrio {
namespace {

using namespace checkout;

constexpr const char* kCoinFrame = "s97_Mouny.png";
constexpr const char* kSlotFrame = "s97_Drawerpot.png";
constexpr const char* kWalletOpenSound = "s97bagopen.mp3";
constexpr const char* kDrawerSound = "s97drawer.wav";
constexpr const char* kCoinSound = "s97moneydrag.wav";
constexpr const char* kWrongSound = "pubdragwrong.wav";

constexpr float kOpenFrame = 0.01f;
constexpr int kSlotZ = 5;
constexpr int kDraggedZ = 50;
constexpr OneShotParticle kCoinFlash{"s97coinFlash.plist", 50};
constexpr OneShotParticle kWinFlash{"s97winFlash.plist", 50};
constexpr engine::Point kWinFlashAt{512, 768};
// A coin on slot s lies at z s - 35 (6 .. 15), above the slot pictures.
constexpr int kLandedZOffset = 35;

constexpr float kTurn = 0.1f;
constexpr float kTurnStep = 35;
constexpr unsigned kTurnSteps = 11;
constexpr float kCoinPulse = 0.2f;
constexpr float kSlotPulse = 0.2f;
constexpr float kFlyBack = 0.5f;
constexpr float kSettle = 0.01f;
constexpr float kWalletCloseAfter = 1.0f;
constexpr float kDrawerCloseAfter = 2.0f;

// The remainder runs from 0 to 10, so the angle is one of 0, 35, 70 and so on up to 350; a draw of
// 14 gives 14 % 11 = 3 and a turn of 105.
float randomTurn() {
    return static_cast<float>(engine::random().next() % kTurnSteps) * kTurnStep;
}

// Lasts four steps and ends at scale 1, so the sprite keeps its normal size afterwards; a coin
// with a step of 0.2 pulses for 0.8 seconds.
engine::FiniteTimeAction* pulse(float step, float big) {
    return engine::Sequence::create({
        engine::ScaleTo::create(step, big),
        engine::ScaleTo::create(step, 1.0f),
        engine::ScaleTo::create(step, big),
        engine::ScaleTo::create(step, 1.0f),
    });
}

// The rule tests the coin's box against the slot's point, so the coins it takes are those whose
// box centre (the coin's point, where the finger holds it) lies within half a box of the slot.
engine::Rect slotTakesCoinsAt(engine::Point slot, engine::Size coinBox) {
    return {slot.x - coinBox.width / 2, slot.y - coinBox.height / 2, coinBox.width, coinBox.height};
}

}  // namespace

void CheckoutPageLayer::walletOpen() {
    engine::audio().playEffect(kWalletOpenSound);
    init_Action_Rest("s97_Wallet", 2, picture(kWalletTag), false, 0, kOpenFrame);
    const CheckoutLayout layout = CheckoutLayout::read();
    // From the top coin down, so that the first coin a touch finds is the one drawn on top.
    for (int n = kCoinCount - 1; n >= 0; --n) {
        engine::Sprite* coin = engine::Sprite::createWithFrameName(kCoinFrame);
        coin->setPosition(layout.coin(n));
        // The tag doubles as the z, so a coin carries its own place in the pile and
        // changeCoinZorld() can restore it without a lookup.
        addChild(coin, kFirstCoinTag + n, kFirstCoinTag + n);
        coin->runAction(engine::Sequence::create(
            {engine::RotateTo::create(kTurn, randomTurn()), pulse(kCoinPulse, 1.2f)}));
        walletCoins.emplace_back(coin);
    }
    // Coins can be picked up from here on, though the slots come only with drawerOut(). Until then
    // drawerSlots is empty, so a dropped coin finds no match and flies back.
    coinsActive = true;
}

void CheckoutPageLayer::drawerOut() {
    engine::audio().playEffect(kDrawerSound);
    init_Action_Rest("s97_Drawer", 2, picture(kDrawerTag), false, 0, kOpenFrame);
    const CheckoutLayout layout = CheckoutLayout::read();
    // One slot per coin due, so the drawer is full exactly when the amount is paid; landOn()
    // relies on this to detect the end.
    for (int i = 0; i < amount; ++i) {
        engine::Sprite* slot = engine::Sprite::createWithFrameName(kSlotFrame);
        slot->setPosition(layout.slot(i));
        addChild(slot, kSlotZ, kFirstSlotTag + i);
        slot->runAction(pulse(kSlotPulse, 1.1f));
        drawerSlots.emplace_back(slot);
    }
}

// Last step of the flight home. The coin gets back its z in the pile, and only now may another
// coin be picked up.
void CheckoutPageLayer::changeCoinZorld(engine::Sprite* coin) {
    reorderChild(coin, coin->tag());
    coinsActive = true;
}

// coinsActive is the lock that keeps one coin in hand: it is cleared on a pick-up and set again
// once the coin has landed or is home. A second finger is refused in between.
bool CheckoutPageLayer::onTouchBegan(engine::Touch* touch) {
    if (!coinsActive || leaving_) {
        return false;
    }
    // The coins are children of this layer, so the touch must be in the layer's space before it is
    // compared with their boxes.
    const engine::Point point = convertToNodeSpace(touch->location());
    for (const engine::Ptr<engine::Sprite>& coin : walletCoins) {
        if (coin->boundingBox().containsPoint(point)) {
            coinsActive = false;
            reorderChild(coin.get(), kDraggedZ);
            dragTag = coin->tag();
            engine::audio().playEffect(kCoinSound);
            return true;
        }
    }
    return false;
}

void CheckoutPageLayer::onTouchMoved(engine::Touch* touch) {
    if (dragTag == -1) {
        return;
    }
    if (engine::Node* coin = childByTag(dragTag)) {
        // The coin's position becomes the touch point itself, with no offset kept from where it
        // was grabbed.
        coin->setPosition(convertToNodeSpace(touch->location()));
    }
}

void CheckoutPageLayer::onTouchEnded(engine::Touch* /*touch*/) {
    if (dragTag == -1) {
        return;
    }
    if (auto* coin = dynamic_cast<engine::Sprite*>(childByTag(dragTag))) {
        dropCoin(coin);
    }
    // Cleared after the drop, even if the tag no longer finds a sprite. landOn() may already have
    // set coinsActive, and selfCheck() treats that together with a held coin as a fault.
    dragTag = -1;
}

void CheckoutPageLayer::onTouchCancelled(engine::Touch* /*touch*/) {
    // A touch taken away (the app leaves the screen) must not leave the coin in the air and every
    // other coin locked: it goes home as if let go elsewhere.
    if (dragTag == -1) {
        return;
    }
    if (auto* coin = dynamic_cast<engine::Sprite*>(childByTag(dragTag)); coin != nullptr && !leaving_) {
        flyBack(coin);
    }
    dragTag = -1;
}

void CheckoutPageLayer::touchAreas(std::vector<TouchArea>& out) const {
    if (leaving_) {
        return;
    }
    if (coinsActive) {
        for (const engine::Ptr<engine::Sprite>& coin : walletCoins) {
            out.push_back({"coin " + std::to_string(coin->tag() - kFirstCoinTag), coin->boundingBox(),
                           TouchArea::Kind::Tap});
        }
    }
    // The coins differ only by their turn: the one in hand, else any in the wallet, sizes the slots.
    const engine::Node* sizer = dragTag != -1         ? childByTag(dragTag)
                                : walletCoins.empty() ? nullptr
                                                      : walletCoins.front().get();
    if (sizer == nullptr || (!coinsActive && dragTag == -1)) {
        return;
    }
    const engine::Size box = sizer->boundingBox().size;
    for (const engine::Ptr<engine::Sprite>& slot : drawerSlots) {
        out.push_back({"slot " + std::to_string(slot->tag() - kFirstSlotTag),
                       slotTakesCoinsAt(slot->position(), box), TouchArea::Kind::Drop});
    }
}

void CheckoutPageLayer::dropCoin(engine::Sprite* coin) {
    const engine::Rect box = coin->boundingBox();
    for (const engine::Ptr<engine::Sprite>& slot : drawerSlots) {
        // The slot's position must lie inside the coin's box; merely overlapping pictures are not
        // enough. If several slots qualify, the first in the list wins.
        if (box.containsPoint(slot->position())) {
            landOn(coin, slot.get());
            // landOn() erases from drawerSlots, which invalidates this loop's iterator, so the
            // loop must not continue.
            return;
        }
    }
    flyBack(coin);
}

// coinsActive stays false for the whole half-second flight, until the callback at the end of the
// sequence. The coin also keeps its dragged z until then.
void CheckoutPageLayer::flyBack(engine::Sprite* coin) {
    engine::audio().playEffect(kWrongSound);
    // Taking the first tag off gives back the index n that walletOpen() used, so the coin returns
    // to the place it started from.
    const engine::Point home = CheckoutLayout::read().coin(coin->tag() - kFirstCoinTag);
    coin->runAction(engine::Sequence::create({
        engine::Spawn::create(
            {engine::MoveTo::create(kFlyBack, home), engine::RotateTo::create(kTurn, randomTurn())}),
        engine::CallFuncN::create(
            [this](engine::Node* node) { changeCoinZorld(static_cast<engine::Sprite*>(node)); }),
    }));
}

void CheckoutPageLayer::landOn(engine::Sprite* coin, engine::Sprite* slot) {
    // Keep both alive while they leave the lists.
    const engine::Ptr<engine::Sprite> keepCoin = coin;
    const engine::Ptr<engine::Sprite> keepSlot = slot;
    engine::audio().playEffect(kCoinSound);
    reorderChild(coin, slot->tag() - kLandedZOffset);
    coin->setPosition(slot->position());
    coin->runAction(engine::RotateTo::create(kSettle, 0));
    removeChild(slot);
    std::erase(drawerSlots, keepSlot);
    std::erase(walletCoins, keepCoin);

    kCoinFlash.play(this, coin->position());

    ++paidCount;
    playDigitalWordSound(paidCount);
    if (!drawerSlots.empty()) {
        coinsActive = true;
        return;
    }
    after(kWalletCloseAfter, [this] { walletClose(); });
    after(kDrawerCloseAfter, [this] { drawerClose(); });
    kWinFlash.play(this, kWinFlashAt);
}

}  // namespace pantrio
