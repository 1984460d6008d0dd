// The toy and clothes counter's play: picking a good with its word card, the box rule, boxing,
// sending goods back, packing the box and the pay button.
#include <algorithm>

#include "engine/actions/Composite.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/engine/Engine.h"
#include "engine/input/Touch.h"
#include "engine/scene/Sprite.h"
#include "game/counters/base/CounterFrames.h"
#include "game/counters/base/OneShotParticle.h"
#include "game/counters/toys_clothes/CounterTable.h"
#include "game/counters/toys_clothes/ToysClothesLayer.h"

namespace pantrio {
namespace {

using namespace toys_clothes;

constexpr const char* kOk = "s96ok.wav";
constexpr const char* kWeightChange = "pubweightchange.wav";
constexpr const char* kWrong = "pubdragwrong.wav";
constexpr const char* kPackage = "s96Package.WAV";
constexpr OneShotParticle kPackFlash{"s96PackFlash.plist", kPackFlashZ};
constexpr const char* kClosingBox = "s96box2.png";
constexpr const char* kWrappedBox = "s96box4.png";

// Also the tail of longer moves: 0.49 seconds of travel plus this fade make the 0.5 seconds a good
// takes.
constexpr float kCardFade = 0.01f;
constexpr float kLiftScale = 1.3f;

// Holds only for a shelf item's tag: 23 gives item 3, while the idle dragTag_ of -1 gives no item.
[[nodiscard]] int itemOf(int tag) {
    return tag - kItemTag;
}

// Accepts null, so callers can pass the result of childByTag unchecked.
void fadeTo(engine::Node* node, std::uint8_t opacity) {
    if (node != nullptr) {
        node->runAction(engine::FadeTo::create(kCardFade, opacity));
    }
}

}  // namespace

// ---- touches

bool ToysClothesLayer::onTouchBegan(engine::Touch* touch) {
    if (!takesGoods()) {
        return false;
    }
    const engine::Point p = convertToNodeSpace(touch->location());
    engine::Sprite* item = ItemDrag::firstHit(dragToyAry_, p);
    if (item == nullptr) {
        return false;
    }
    const int k = itemOf(item->tag());
    // Closes the shelf from the pick until one of the delayed resetCanTouch calls opens it again.
    canTouch_ = false;
    dragTag_ = item->tag();
    // A good still on its way back to the shelf is taken from where it is, and its shadow does not
    // come back on the shelf under the finger.
    for (const int tag : {kItemTag, kShadowTag, kWordCardTag, kCardBackTag}) {
        // This has to come before the lift and the fades below, which run as actions on these same
        // nodes and would be stopped too.
        if (engine::Node* node = childByTag(tag + k)) {
            node->stopAllActions();
        }
    }
    drag_.pick(item, touch, kCarriedZ,
               [this](engine::Node* good, engine::Point finger) { placeCarried(good, finger); });
    // Follows the finger from the first touch point, without waiting for a move event.
    drag_.follow(touch, p);
    item->runAction(engine::ScaleTo::create(0.2f, kLiftScale));
    fadeTo(childByTag(kShadowTag + k), 0);
    fadeTo(childByTag(kWordCardTag + k), 255);
    fadeTo(childByTag(kCardBackTag + k), 255);
    playWordSound(k);
    // A badge goes at the first pick and is not put back if the good returns to the shelf, since
    // badges are added only during init.
    removeChildByTag(kBadgeTag + k, true);
    return true;
}

// With the finger at (500, 150) the good goes to (500, 190), its word card to (330, 225) and the
// card's background to (330, 230). The shadow is not moved; it waits, faded out, at the shelf
// place.
void ToysClothesLayer::placeCarried(engine::Node* good, engine::Point finger) {
    const int k = itemOf(good->tag());
    good->setPosition(finger.x, finger.y + kCarryLift);
    if (engine::Node* card = childByTag(kWordCardTag + k)) {
        card->setPosition(finger + kCarriedCardOffset);
    }
    if (engine::Node* back = childByTag(kCardBackTag + k)) {
        back->setPosition(finger + kCarriedCardBackOffset);
    }
}

void ToysClothesLayer::onTouchMoved(engine::Touch* touch) {
    drag_.follow(touch, convertToNodeSpace(touch->location()));
}

void ToysClothesLayer::onTouchEnded(engine::Touch* touch) {
    // The end of a finger that carries nothing must not drop the good held by another.
    if (!drag_.follows(touch)) {
        return;
    }
    // The good stays where the last move left it; the drop's point only decides where it goes.
    const engine::Point p = convertToNodeSpace(touch->location());
    drag_.drop();
    dropItem(p);
}

void ToysClothesLayer::onTouchCancelled(engine::Touch* touch) {
    // A lost finger lets the good go where it is, by the same rules.
    onTouchEnded(touch);
}

// Needs dragTag_ to name the good just let go, and clears it at the end. The good is boxed only if
// it lands in the box area and still has a waiting tick. An unlisted good dropped in the box takes
// the same way back as one dropped outside.
void ToysClothesLayer::dropItem(engine::Point p) {
    const int tag = dragTag_;
    const int k = itemOf(tag);
    engine::Node* item = childByTag(tag);
    item->runAction(engine::ScaleTo::create(0.3f, 1.0f));
    const auto tick =
        std::find_if(yesSignAry_.begin(), yesSignAry_.end(),
                     [k](const engine::Ptr<engine::Sprite>& t) { return t->tag() == kTickTag + k; });
    if (inBox(p) && tick != yesSignAry_.end()) {
        engine::audio().playEffect(kOk);
        (*tick)->runAction(engine::FadeTo::create(0.1f, 255));
        // The tick leaves the list before toyIntoBoxPosition is called, because that method uses
        // the number of ticks left to choose the place in the box.
        yesSignAry_.erase(tick);
        // The good was picked out of this same list, so the search finds it.
        dragToyAry_.erase(
            std::find_if(dragToyAry_.begin(), dragToyAry_.end(),
                         [item](const engine::Ptr<engine::Sprite>& s) { return s.get() == item; }));
        engine::audio().playEffect(kWeightChange);
        toyIntoBoxPosition(tag);
        lionHappyAction();
        // While ticks remain the shelf opens again after 0.6 seconds, just after the 0.5 second
        // move into the box. After the last good the lion speaks at 1 second, packing starts at 2,
        // the wrapped box shows at 2.5 and the pay button comes at 3.5. Touches open at 3 already,
        // but with no tick left every further drop goes back to the shelf.
        if (!yesSignAry_.empty()) {
            after(0.6f, [this] { resetCanTouch(); });
        } else {
            after(1.0f, [this] { lionSayEnoughSentense(); });
            after(2.0f, [this] { packageToys(); });
        }
    } else {
        // The way back takes 0.5 seconds, so the good is home before the shelf opens at 1 second.
        engine::audio().playEffect(kWrong);
        toyBackPosition(tag);
        after(1.0f, [this] { lionAngryAction(); });
        after(1.0f, [this] { resetCanTouch(); });
    }
    dragTag_ = -1;
}

// ---- the box and the shelf

void ToysClothesLayer::toyIntoBoxPosition(int tag) {
    const int k = itemOf(tag);
    // Ticks left after this good. With four on the list n runs 3, 2, 1, 0 and the places are (520,
    // 210), (590, 190), (520, 170) and (590, 150), so the columns alternate and each good lies
    // lower than the one before.
    const int n = static_cast<int>(yesSignAry_.size());
    const bool left = n % 2 == 1;
    const float itemX = left ? kBoxLeftColumn : kBoxRightColumn;
    const float wordX = left ? kBoxWordLeft : kBoxWordRight;
    const float y = 20.0f * static_cast<float>(n) + 150;
    if (engine::Node* item = childByTag(tag)) {
        // Goods boxed later get a higher z, from 7 for n = 3 up to 10 for n = 0, so the lower ones
        // stand in front.
        item->setZOrder(10 - n);
        item->runAction(engine::MoveTo::create(0.5f, {itemX, y}));
    }
    if (engine::Node* shadow = childByTag(kShadowTag + k)) {
        shadow->setZOrder(kBoxedShadowZ);
        // The shadow was faded out at the pick, so it travels unseen and shows as the good
        // arrives.
        shadow->runAction(engine::Sequence::create(
            {engine::MoveTo::create(0.49f, {itemX, y}), engine::FadeTo::create(kCardFade, 255)}));
    }
    const struct {
        int tag;
        float lift;
    } cards[] = {{kWordCardTag, 185}, {kCardBackTag, 190}};
    for (const auto& card : cards) {
        if (engine::Node* node = childByTag(card.tag + k)) {
            node->runAction(engine::Sequence::create({
                engine::MoveTo::create(0.39f, {wordX, 20.0f * static_cast<float>(n) + card.lift}),
                engine::FadeTo::create(kCardFade, 0),
            }));
        }
    }
}

void ToysClothesLayer::toyBackPosition(int tag) {
    const int k = itemOf(tag);
    const engine::Point home = itemPoint(k);
    if (engine::Node* item = childByTag(tag)) {
        item->runAction(engine::MoveTo::create(0.5f, home));
    }
    if (engine::Node* shadow = childByTag(kShadowTag + k)) {
        // The shadow stayed at the shelf place during the drag, so it only has to fade in as the
        // good lands.
        shadow->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.49f), engine::FadeTo::create(kCardFade, 255)}));
    }
    const struct {
        int tag;
        engine::Point offset;
    } cards[] = {{kWordCardTag, kCardOffset}, {kCardBackTag, kCardBackOffset}};
    for (const auto& card : cards) {
        if (engine::Node* node = childByTag(card.tag + k)) {
            // The reverse of boxing: the cards are hidden first and then moved home unseen, ready
            // for the next pick.
            node->runAction(engine::Sequence::create({
                engine::FadeTo::create(kCardFade, 0),
                engine::MoveTo::create(0.49f, home + card.offset),
            }));
        }
    }
    // The z-order is put back only when the move is over, so the good passes above the others on
    // its way.
    after(0.5f, [this] { changeToyZorld(); });
}

void ToysClothesLayer::changeToyZorld() {
    // Boxed goods have left dragToyAry_, so they keep the z-order they were given in the box.
    for (const engine::Ptr<engine::Sprite>& item : dragToyAry_) {
        // The good in the finger stays above the shelf.
        if (item.get() != drag_.item()) {
            item->setZOrder(kItemZ);
        }
    }
}

// ---- the end of the list

void ToysClothesLayer::lionSayEnoughSentense() {
    lionSayEnough(kLionWordPoint);
    after(2.0f, [this] { resetCanTouch(); });
}

void ToysClothesLayer::packageToys() {
    engine::audio().playEffect(kPackage);
    for (const int k : buyNumAry_) {
        removeChildByTag(kShadowTag + k, true);
        if (engine::Node* item = childByTag(kItemTag + k)) {
            // Levels all the goods at one height and keeps each one's column.
            item->setPosition(item->position().x, kPackedItemY);
        }
    }
    if (engine::Sprite* box = piece(kBoxTag)) {
        box->setDisplayFrame(counter_frames::frameOrMissing(kClosingBox));
    }
    if (engine::Node* front = childByTag(kBoxFrontTag)) {
        // The front has been invisible since setInterface; it now covers the goods.
        front->setOpacity(255);
    }
    after(0.5f, [this] { packageToysOver(); });
}

void ToysClothesLayer::packageToysOver() {
    kPackFlash.play(this, kPackFlashPoint);
    lionHappyAction();
    if (engine::Sprite* front = piece(kBoxFrontTag)) {
        // The front takes the wrapped picture, and the goods and the box behind it are removed, so
        // it alone is left of the box. buyNumAry_ keeps its numbers, which selfCheck still adds
        // up.
        front->setDisplayFrame(counter_frames::frameOrMissing(kWrappedBox));
    }
    for (const int k : buyNumAry_) {
        removeChildByTag(kItemTag + k, true);
    }
    removeChildByTag(kBoxTag, true);
    after(1.0f, [this] { showPayButton(); });
}

void ToysClothesLayer::showPayButton() {
    resetCanTouch();
    setAmountToPay(coinCount_);
    // A button that is already there is kept, with the amount set above.
    if (!isHavePayBtn()) {
        addPayButton();
    }
}

void ToysClothesLayer::playWordSound(int k) {
    // An item number outside 1..8 plays nothing instead of reading past the row's words.
    if (k >= 1 && k <= kItems) {
        engine::audio().playEffect(row_->words[static_cast<std::size_t>(k - 1)]);
    }
}

}  // namespace pantrio
