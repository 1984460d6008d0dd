#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ptr.h"
#include "game/app/toolkit/SceneKit.h"
#include "game/app/toolkit/SelfCheck.h"
#include "game/app/toolkit/TouchAreas.h"
#include "game/app/toolkit/sSprite.h"
#include "game/counters/base/GameBaseLayer.h"
#include "game/counters/base/ItemDrag.h"

namespace engine {
class Node;
class Scene;
class Sprite;
class Touch;
}  // namespace engine

namespace pantrio {

namespace desserts {
struct PackingStage;
}

// The dessert counter: eight kinds of dessert on a three-row shelf (the top two under covers), some
// sold out and some new from visit to visit; the child drags four into a box, then packs the box
// with a look, a ribbon and stickers, and pays the four prices at the checkout.
//
//   director().replaceScene(BuyDessertsLayer::scene(), roads::throughYellow(roads::kFadeNormal));
class BuyDessertsLayer : public GameBaseLayer, public SelfCheck, public TouchAreas {
public:
    static engine::Scene* scene() { return SceneKit::scene<BuyDessertsLayer>(); }
    static BuyDessertsLayer* create() { return SceneKit::create<BuyDessertsLayer>(); }

    ~BuyDessertsLayer() override;

    bool init() override;
    void onEnter() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;

    void selfCheck(std::vector<std::string>& faults) const override;
    // While choosing: the covers, the boxed and the shelf's takeable desserts, the free box places.
    // While packing: the offers, the next button and the stuck stickers, and where a carried box
    // look or ribbon covers the box (or the area a sticker stays in). Taps only while nothing is
    // carried, as the rules take none then.
    void touchAreas(std::vector<TouchArea>& out) const override;

    // Shuffles in place: element i changes places with element i + (random mod (n - i)), the random
    // numbers from the 48-bit generator seeded with the clock's seconds right before.
    static void randomlySort(std::vector<std::string>& list);

private:
    friend class SceneKit;
    using Desserts = std::vector<engine::Ptr<sSprite>>;

    BuyDessertsLayer() = default;

    // ---- the shelf (set-up and appearance)
    void stockFirstVisit(std::vector<std::string>& stock);
    void stockLaterVisit(std::vector<std::string>& stock, const std::vector<std::string>& saved);
    void placeAllFood(const std::vector<std::string>& list, bool firstVisit);
    [[nodiscard]] static sSprite* makeDessert(const std::string& id);
    void sellOut(sSprite* dessert);
    void addNewBadge(sSprite* dessert);
    void addCovers();
    void showWordOneByOne2();
    void mySetTouchEnable();

    // ---- choosing desserts
    void touchBeganChoosing(engine::Touch* touch, engine::Point p);
    [[nodiscard]] bool turnCover(std::size_t which, engine::Point p);
    void showWordWhenTouch(sSprite* dessert);
    void touchEndedChoosing(sSprite* item);
    [[nodiscard]] int boxPlaceUnder(const engine::Sprite* item) const;
    void intoFreePlace(sSprite* item, int place);
    void boxIsFull();
    // The box place the dessert stands on (or is on its way to), or -1.
    [[nodiscard]] int boxPlaceOf(const engine::Node* dessert) const;
    [[nodiscard]] bool inBox(const sSprite* dessert) const;
    [[nodiscard]] bool available(const sSprite* dessert) const;
    void choosingAreas(std::vector<TouchArea>& out) const;

    // ---- packing
    void boardDown();
    void addPackage1Choices();
    void offer(const desserts::PackingStage& row, float after);
    void touchBeganPacking(engine::Touch* touch, engine::Point p);
    void nextStage(const desserts::PackingStage& row);
    void boardLeaves();
    void touchEndedPacking(engine::Sprite* item);
    void packingAreas(const desserts::PackingStage& row, std::vector<TouchArea>& out) const;
    void addNextButton();
    void remove(engine::Node* sprite);

    int stage = 0;
    std::vector<std::string> dessertIds;
    Desserts availableDesserts;
    Desserts placedDesserts;
    std::vector<engine::Ptr<engine::Sprite>> priceTags;
    std::vector<engine::Ptr<engine::Sprite>> newBadges;
    int boxCount = 0;
    std::array<bool, 4> boxPlaceTaken{};
    // Which dessert each taken place holds, and the place a dessert lifted out of the box left.
    std::array<const engine::Node*, 4> boxPlaceItem_{};
    int liftedFrom_ = -1;
    // The desserts in the box while choosing; from the box full on, the stuck stickers.
    std::vector<engine::Ptr<engine::Sprite>> boxItems;
    engine::Ptr<sSprite> coveredDessert1;
    engine::Ptr<sSprite> coveredDessert2;
    // The four desserts' prices as they went into the box, kept for the bill's rule once the box
    // list holds stickers.
    std::vector<int> packedPrices_;
    ItemDrag drag_;
};

}  // namespace pantrio
