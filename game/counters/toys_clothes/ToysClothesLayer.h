#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ptr.h"
#include "engine/scene/Sprite.h"
#include "game/app/toolkit/SelfCheck.h"
#include "game/app/toolkit/TouchAreas.h"
#include "game/counters/base/GameBaseLayer.h"
#include "game/counters/base/ItemDrag.h"
#include "game/counters/toys_clothes/CounterTable.h"

namespace engine {
class Touch;
}

namespace pantrio {

// The toy and the clothes counter, one set of rules for both: eight goods on a shelf (some sold out,
// those sold out last visit back with a badge), a shopping list of goods still on the shelf dropping
// in, each good dragged with its word card into the box, the box wrapped, and the base's pay button
// to the checkout with the list's coins. `BuyToysLayer` and `BuyClothesLayer` each pick their row of
// `toys_clothes::kCounters`:
//
//   bool BuyToysLayer::init() { return ToysClothesLayer::init(toys_clothes::kToys); }
class ToysClothesLayer : public GameBaseLayer, public SelfCheck, public TouchAreas {
public:
    ~ToysClothesLayer() override;

    void onEnter() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;

    void selfCheck(std::vector<std::string>& faults) const override;
    // The goods a touch can take now (their boxes, as the first hit reads them) and the box.
    void touchAreas(std::vector<TouchArea>& out) const override;

    [[nodiscard]] bool canTouch() const { return canTouch_; }
    // A finger may pick a good now: the shelf is open and no good is in a finger (the shelf can
    // open again while one still is).
    [[nodiscard]] bool takesGoods() const { return canTouch_ && !drag_.carrying(); }
    [[nodiscard]] int dragTag() const { return dragTag_; }
    [[nodiscard]] int shelfCount() const { return shelfCount_; }
    [[nodiscard]] int coinCount() const { return coinCount_; }
    // The listed item numbers, in list order.
    [[nodiscard]] const std::vector<int>& buyNumAry() const { return buyNumAry_; }

protected:
    ToysClothesLayer() = default;

    using GameBaseLayer::init;
    bool init(const toys_clothes::CounterRow& row);

private:
    using Sprites = std::vector<engine::Ptr<engine::Sprite>>;

    // ---- the shelf, the stock and the list
    void setInterface();
    void resetTempNumAry();
    void addToysOnShelf();
    void replaceShortAndNewToys();
    void lionSaySentense();
    void showEveryToys();
    void addAppearToyParticle(engine::Node* sprite);
    void listDown();
    void showLeftList();
    void changePaper();
    void resetCanTouch();
    void preloadAudio() {}
    void unloadAudio() {}

    // ---- play
    void playWordSound(int k);
    void toyIntoBoxPosition(int tag);
    void toyBackPosition(int tag);
    void changeToyZorld();
    void lionSayEnoughSentense();
    void packageToys();
    void packageToysOver();
    void showPayButton();

    // The item point of item k: its shelf place, moved as the counter's row says.
    [[nodiscard]] engine::Point itemPoint(int k) const;
    void addShelfItem(int k, engine::Point at);
    void sellOut(int k);
    void addNewBadge(int k);
    void dropItem(engine::Point p);
    // The child with the tag as a sprite, or null.
    [[nodiscard]] engine::Sprite* piece(int tag) const;
    // Runs `step` after `seconds` on the layer's own clock (actions, so they go with the layer).
    void after(float seconds, std::function<void()> step);
    // Where a carried good rides: above the finger, its word card and background beside it.
    void placeCarried(engine::Node* good, engine::Point finger);

    const toys_clothes::CounterRow* row_ = nullptr;
    // "toysPositionAry", one a shelf position, with the pack's place for what the file lacks.
    std::array<engine::Point, toys_clothes::kItems> shelfPlaces_;
    bool canTouch_ = false;
    int dragTag_ = -1;
    int shelfCount_ = 8;
    int shortOneTag_ = -1;
    int shortTwoTag_ = -1;
    int coinCount_ = 0;
    std::vector<int> tempNumAry_;
    std::vector<int> shelfOrderAry_;  // shelf position of item k at k - 1
    std::vector<int> showOrderAry_;   // item tags by shelf position
    Sprites dragToyAry_;              // items not yet boxed, by item number
    std::vector<int> canBuyNumAry_;
    Sprites yesSignAry_;  // ticks of listed items not yet boxed
    std::vector<int> buyNumAry_;
    bool listIsDown_ = false;
    ItemDrag drag_;
};

}  // namespace pantrio
