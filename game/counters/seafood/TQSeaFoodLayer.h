#pragma once

#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ptr.h"
#include "game/app/toolkit/SceneKit.h"
#include "game/app/toolkit/SelfCheck.h"
#include "game/app/toolkit/TouchAreas.h"
#include "game/counters/base/GameBaseLayer.h"
#include "game/counters/base/ItemDrag.h"
#include "game/counters/base/WeighingScale.h"
#include "game/counters/seafood/TQAnimals.h"

namespace engine {
class Action;
class Scene;
class Sprite;
class Touch;
}  // namespace engine

namespace pantrio {

class TQCatchTool;

// The seafood counter: sea animals swim in a big tank, a net catches them and pours them into a
// small glass on a scale that shows 0 to 10. The child taps the net, then the water; a caught animal
// is shown, named and carried to the glass, or taken back when the glass would go above 10. Pressing
// an animal in the glass and pulling it up takes it out again. The weight is the amount to pay.
//
//   director().replaceScene(TQSeaFoodLayer::scene(), roads::throughYellow(roads::kFadeNormal));
class TQSeaFoodLayer : public GameBaseLayer, public SelfCheck, public TouchAreas {
public:
    using Animals = std::vector<engine::Ptr<TQAnimals>>;

    static constexpr int kTank = 1000;
    static constexpr int kSmallGlass = 1001;
    static constexpr int kMaxPrice = 10;
    static constexpr float kIdleReset = 15;

    static engine::Scene* scene() { return SceneKit::scene<TQSeaFoodLayer>(); }
    static TQSeaFoodLayer* create() { return SceneKit::create<TQSeaFoodLayer>(); }
    ~TQSeaFoodLayer() override;

    bool init() override;
    void onEnter() override;
    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;

    void selfCheck(std::vector<std::string>& faults) const override;
    // The net at home, the launch rows and the glass's animals while the net is ready, and the
    // let-go line's upper side while an animal is held: each only while its rule takes a touch.
    void touchAreas(std::vector<TouchArea>& out) const override;

    // ---- what the net calls
    [[nodiscard]] Animals* getBigGlassFishArray() { return &bigGlassFishArray_; }
    [[nodiscard]] Animals* getSmallGlassFishArray() { return &smallGlassFishArray_; }
    [[nodiscard]] const Animals* getBigGlassFishArray() const { return &bigGlassFishArray_; }
    [[nodiscard]] const Animals* getSmallGlassFishArray() const { return &smallGlassFishArray_; }
    [[nodiscard]] bool canMoveFishToSmallGlass(int weight) const;
    // Adds the delta to the weight, kept within 0..10.
    void setCurrentPrice(int delta);
    [[nodiscard]] int currentPrice() const { return currentPrice_; }
    // Shows the weight on the scale: its look, the glass's height, the number.
    void changeWeightState();
    // The splash in the small glass, at the height of the weight.
    void addFishPao();
    // A new animal of the kind from the animal list, into the tank (kTank) or the glass (kSmallGlass).
    void addAnimalFromTag(int kind, int target);
    // Takes the tank's animal of the kind off the screen and out of the list.
    void removeBigGlassAnimalFromTag(int kind);

    [[nodiscard]] TQCatchTool* catchTool() const { return catchTool_; }
    [[nodiscard]] engine::Sprite* bigPot() const { return bigPot_; }
    [[nodiscard]] engine::Sprite* smallPot() const { return smallPot_; }
    [[nodiscard]] TQAnimals* selectedFish() const { return selectedFish_; }
    [[nodiscard]] bool touchLocked() const { return touchLocked_; }
    [[nodiscard]] float idleTime() const { return idleTime_; }

private:
    friend class SceneKit;
    TQSeaFoodLayer();

    // ---- the named steps
    void moveFishFromSmallToBig();
    void changeToolState();
    void lionSpeak();
    void CatchToolScale();
    void removePao(engine::Node* splash);

    // One animal of the list file, as read at set-up.
    struct AnimalEntry {
        int tag = 0;
        float x = 0;
        float y = 0;
        float smallY = 0;
        int count = 0;
        std::string image;
        std::string animation;
        float scale = 1;
        bool flip = false;
    };
    void readAnimalList();
    [[nodiscard]] const AnimalEntry* entryOf(int kind) const;
    TQAnimals* makeAnimal(const AnimalEntry& entry, engine::Sprite* container, engine::Point at);
    void addPictures();
    void fillTank();

    bool launchNet(engine::Point p);
    bool tapNet(engine::Point p);
    bool pickFromSmallGlass(engine::Point p, const engine::Touch* touch);
    void letGo(engine::Point inGlass);
    void idleReset();

    std::vector<AnimalEntry> animalList_;
    engine::Sprite* bigPot_ = nullptr;
    // The scale picture and the number on it.
    WeighingScale scale_;
    engine::Sprite* smallPot_ = nullptr;
    int currentPrice_ = 0;
    bool touchLocked_ = true;
    Animals bigGlassFishArray_;
    Animals smallGlassFishArray_;
    TQAnimals* selectedFish_ = nullptr;
    TQCatchTool* catchTool_ = nullptr;
    float idleTime_ = 0;
    engine::Sprite* toolLight_ = nullptr;
    // The finger that holds the selected animal in the small glass: it alone moves and lets go.
    ItemDrag drag_;
};

}  // namespace pantrio
