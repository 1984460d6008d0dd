// The toy and clothes counter's set-up, its lifecycle and the rules it keeps between frames.
#include "game/counters/toys_clothes/ToysClothesLayer.h"

#include <algorithm>

#include "engine/actions/Composite.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Random.h"
#include "engine/engine/Engine.h"
#include "engine/input/TouchDispatcher.h"
#include "game/counters/toys_clothes/CounterTable.h"

namespace pantrio {
namespace {

using namespace toys_clothes;

constexpr const char* kMusic = "s96bgmusic.mp3";
constexpr float kSentenceAfter = 0.5f;
// Both delays are started together in init, so the goods begin to appear 3 seconds after the
// sentence, not 3.5.
constexpr float kGoodsAfter = 3.5f;

}  // namespace

ToysClothesLayer::~ToysClothesLayer() = default;

// The order of the steps matters. The row is stored first because the later steps read it, and the
// atlases are loaded before sprites are made from their frames. The scene comes before the shelf
// because it also reads the shelf places. Goods are sold out only once all eight stand on the
// shelf.
bool ToysClothesLayer::init(const CounterRow& row) {
    if (!GameBaseLayer::init()) {
        return false;
    }
    row_ = &row;
    setCounterKind(row.kind);
    dragTag_ = -1;
    shortOneTag_ = -1;
    shortTwoTag_ = -1;
    // Gives 6, 7 or 8 goods for sale. The shortfall from 8 is how many replaceShortAndNewToys
    // sells out: two, one or none.
    shelfCount_ = 6 + static_cast<int>(engine::random().next() % 3);
    coinCount_ = 0;
    // Touches stay closed until listDown has run and its delay calls resetCanTouch.
    canTouch_ = false;

    for (const char* atlas : row.atlases) {
        if (atlas != nullptr) {
            atlases().addFrames(atlas);
        }
    }
    preloadAudio();
    setInterface();
    resetTempNumAry();
    addToysOnShelf();
    replaceShortAndNewToys();

    after(kSentenceAfter, [this] { lionSaySentense(); });
    after(kGoodsAfter, [this] { showEveryToys(); });
    beginPageView(row.pageName);
    setTouchMode(engine::TouchDispatcher::kFirstPriority, false);
    setTouchEnabled(true);
    return true;
}

void ToysClothesLayer::onEnter() {
    GameBaseLayer::onEnter();
    engine::audio().playBackgroundMusic(kMusic, true);
}

// Each call runs its own sequence, so steps started together overlap and are ordered by their
// delays alone.
void ToysClothesLayer::after(float seconds, std::function<void()> step) {
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(seconds), engine::CallFunc::create(std::move(step))}));
}

// Also null when the child exists but is not a sprite.
engine::Sprite* ToysClothesLayer::piece(int tag) const {
    return dynamic_cast<engine::Sprite*>(childByTag(tag));
}

void ToysClothesLayer::touchAreas(std::vector<TouchArea>& out) const {
    // While the shelf appears, a good settles or the box is packed no touch takes anything; while a
    // good is carried only where it may be let go counts.
    if (takesGoods()) {
        for (const engine::Ptr<engine::Sprite>& good : dragToyAry_) {
            out.push_back({"good " + std::to_string(good->tag() - kItemTag), good->boundingBox(),
                           TouchArea::Kind::Tap});
        }
    }
    // canTouch_ is false from the pick onwards, so the carrying test keeps the box listed during a
    // drag.
    if (canTouch_ || drag_.carrying()) {
        out.push_back({"box", kBoxArea, TouchArea::Kind::Drop});
    }
}

void ToysClothesLayer::selfCheck(std::vector<std::string>& faults) const {
    auto has = [](const Sprites& list, const engine::Node* node) {
        return std::any_of(list.begin(), list.end(),
                           [node](const engine::Ptr<engine::Sprite>& s) { return s.get() == node; });
    };
    int prices = 0;
    // A good's price is added before its tick is looked up, so the sum stays complete even when a
    // missing tick cuts the other checks short.
    for (const int k : buyNumAry_) {
        prices += priceOf(k);
        const std::string good = "listed good " + std::to_string(k);
        const engine::Node* tick = childByTag(kTickTag + k);
        if (tick == nullptr) {
            faults.push_back(good + " has no tick on the list");
            continue;
        }
        const engine::Node* item = childByTag(kItemTag + k);
        // A listed good is in exactly one of two states: waiting, with its tick in yesSignAry_ and
        // itself in dragToyAry_, or boxed and in neither. Equal flags below therefore mean the two
        // lists have drifted apart.
        const bool ticked = !has(yesSignAry_, tick);
        const bool draggable = item != nullptr && has(dragToyAry_, item);
        if (draggable == ticked) {
            faults.push_back(
                good + (ticked ? " is ticked but still on the shelf" : " is neither on the shelf nor boxed"));
        }
        // A boxed good's tick is shown or on its way in.
        if (ticked && tick->opacity() == 0 && tick->runningActionCount() == 0) {
            faults.push_back(good + " is boxed but its tick is not shown");
        }
        if (k == shortOneTag_ || k == shortTwoTag_) {
            faults.push_back(good + " is sold out");
        }
        if (std::count(buyNumAry_.begin(), buyNumAry_.end(), k) != 1) {
            faults.push_back(good + " is listed more than once");
        }
    }
    // Before the list drops buyNumAry_ is still empty, so its length is checked only from then on.
    if (listIsDown_ && static_cast<int>(buyNumAry_.size()) != row_->listRows) {
        faults.push_back("the list has " + std::to_string(buyNumAry_.size()) + " goods, not " +
                         std::to_string(row_->listRows));
    }
    // Listed toys 1, 2, 3 and 6 cost 3 + 2 + 2 + 1, so coinCount_ must be 8.
    if (prices != coinCount_) {
        faults.push_back("the list's coins are " + std::to_string(coinCount_) + " but its goods cost " +
                         std::to_string(prices));
    }
    // showPayButton sets the amount just before it adds the button, so the two are compared only
    // once the button exists.
    if (childByTag(kPayButtonTag) != nullptr && amountToPay() != coinCount_) {
        faults.push_back("the pay button asks " + std::to_string(amountToPay()) + " coins for a list of " +
                         std::to_string(coinCount_));
    }
    // onTouchBegan sets both and onTouchEnded clears both, through drop and dropItem, so between
    // touches they must agree.
    if ((dragTag_ != -1) != drag_.carrying()) {
        faults.push_back("the dragged tag is " + std::to_string(dragTag_) + " while " +
                         (drag_.carrying() ? "a good is carried" : "nothing is carried"));
    }
    if (drag_.carrying() && engine::touches().activeTouchCount() == 0) {
        faults.push_back("a good is still carried with no finger down");
    }
}

}  // namespace pantrio
