// The play of the vegetable and fruit counter: picking, the word card, weighing, the discard pile,
// taking items back and paying.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/actions/Animation.h"
#include "engine/actions/Composite.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/engine/Engine.h"
#include "engine/input/Touch.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/app/toolkit/VisitState.h"
#include "game/counters/base/CounterFrames.h"
#include "game/counters/checkout/CheckoutPageLayer.h"
#include "game/counters/vegetables_fruit/ShelfData.h"
#include "game/counters/vegetables_fruit/Vegetables_Fruit_Layer.h"

namespace pantrio {
namespace {

constexpr const char* kWarning = "s9295warning.mp3";
constexpr const char* kPayButtonOut = "pubPayBtOut.wav";
constexpr const char* kClickBig = "pubclickBig.wav";
constexpr engine::Point kPayButtonPoint{1056, 69};
constexpr engine::Point kLionWordPoint{230, 300};
constexpr float kFlyBack = 0.2f;
constexpr float kWordCardStay = 1.0f;
constexpr float kDiscardWait = 1.0f;
constexpr float kMoodFrameSeconds = 0.125f;
constexpr float kWarningInterval = 1.0f;

using counter_frames::numbered;

// Both ends count: from 1 to 2 gives two frames. The digits are the zero padding of the number in
// the frame name.
engine::Animation* framesOf(const char* prefix, int digits, int from, int to, float delay) {
    std::vector<std::string> names;
    for (int n = from; n <= to; ++n) {
        names.push_back(numbered(prefix, n, digits));
    }
    return counter_frames::animationOf(names, delay);
}

}  // namespace

// ---- touches

bool Vegetables_Fruit_Layer::onTouchBegan(engine::Touch* touch) {
    // The counter claims every touch, so it also sees the end of one that began on nothing.
    if (drag_.carrying() || !touchOpen_) {
        return true;
    }
    const engine::Point p = convertToNodeSpace(touch->location());
    engine::Sprite* item = ItemDrag::lastHit(shelfItems_, p);
    bool onScale = false;
    for (std::size_t i = 0; i < scaleItems_.size(); ++i) {
        if (scaleItems_[i]->boundingBox().containsPoint(p)) {
            item = scaleItems_[i].get();
            scaleIndex_ = i;
            onScale = true;
        }
    }
    if (item == nullptr) {
        return true;
    }
    if (onScale) {
        // An item lifted while it still settles on the pan belongs where the pan's look puts it.
        item->stopAllActions();
        item->setPosition(item->position().x, scale_.height(weight_));
    }
    fromScale_ = onScale;
    drag_.pick(item, touch, shelf::kCarriedZ);
    currentTag_ = item->tag();
    pickUpPoint_ = drag_.pickUpPoint();

    const int cell = shelf::cellAt(p);
    if (cell >= 0) {
        touchOpen_ = false;
        changeworddisplay();
        wordCard_.show(shelf::kCellTable[cell].wordCard, kWordCardStay, [this] {
            // A bad item let go while its card showed is still in the air: it opens the stall itself.
            if (thrown_ == 0) {
                opentouchjudage();
            }
        });
    }
    return true;
}

void Vegetables_Fruit_Layer::onTouchMoved(engine::Touch* touch) {
    drag_.follow(touch, convertToNodeSpace(touch->location()));
}

void Vegetables_Fruit_Layer::onTouchEnded(engine::Touch* touch) {
    // The end of a finger that carries nothing must not drop the item another finger holds.
    if (!drag_.follows(touch)) {
        return;
    }
    const engine::Point p = convertToNodeSpace(touch->location());
    // Brings the item to the release point first, because the scale test reads the item's position
    // and not the finger's.
    drag_.follow(touch, p);
    variant_ == Fruit ? fruittouchend(p) : vegetabletouchend(p);
    // Runs after the drop rules so that it sees the new weight.
    afterDrop();
}

void Vegetables_Fruit_Layer::onTouchCancelled(engine::Touch* touch) {
    // A lost finger lets the item go where it is, by the same rules.
    onTouchEnded(touch);
}

// ---- the drop rules

void Vegetables_Fruit_Layer::vegetabletouchend(engine::Point p) {
    touchEnded(p);
}

void Vegetables_Fruit_Layer::fruittouchend(engine::Point p) {
    touchEnded(p);
}

// Order of the rules: a bad item goes to the pile wherever it is let go, a good one from the shelf
// may be weighed, one from the scale may go back to its cell, and the rest return to where they
// were picked up.
void Vegetables_Fruit_Layer::touchEnded(engine::Point p) {
    auto* item = static_cast<engine::Sprite*>(drag_.drop());
    const int tag = currentTag_;
    currentTag_ = -1;
    if (item == nullptr) {
        return;
    }
    const int units = unitsOf(tag);
    const bool good = shelf::isGoodTag(tag);
    const bool overScale = data().scaleArea.containsPoint(item->position());

    if (!good) {
        discard(item);
    } else if (overScale && weight_ < shelf::kMaxWeight && !fromScale_) {
        // At weight 9 an item of 2 units would make 11, over the limit of 10, so it flies back and
        // the lion is angry. At exactly 10 the outer test already fails and the item returns
        // without the lion's reaction.
        if (weight_ + units > shelf::kMaxWeight) {
            lionAngryAction();
            flyBack(item);
        } else {
            putOnScale(item, p, units);
        }
    } else if (fromScale_ && passesReturnTest(p)) {
        backToShelf(item, units);
    } else {
        flyBack(item);
    }
    fromScale_ = false;
}

bool Vegetables_Fruit_Layer::passesReturnTest(engine::Point p) const {
    if (scaleIndex_ >= originPoints_.size()) {
        return false;
    }
    const engine::Point origin = originPoints_[scaleIndex_];
    // The widened areas hold every item of their cell, so both variants use them for the drop as
    // for the origin.
    for (const shelf::Cell& cell : shelf::kCellTable) {
        if (cell.area.containsPoint(origin) && cell.area.containsPoint(p)) {
            return true;
        }
    }
    return false;
}

void Vegetables_Fruit_Layer::putOnScale(engine::Sprite* item, engine::Point p, int units) {
    const int oldWeight = weight_;
    weight_ += units;
    lionHappyAction();
    originPoints_.push_back(pickUpPoint_);
    item->setAnchorPoint({0.5f, 0});
    // It lands at the height of the look the pan has now and settles with the others if that changes.
    item->runAction(engine::MoveTo::create(kFlyBack, {p.x, scale_.height(oldWeight)}));
    showWeight();
    item->setZOrder(shelf::kScaleItemZ);
    scaleItems_.emplace_back(item);
    changeLook(oldWeight);
    shelfItems_.erase(std::find(shelfItems_.begin(), shelfItems_.end(), item));
}

void Vegetables_Fruit_Layer::flyBack(engine::Sprite* item) {
    sendHome(item, pickUpPoint_);
}

void Vegetables_Fruit_Layer::sendHome(engine::Sprite* item, engine::Point home) {
    // No touch picks anything while an item is in the air.
    ++flying_;
    setTouchEnabled(false);
    ItemDrag::sendHome(item, home, kFlyBack, [this, item] {
        --flying_;
        chengzorder(item);
    });
}

void Vegetables_Fruit_Layer::discard(engine::Sprite* item) {
    ++badCount_;
    badspriteaction();
    lionAngryAction();
    touchOpen_ = false;
    // While this is above zero the word card's end leaves the stall shut, and the landing opens it
    // instead.
    ++thrown_;
    const auto onShelf = std::find(shelfItems_.begin(), shelfItems_.end(), item);
    if (onShelf != shelfItems_.end()) {
        shelfItems_.erase(onShelf);
    }
    // Past the pile's last point the items heap up on it.
    const std::size_t place = std::min(static_cast<std::size_t>(badCount_ - 1), discardPoints_.size() - 1);
    item->runAction(engine::Sequence::create({
        engine::DelayTime::create(kDiscardWait),
        engine::MoveTo::create(kFlyBack, discardPoints_[place]),
        engine::CallFunc::create([this] {
            // Counted down before the stall opens, and only after the wait and the flight are
            // over.
            --thrown_;
            opentouchjudage();
        }),
        engine::CallFunc::create([this, item] { chengzorder(item); }),
    }));
}

// Undoes putOnScale(): the centre anchor, the lists and the weight. The item flies to its kept
// shelf place, since the pick-up point of this drag lies on the scale.
void Vegetables_Fruit_Layer::backToShelf(engine::Sprite* item, int units) {
    item->setAnchorPoint({0.5f, 0.5f});
    shelfItems_.emplace_back(item);
    // Copied before touch2pointremove() erases the entry.
    const engine::Point origin = originPoints_[scaleIndex_];
    scaleItems_.erase(scaleItems_.begin() + static_cast<long>(scaleIndex_));
    // The kept shelf place goes together with its item, so the two lists stay side by side.
    touch2pointremove();
    const int oldWeight = weight_;
    weight_ -= units;
    sendHome(item, origin);
    showWeight();
    // The item has left scaleItems_ by now, so a change of look moves the remaining ones and does
    // not disturb its flight.
    changeLook(oldWeight);
}

// ---- what follows every drop

void Vegetables_Fruit_Layer::afterDrop() {
    if ((weight_ == 1 || weight_ == 2) && noPayButton_) {
        noPayButton_ = false;
        addPayButtonOfCounter();
    } else if (weight_ == 0 && !noPayButton_) {
        noPayButton_ = true;
        removeChildByTag(shelf::kPayButtonTag, true);
    }
    if (weight_ == shelf::kMaxWeight) {
        lionSayEnough(kLionWordPoint);
        // Scheduled again it would start its second over, and a child who keeps dropping items on
        // the full scale would never hear it.
        if (!isScheduled("warningsound")) {
            schedule(
                "warningsound", [this](float) { warningsound(); }, kWarningInterval);
        }
    }
}

void Vegetables_Fruit_Layer::addPayButtonOfCounter() {
    engine::audio().playEffect(kPayButtonOut);
    popUpPayButton(kPayButtonPoint, shelf::kPayButtonTag, [this] { enterbuyscene(); });
}

void Vegetables_Fruit_Layer::showWeight() {
    scale_.showWeight(weight_);
}

void Vegetables_Fruit_Layer::changeLook(int oldWeight) {
    const int to = WeighingScale::lookFor(weight_);
    if (WeighingScale::lookFor(oldWeight) == to) {
        return;
    }
    scale_.playLook(to);
    const float by = scale_.height(weight_) - scale_.height(oldWeight);
    for (const engine::Ptr<engine::Sprite>& item : scaleItems_) {
        item->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.2f), engine::MoveBy::create(0.1f, {0, by})}));
    }
}

void Vegetables_Fruit_Layer::weighAaction() {
    scale_.playLook(0);
}

void Vegetables_Fruit_Layer::weighBaction() {
    scale_.playLook(1);
}

void Vegetables_Fruit_Layer::weighCaction() {
    scale_.playLook(2);
}

// ---- the named steps

void Vegetables_Fruit_Layer::changeworddisplay() {
    // Works from the tag set at the pick; good and bad items of a kind share one word.
    const int kind = shelf::kindOfTag(currentTag_);
    if (kind == 0) {
        return;
    }
    const shelf::Kind& k = data().kinds[kind - 1];
    wordCard_.setWord(k.word, k.sound);
}

void Vegetables_Fruit_Layer::badspriteaction() {
    moodIcon_->stopAllActions();
    moodIcon_->runAction(engine::Repeat::create(
        engine::Animate::create(framesOf("s92Icon_Unhappy", 1, 1, 2, kMoodFrameSeconds)), 5));
}

void Vegetables_Fruit_Layer::warningsound() {
    if (weight_ != shelf::kMaxWeight) {
        unschedule("warningsound");
    }
    engine::audio().playEffect(kWarning);
}

void Vegetables_Fruit_Layer::chengzorder(engine::Node* item) {
    // With another item still in the air touch stays off; the last one to land turns it on.
    if (flying_ == 0) {
        setTouchEnabled(true);
    }
    // Where the item lies decides, not the flag of whatever is handled by now.
    const bool onScale =
        std::any_of(scaleItems_.begin(), scaleItems_.end(),
                    [item](const engine::Ptr<engine::Sprite>& s) { return s.get() == item; });
    item->setZOrder(onScale ? shelf::kScaleItemZ : shelf::kShelfItemZ);
}

void Vegetables_Fruit_Layer::opentouchjudage() {
    touchOpen_ = true;
}

void Vegetables_Fruit_Layer::touch2pointremove() {
    if (scaleIndex_ < originPoints_.size()) {
        originPoints_.erase(originPoints_.begin() + static_cast<long>(scaleIndex_));
    }
}

void Vegetables_Fruit_Layer::enterbuyscene() {
    engine::audio().playEffect(kClickBig);
    if (app_ != nullptr) {
        // Notes on the application that this variant's first visit is over, if there is an
        // application to tell.
        variant_ == Fruit ? app_->setfristFscenejudage(false) : app_->setfristVscenejudage(false);
    }
    unscheduleAllTimers();
    // The weight becomes the checkout's amount. The pay button is there only while something is on
    // the scale, which keeps it within 1..10.
    engine::director().replaceScene(CheckoutPageLayer::scene(weight_, data().checkoutKind));
}

}  // namespace pantrio
