// Which kinds the vegetable and fruit counter stocks on a visit, where they go, and how they appear.
#include <algorithm>
#include <string>

#include "engine/actions/Composite.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Random.h"
#include "engine/core/Values.h"
#include "engine/engine/Engine.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "game/app/toolkit/VisitState.h"
#include "game/counters/base/CounterFrames.h"
#include "game/counters/vegetables_fruit/ShelfData.h"
#include "game/counters/vegetables_fruit/Vegetables_Fruit_Layer.h"

namespace pantrio {
namespace {

// Starts each visit from the groups that init built, drops some at random and spreads the rest
// over the open cells of cellList_, while cells left without a group show a sold-out card. The
// dropped kind numbers go to VisitState, so that a later visit can tell which of its kinds are
// new. Placed items then pass to appear_, whose timed steps end by opening the counter to touches.
// Stocking erases from both groups() and cellList_, so it relies on init having just filled them
// and put up the price cards.
constexpr const char* kSoldOutFrame = "s93soldout.png";
constexpr const char* kNewBadge = "s92icon_new.png";
constexpr float kBadgePulseAfter = 10.0f;
constexpr int kFirstVisitKinds = 3;
constexpr int kShuffleSwaps = 100;
constexpr engine::Point kLionWordPoint{230, 300};

// n must not be zero, because the remainder is taken by it; the callers here draw from lists that
// still hold entries.
std::uint32_t randomBelow(std::size_t n) {
    return engine::random().next() % static_cast<std::uint32_t>(n);
}

// Kind numbers travel as decimal strings, so 4 becomes the text "4"; stockLaterVisit turns them
// back with intValue.
engine::RefArray* kindTexts(const std::vector<int>& kinds) {
    engine::RefArray* list = engine::RefArray::create();
    for (int kind : kinds) {
        list->add(engine::Text::create(std::to_string(kind)));
    }
    return list;
}

}  // namespace

// Bad items carry ten times the kind and fall outside the range, so tags 30, 3, 3 give 3. Call it
// before placeGroup, which turns those tags into 300, 31, 32 and would make the result 0.
int Vegetables_Fruit_Layer::kindOfGroup(const Group& group) {
    // Every group keeps good items, which carry the bare kind number until they are placed.
    for (const engine::Ptr<engine::Sprite>& item : group) {
        if (item->tag() >= 1 && item->tag() <= shelf::kKinds) {
            return item->tag();
        }
    }
    return 0;
}

void Vegetables_Fruit_Layer::fristVselectVegetable() {
    stockFirstVisit();
}

void Vegetables_Fruit_Layer::fristFselectFruit() {
    stockFirstVisit();
}

void Vegetables_Fruit_Layer::selectVegetable() {
    stockLaterVisit();
}

void Vegetables_Fruit_Layer::selectFruit() {
    stockLaterVisit();
}

void Vegetables_Fruit_Layer::addVegetablesprite() {
    layOut(kindsShown_ == kFirstVisitKinds);
}

void Vegetables_Fruit_Layer::addFruitsprite() {
    layOut(kindsShown_ == kFirstVisitKinds);
}

void Vegetables_Fruit_Layer::VegetableAppear() {
    appearStep();
}

void Vegetables_Fruit_Layer::FruitAppear() {
    appearStep();
}

void Vegetables_Fruit_Layer::stockFirstVisit() {
    std::vector<Group>& kinds = groups();
    int* removed[] = {&removedKind1_, &removedKind2_, &removedKind3_};
    std::vector<int> leftOut;
    for (int* kind : removed) {
        // Each draw is made from the shortened list, so no kind is taken twice. Six groups leave
        // three, still in ascending order of kind because a first visit does not shuffle.
        const std::size_t j = randomBelow(kinds.size());
        *kind = kindOfGroup(kinds[j]);
        leftOut.push_back(*kind);
        kinds.erase(kinds.begin() + static_cast<long>(j));
    }
    if (app_ != nullptr) {
        variant_ == Fruit ? app_->setFruits(kindTexts(leftOut)) : app_->setVegetable(kindTexts(leftOut));
    }
    // Set before the call below, which compares this count to choose the first-visit layout.
    kindsShown_ = kFirstVisitKinds;
    variant_ == Fruit ? addFruitsprite() : addVegetablesprite();
}

void Vegetables_Fruit_Layer::stockLaterVisit() {
    std::vector<Group>& kinds = groups();
    // The lowest random bit adds 0 or 1 to four, so the six groups lose two or one.
    kindsShown_ = 4 + static_cast<int>(engine::random().next() & 1U);
    std::vector<int> removed;
    const std::size_t j1 = randomBelow(kinds.size());
    removed.push_back(kindOfGroup(kinds[j1]));
    kinds.erase(kinds.begin() + static_cast<long>(j1));
    if (kindsShown_ == 4) {
        const std::size_t j2 = randomBelow(kinds.size());
        removed.push_back(kindOfGroup(kinds[j2]));
        kinds.erase(kinds.begin() + static_cast<long>(j2));
    }

    // A kind is new when it was left out last time and is not left out again: with 2 and 5 stored
    // and 5 removed now, only 2 is kept here.
    newKinds_.clear();
    if (const engine::RefArray* list = leftOutList()) {
        for (std::size_t i = 0; i < list->count(); ++i) {
            if (const auto* text = list->atAs<engine::Text>(i)) {
                const int kind = text->intValue();
                if (std::find(removed.begin(), removed.end(), kind) == removed.end()) {
                    newKinds_.push_back(kind);
                }
            }
        }
        // The stored list is replaced only after the loop has read the old one. app_ cannot be
        // null here, since leftOutList would then have returned null.
        variant_ == Fruit ? app_->setFruits(kindTexts(removed)) : app_->setVegetable(kindTexts(removed));
    }

    const std::size_t n = kinds.size();
    // Swapping random pairs breaks the ascending order that init built, so a kind is not tied to
    // certain cells. p may equal q, which changes nothing.
    for (int swap = 0; swap < kShuffleSwaps; ++swap) {
        const std::size_t p = randomBelow(n);
        const std::size_t q = randomBelow(n);
        std::swap(kinds[p], kinds[q]);
    }
    variant_ == Fruit ? addFruitsprite() : addVegetablesprite();
}

void Vegetables_Fruit_Layer::layOut(bool firstVisit) {
    if (firstVisit) {
        const std::size_t first = randomBelow(cellList_.size());
        const int c1 = cellList_[first];
        cellList_.erase(cellList_.begin() + static_cast<long>(first));
        // Drawn from the four cells left, so the two always differ: index 1 both times takes cell
        // 1 and then cell 2, leaving 0, 3 and 4.
        const std::size_t second = randomBelow(cellList_.size());
        const int c2 = cellList_[second];
        cellList_.erase(cellList_.begin() + static_cast<long>(second));
        sellOut(c1);
        sellOut(c2);
    } else if (kindsShown_ == 4) {
        // Four groups for five cells leave one to sell out. With five kinds neither branch runs
        // and the full cell list stays open.
        const std::size_t cut = randomBelow(cellList_.size());
        sellOut(cellList_[cut]);
        cellList_.erase(cellList_.begin() + static_cast<long>(cut));
    }

    std::vector<Group>& kinds = groups();
    const std::size_t stocked = std::min(kinds.size(), cellList_.size());
    for (std::size_t i = 0; i < stocked; ++i) {
        // Read before goesIntoCell rewrites the tags, as kindOfGroup only recognises unplaced
        // ones.
        const int kind = kindOfGroup(kinds[i]);
        stockedKinds_.push_back(kind);
        goesIntoCell(kinds[i], cellList_[i]);
        if (!firstVisit && std::find(newKinds_.begin(), newKinds_.end(), kind) != newKinds_.end()) {
            addNewBadge(cellList_[i]);
        }
    }
    // A kind at a time, in stocking order, with the burst over its cell.
    std::size_t first = 0;
    for (std::size_t i = 0; i < stockedKinds_.size(); ++i) {
        // shelfItems_ holds the groups back to back in stocking order, so item counts alone mark
        // the slices: kinds with 4 and 5 items take indexes 0 to 3 and 4 to 8.
        const auto items = static_cast<std::size_t>(data().kinds[stockedKinds_[i] - 1].items);
        std::vector<engine::Node*> goods;
        for (std::size_t j = first; j < first + items && j < shelfItems_.size(); ++j) {
            goods.push_back(shelfItems_[j].get());
        }
        first += items;
        appear_.add(goods, flashPoints_[static_cast<std::size_t>(cellList_[i])]);
    }
    schedule(
        "appear", [this](float) { variant_ == Fruit ? FruitAppear() : VegetableAppear(); },
        shelf::kAppear.spacing);
}

void Vegetables_Fruit_Layer::goesIntoCell(Group& group, int cell) {
    // The last item may be a bad one with tag 40 instead of 4; placeGroup accepts both forms. The
    // group must not be empty.
    const int tag = group.back()->tag();
    variant_ == Fruit ? changepointFruit(tag, cell, group) : changepoinVegetable(tag, cell, group);
}

// Turns the cell's own price card into the sold-out sign, found by the tag addFixedPictures gave
// it. Callers also take the cell out of cellList_, which keeps placeGroup from changing the card
// again.
void Vegetables_Fruit_Layer::sellOut(int cell) {
    if (auto* price = dynamic_cast<engine::Sprite*>(childByTag(shelf::kPriceCardTag + cell))) {
        price->setPosition(soldOutPoints_[static_cast<std::size_t>(cell)]);
        price->setDisplayFrame(counter_frames::frameOrMissing(kSoldOutFrame));
    }
}

void Vegetables_Fruit_Layer::addNewBadge(int cell) {
    engine::Sprite* badge = engine::Sprite::create(kNewBadge);
    badge->setPosition(shelf::kCellTable[cell].newBadge);
    addChild(badge, shelf::kCardZ);
    // Two swells of 0.4 seconds each run once from 10.0 to 10.8 seconds, ahead of the lion's line
    // that init schedules at 12.
    badge->runAction(engine::Sequence::create({
        engine::DelayTime::create(kBadgePulseAfter),
        engine::ScaleTo::create(0.2f, 1.2f),
        engine::ScaleTo::create(0.2f, 1.0f),
        engine::ScaleTo::create(0.2f, 1.2f),
        engine::ScaleTo::create(0.2f, 1.0f),
    }));
}

void Vegetables_Fruit_Layer::appearStep() {
    appear_.step();
    // Touches stay closed until the last kind has appeared; the timer then cancels itself from its
    // own tick.
    if (appear_.finished()) {
        touchOpen_ = true;
        unschedule("appear");
    }
}

void Vegetables_Fruit_Layer::lionspritenew() {
    engine::audio().playEffect(data().newGoodsSound);
    lionSpeakAction(data().newGoodsSentence, kLionWordPoint);
}

}  // namespace pantrio
