#pragma once

#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ptr.h"
#include "engine/core/Values.h"
#include "engine/scene/Sprite.h"
#include "game/app/toolkit/SceneKit.h"
#include "game/app/toolkit/SelfCheck.h"
#include "game/app/toolkit/TouchAreas.h"
#include "game/counters/base/GameBaseLayer.h"
#include "game/counters/base/ItemDrag.h"
#include "game/counters/base/OneByOne.h"
#include "game/counters/base/WordCard.h"
#include "game/counters/vegetables_fruit/ShelfData.h"

namespace engine {
class Scene;
class Touch;
}  // namespace engine

namespace pantrio {

class VisitState;

enum Vegetables_Fruit { Vegetables = 1, Fruit = 2 };

// The vegetable and fruit counter: a stall of five cells stocked with some of the variant's six
// kinds, good and bad items among them, and a scale of 10 units. The child picks good items, hears
// their words, weighs them and pays what the scale shows; bad items go onto the discard pile.
//
//   director().replaceScene(Vegetables_Fruit_Layer::scene(Vegetables), roads::throughYellow(0.4f));
class Vegetables_Fruit_Layer : public GameBaseLayer, public SelfCheck, public TouchAreas {
public:
    // 1 vegetables, 2 fruit; any other value opens the vegetables.
    static engine::Scene* scene(int variant) { return SceneKit::scene<Vegetables_Fruit_Layer>(variant); }
    static Vegetables_Fruit_Layer* create(int variant) {
        return SceneKit::create<Vegetables_Fruit_Layer>(variant);
    }

    ~Vegetables_Fruit_Layer() override;

    using GameBaseLayer::init;
    bool init(int variant);
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;

    void selfCheck(std::vector<std::string>& faults) const override;
    // The five cells an item is picked from (and falls back to), and the scale it is dropped on.
    void touchAreas(std::vector<TouchArea>& out) const override;

    // ---- stocking
    void fristVselectVegetable();
    void fristFselectFruit();
    void selectVegetable();
    void selectFruit();
    void addVegetablesprite();
    void addFruitsprite();
    void VegetableAppear();
    void FruitAppear();
    void lionspritenew();

    // ---- the shelf
    void addVpointarray();
    void addFpointarray();
    void changepoinVegetable(int tag, int cell, std::vector<engine::Ptr<engine::Sprite>>& group);
    void changepointFruit(int tag, int cell, std::vector<engine::Ptr<engine::Sprite>>& group);

    // ---- play
    void vegetabletouchend(engine::Point p);
    void fruittouchend(engine::Point p);
    void changeworddisplay();
    void weighAaction();
    void weighBaction();
    void weighCaction();
    void badspriteaction();
    void warningsound();
    void chengzorder(engine::Node* item);
    void opentouchjudage();
    void touch2pointremove();
    void enterbuyscene();

    [[nodiscard]] int weight() const { return weight_; }
    [[nodiscard]] int currentTag() const { return currentTag_; }
    [[nodiscard]] bool touchOpen() const { return touchOpen_; }

private:
    friend class SceneKit;
    using Group = std::vector<engine::Ptr<engine::Sprite>>;

    Vegetables_Fruit_Layer() = default;

    [[nodiscard]] const shelf::Variant& data() const;
    [[nodiscard]] std::vector<Group>& groups() { return variant_ == Fruit ? fruitGroups_ : vegetableGroups_; }
    [[nodiscard]] engine::RefArray* leftOutList() const;

    // Set-up pieces.
    void loadFrames(const std::string& list);
    void addFixedPictures();
    void addVariantPictures();
    [[nodiscard]] Group buildGroup(int kind) const;
    void stockFirstVisit();
    void stockLaterVisit();
    void layOut(bool firstVisit);
    void goesIntoCell(Group& group, int cell);
    void placeGroup(int tag, int cell, Group& group);
    [[nodiscard]] static int kindOfGroup(const Group& group);
    void sellOut(int cell);
    void addNewBadge(int cell);
    void appearStep();

    // Play pieces.
    void touchEnded(engine::Point p);
    void putOnScale(engine::Sprite* item, engine::Point p, int units);
    void flyBack(engine::Sprite* item);
    void sendHome(engine::Sprite* item, engine::Point home);
    void discard(engine::Sprite* item);
    void backToShelf(engine::Sprite* item, int units);
    void afterDrop();
    void showWeight();
    void changeLook(int oldWeight);
    [[nodiscard]] bool passesReturnTest(engine::Point p) const;
    [[nodiscard]] int unitsOf(int tag) const;
    void addPayButtonOfCounter();

    std::vector<std::string> frameLists_;
    Vegetables_Fruit variant_ = Vegetables;
    Group shelfItems_;
    Group scaleItems_;
    std::vector<engine::Point> soldOutPoints_;
    std::vector<engine::Point> homePoints_[6];
    std::vector<engine::Point> discardPoints_;
    std::vector<engine::Point> originPoints_;
    std::vector<engine::Point> flashPoints_;
    std::vector<Group> vegetableGroups_;
    std::vector<Group> fruitGroups_;
    std::vector<int> newKinds_;
    std::vector<int> cellList_;
    WeighingScale scale_{shelf::kScaleStyle};
    WordCard wordCard_;
    engine::Sprite* moodIcon_ = nullptr;
    std::vector<int> stockedKinds_;  // kind of each stocked group, in stocking order
    int kindsShown_ = 3;
    int currentTag_ = -1;
    int weight_ = 0;
    int badCount_ = 0;
    bool fromScale_ = false;
    std::size_t scaleIndex_ = 0;
    VisitState* app_ = nullptr;
    int removedKind1_ = 0;
    int removedKind2_ = 0;
    int removedKind3_ = 0;
    bool touchOpen_ = false;
    bool noPayButton_ = true;
    OneByOne appear_{shelf::kAppear};
    engine::Point pickUpPoint_;
    ItemDrag drag_;
    int flying_ = 0;  // items on their way back, with the layer's touches off meanwhile
    int thrown_ = 0;  // bad items on their way to the pile, with no pick meanwhile
};

}  // namespace pantrio
