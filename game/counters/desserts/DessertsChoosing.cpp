// Choosing desserts: the covers, the word of a touched dessert, and the box's four places.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/actions/Composite.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/engine/Engine.h"
#include "engine/input/Touch.h"
#include "engine/scene/Sprite.h"
#include "game/counters/base/WordCardNode.h"
#include "game/counters/desserts/BuyDessertsLayer.h"
#include "game/counters/desserts/DessertData.h"
#include "game/counters/desserts/NodeLists.h"

namespace pantrio {
namespace {

using namespace desserts;

constexpr const char* kCoverSound = "s93cover.wav";
constexpr const char* kIntoBox = "pubweightchange.wav";
// Fades in 0.2 s, stays 0.8 s; the word at (178, 52) on the card.
constexpr WordCardNode::Look kDessertCard{"s90001.png", {178, 52}, false, 0, kCardZ, 0.2f, 0.8f};
constexpr float kCoverTurn = 0.5f;
constexpr float kPickedScale = 1.15f;
constexpr float kPickedGrow = 0.2f;
constexpr float kIntoBoxMove = 0.1f;
constexpr float kBoxedScale = 0.7f;
constexpr float kBackHomeScale = 1.1f;
constexpr float kBackSettle = 0.2f;
constexpr float kBoardAfter = 2.0f;

constexpr ItemDrag::CornerSquare kPickSquareHit{{kPickSquare, kPickSquare}};
constexpr ItemDrag::CornerSquare kDropSquareHit{{kDropSquare, kDropSquare}};

const std::string& idOf(const engine::Node& dessert) {
    static const std::string none;
    const std::string* id = dessert.userText();
    return id != nullptr ? *id : none;
}

constexpr float kScreenTop = 768;

// The card's top, the word's picture on it included, in the dessert's coordinates.
float cardTop(const engine::Node& card) {
    const engine::Rect box = card.boundingBox();
    float top = box.maxY();
    for (const engine::Ptr<engine::Node>& child : card.children()) {
        top = std::max(top, box.minY() + child->boundingBox().maxY() * card.scaleY());
    }
    return top;
}

// The card stands high in its dessert; over a top-row dessert, once grown, that is above the
// screen, so the card comes down just enough to be read whole.
void keepBelowTheTop(const engine::Node& dessert, engine::Node& card) {
    // The dessert grows about its anchor, which stays where it is in the world.
    const float anchorY = dessert.anchorPoint().y * dessert.contentSize().height;
    const float anchorInWorld = dessert.convertToWorldSpace({0, 0}).y + anchorY * dessert.scaleY();
    const float worldTop = anchorInWorld + (cardTop(card) - anchorY) * kPickedScale;
    if (worldTop > kScreenTop) {
        const engine::Point at = card.position();
        card.setPosition(at.x, at.y - (worldTop - kScreenTop) / kPickedScale);
    }
}

}  // namespace

bool BuyDessertsLayer::onTouchBegan(engine::Touch* touch) {
    // Every touch is claimed, so that the end of one that began on nothing is seen too. While an
    // item is carried, a second finger does nothing.
    if (drag_.carrying()) {
        return true;
    }
    const engine::Point p = convertToNodeSpace(touch->location());
    if (stage == kChoosing) {
        touchBeganChoosing(touch, p);
    } else {
        touchBeganPacking(touch, p);
    }
    return true;
}

void BuyDessertsLayer::onTouchMoved(engine::Touch* touch) {
    drag_.follow(touch, convertToNodeSpace(touch->location()));
}

void BuyDessertsLayer::onTouchEnded(engine::Touch* touch) {
    if (!drag_.follows(touch)) {
        return;
    }
    drag_.follow(touch, convertToNodeSpace(touch->location()));
    auto* item = static_cast<engine::Sprite*>(drag_.drop());
    if (stage == kChoosing) {
        touchEndedChoosing(static_cast<sSprite*>(item));
    } else {
        touchEndedPacking(item);
    }
}

void BuyDessertsLayer::onTouchCancelled(engine::Touch* touch) {
    // A lost finger lets the item go where it is, by the same rules.
    onTouchEnded(touch);
}

void BuyDessertsLayer::touchBeganChoosing(engine::Touch* touch, engine::Point p) {
    for (std::size_t c = 0; c < kCovers.size(); ++c) {
        if (turnCover(c, p)) {
            return;
        }
    }
    if (engine::Sprite* item = ItemDrag::firstHit(boxItems, p)) {
        // One still on its way into the box stops where it is and is carried from there.
        item->stopAllActions();
        drag_.pick(item, touch, kCarriedZ);
        liftedFrom_ = boxPlaceOf(item);
        if (liftedFrom_ >= 0) {
            boxPlaceTaken[static_cast<std::size_t>(liftedFrom_)] = false;
            boxPlaceItem_[static_cast<std::size_t>(liftedFrom_)] = nullptr;
        }
        return;
    }
    // Of desserts whose squares overlap, the last one is taken, and only it says its word.
    sSprite* picked = ItemDrag::lastHit(availableDesserts, p, kPickSquareHit);
    if (picked == nullptr) {
        return;
    }
    picked->removeChildByTag(kBadgeTag, true);
    drag_.pick(picked, touch, kCarriedZ);
    showWordWhenTouch(picked);
    picked->runAction(engine::ScaleTo::create(kPickedGrow, kPickedScale));
}

void BuyDessertsLayer::touchAreas(std::vector<TouchArea>& out) const {
    // Until the shelf has appeared, and between two packing stages, no touch reaches the counter.
    if (!isTouchEnabled()) {
        return;
    }
    if (stage == kChoosing) {
        choosingAreas(out);
    } else if (const PackingStage* row = packingStage(stage)) {
        packingAreas(*row, out);
    }
}

void BuyDessertsLayer::choosingAreas(std::vector<TouchArea>& out) const {
    // While a dessert is carried no touch takes anything: only where it may be let go counts.
    if (!drag_.carrying()) {
        for (const Cover& c : kCovers) {
            if (const engine::Node* cover = childByTag(c.tag)) {
                out.push_back(
                    {"cover " + std::to_string(c.place), cover->boundingBox(), TouchArea::Kind::Tap});
            }
        }
        for (const engine::Ptr<engine::Sprite>& boxed : boxItems) {
            out.push_back({"boxed " + idOf(*boxed), boxed->boundingBox(), TouchArea::Kind::Tap});
        }
        for (const engine::Ptr<sSprite>& dessert : availableDesserts) {
            if (!inBox(dessert.get())) {
                out.push_back(
                    {"dessert " + idOf(*dessert), kPickSquareHit.square(*dessert), TouchArea::Kind::Tap});
            }
        }
    }
    // A drop square is tested against the place, so what is drawn is where the carried dessert's
    // box corner must be.
    for (std::size_t place = 0; place < kBoxPlaces.size(); ++place) {
        if (!boxPlaceTaken[place]) {
            out.push_back(
                {"box place " + std::to_string(place), boxPlaceCorners(place), TouchArea::Kind::Drop});
        }
    }
}

bool BuyDessertsLayer::turnCover(std::size_t which, engine::Point p) {
    engine::Node* cover = childByTag(kCovers[which].tag);
    if (cover == nullptr || !cover->boundingBox().containsPoint(p)) {
        return false;
    }
    engine::Ptr<sSprite>& covered = which == 0 ? coveredDessert1 : coveredDessert2;
    // A cover on its way (down, open or closed) takes no touch.
    if (cover->runningActionCount() > 0) {
        return true;
    }
    if (cover->rotation() == 0) {
        cover->runAction(engine::RotateTo::create(kCoverTurn, kCoverOpen));
        engine::audio().playEffect(kCoverSound);
        if (covered && !available(covered.get())) {
            availableDesserts.push_back(covered);
        }
    } else if (cover->rotation() == kCoverOpen) {
        cover->runAction(engine::RotateTo::create(kCoverTurn, 0));
        engine::audio().playEffect(kCoverSound);
        if (covered) {
            eraseFrom(availableDesserts, covered.get());
        }
    }
    return true;
}

void BuyDessertsLayer::showWordWhenTouch(sSprite* dessert) {
    const std::string* id = dessert->userText();
    if (const Kind* kind = id != nullptr ? kindOf(*id) : nullptr) {
        if (engine::Sprite* card =
                WordCardNode::show(dessert, kCardInDessert, kind->word, kind->sound, kDessertCard)) {
            keepBelowTheTop(*dessert, *card);
        }
    }
}

int BuyDessertsLayer::boxPlaceOf(const engine::Node* dessert) const {
    const auto found = std::find(boxPlaceItem_.begin(), boxPlaceItem_.end(), dessert);
    return found == boxPlaceItem_.end() ? -1 : static_cast<int>(found - boxPlaceItem_.begin());
}

int BuyDessertsLayer::boxPlaceUnder(const engine::Sprite* item) const {
    for (std::size_t i = 0; i < kBoxPlaces.size(); ++i) {
        if (kDropSquareHit(*item, kBoxPlaces[i] - kBoxPlaceOffset)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void BuyDessertsLayer::touchEndedChoosing(sSprite* item) {
    const int place = boxPlaceUnder(item);
    const bool fromBox = inBox(item);
    if (place >= 0 && !boxPlaceTaken[static_cast<std::size_t>(place)]) {
        intoFreePlace(item, place);
        return;
    }
    if (place >= 0) {
        lionAngryAction();
        item->setPosition(drag_.pickUpPoint());
        item->setZOrder(place >= 2 ? kBouncedOffRightZ : kDessertZ);
        if (fromBox && liftedFrom_ >= 0) {
            const auto former = static_cast<std::size_t>(liftedFrom_);
            item->setPosition(kBoxPlaces[former]);
            boxPlaceTaken[former] = true;
            boxPlaceItem_[former] = item;
        }
        return;
    }
    lionAngryAction();
    item->setZOrder(kDessertZ);
    if (fromBox) {
        item->stopAllActions();
        item->setPosition(item->homePoint);
        item->setScale(kBackHomeScale);
        item->runAction(engine::ScaleTo::create(kBackSettle, 1.0f));
        eraseFrom(boxItems, item);
        availableDesserts.emplace_back(item);
        --boxCount;
        return;
    }
    item->stopAllActions();
    item->setPosition(drag_.pickUpPoint());
    item->runAction(engine::ScaleTo::create(kBackSettle, 1.0f));
}

void BuyDessertsLayer::intoFreePlace(sSprite* item, int place) {
    boxPlaceTaken[static_cast<std::size_t>(place)] = true;
    boxPlaceItem_[static_cast<std::size_t>(place)] = item;
    item->stopAllActions();
    item->runAction(engine::Spawn::create({
        engine::MoveTo::create(kIntoBoxMove, kBoxPlaces[static_cast<std::size_t>(place)]),
        engine::ScaleTo::create(kIntoBoxMove, kBoxedScale),
    }));
    engine::audio().playEffect(kIntoBox);
    item->setZOrder(kDessertZ);
    if (!available(item)) {
        return;
    }
    if (coveredDessert1.get() == item) {
        coveredDessert1.reset();
    }
    if (coveredDessert2.get() == item) {
        coveredDessert2.reset();
    }
    eraseFrom(availableDesserts, item);
    boxItems.emplace_back(item);
    ++boxCount;
    lionHappyAction();
    if (boxCount == kBoxSize) {
        boxIsFull();
    }
}

void BuyDessertsLayer::boxIsFull() {
    int bill = 0;
    for (const engine::Ptr<engine::Sprite>& item : boxItems) {
        const std::string* id = item->userText();
        const Kind* kind = id != nullptr ? kindOf(*id) : nullptr;
        const int price = kind != nullptr ? kind->price : 0;
        packedPrices_.push_back(price);
        bill += price;
    }
    setAmountToPay(amountToPay() + bill);
    stage = kBoxFull;
    setTouchEnabled(false);
    lionSayEnough(kLionWordPoint);
    runAction(engine::Sequence::create({
        engine::DelayTime::create(kBoardAfter),
        engine::CallFunc::create([this] { boardDown(); }),
    }));
}

}  // namespace pantrio
