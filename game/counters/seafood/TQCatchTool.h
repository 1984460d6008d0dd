#pragma once

#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ptr.h"
#include "engine/scene/Node.h"
#include "game/counters/seafood/TQAnimals.h"

namespace engine {
class Sprite;
}

namespace pantrio {

class TQSeaFoodLayer;

// The net's states. The numbers are the interface with the seafood layer: it sets 1, 2, 3 and 4
// and tests 0, 1 and 2; from 4 on the net runs the catch by itself, frame by frame.
enum CatchState {
    EReady = 0,             // at its rest point, ready for a launch or a pick from the small glass
    EAtHome = 1,            // at home beside the light
    EOverSmallGlass = 2,    // over the small glass while the child lifts an animal there
    EReturnFromSmall = 3,   // going back to rest from the small glass
    EMoveToCatch = 4,       // on its way to the aimed point in the water
    EWaitCatch = 5,         // arrived: the catch is judged in this frame
    ELiftNet = 6,           // starting to rise
    EShowCatch = 7,         // rising, then showing the catch for 2 s
    EMoveToSmallGlass = 8,  // starting to carry the catch to the small glass
    EPourOrRefuse = 9,      // carrying; on arrival it pours or refuses
    EReleaseCatch = 10,     // taking a refused catch back
    EPourDone = 11,         // pouring and going back to rest
    EMissCatch = 12,        // nothing caught
};

// The seafood counter's net. The layer moves it in answer to touches and sets its state; from a
// launch on it runs the catch by itself: it waits until it is in the water, takes the first animal
// inside its mouth, rises with bubbles, shows and says the animal's word, carries the animal to the
// small glass and pours it in or takes it back, and tells the layer what happened.
//
//   TQCatchTool* net = TQCatchTool::CreateToolNode(EAtHome);
//   layer->addChild(net, 1);
//   ...
//   net->runAction(MoveTo::create(d / 500, aimed - Point(63, 113)));
//   net->setCatchState(EMoveToCatch);
class TQCatchTool : public engine::Node {
public:
    static constexpr int kCatchCopyTag = 199;
    static constexpr int kCatchCopyZ = 1;
    // The mouth's place in the net; a launch aims it, and it is where a catch copy's burst starts.
    static constexpr engine::Point kMouthPoint{63, 113};
    static constexpr engine::Point kRestPoint{210, 600};
    static constexpr engine::Point kHomePoint{856, 438};
    static constexpr engine::Point kOverSmallGlass{684, 341};

    static TQCatchTool* CreateToolNode(int state);
    bool initWithState(int state);

    void setCatchState(int state) { catchState_ = state; }
    [[nodiscard]] int catchState() const { return catchState_; }

    // The idle reset: the net at home at once, whatever it was doing, and nothing lost: a caught
    // animal shows again in the tank and its copy goes.
    void putAtHome();

    void update(float dt) override;

    [[nodiscard]] bool hasCaught() const { return hasCaught_; }
    [[nodiscard]] TQAnimals* caughtAnimal() const { return caughtAnimal_.get(); }
    [[nodiscard]] engine::Sprite* netMouth() const { return netMouth_; }
    // A wiggling copy of the animal's first swim frame, as the net carries it.
    void addCatchCopy(const TQAnimals& animal);
    [[nodiscard]] bool carriesCopy() const;

private:
    friend struct CatchSteps;
    TQCatchTool() = default;

    // The catch test: the first animal of the list, in list order, whose point lies inside the
    // mouth is caught (a wiggling copy on the net, the animal itself hidden in the tank).
    bool judgeCatchAnimals(const std::vector<engine::Ptr<TQAnimals>>* list);
    // The word card of the caught animal, with its word said.
    void addWordBoard();
    // The pour into the small glass (an action callback of state 9).
    void changeSmallGlassAndWeight();

    [[nodiscard]] TQSeaFoodLayer* layer() const;
    [[nodiscard]] bool idle() const { return runningActionCount() == 0; }
    void removeBubbles();

    int catchState_ = EAtHome;
    engine::Sprite* netMouth_ = nullptr;
    // Owned by the tank's list; held here as well so that a catch never points at a freed animal.
    engine::Ptr<TQAnimals> caughtAnimal_;
    bool hasCaught_ = false;
    float showTime_ = 0;
    engine::Sprite* bubbles_ = nullptr;
};

}  // namespace pantrio
