/*
 * Runs the net through a catch as a state machine. update performs at most one step a frame,
 * looked up in kSteps by catchState_, and the step starts actions on the net and names the next
 * state. A dip is judged, the net lifts, and a miss ends with the angry lion; a catch is shown,
 * carried to the small glass and poured, or refused and let go again. caughtAnimal_ holds the real
 * animal, hidden in the tank, while a copy rides on the net. The layer drives the states without
 * an act, and putAtHome breaks off a catch at whatever step it has reached.
 */
#include "game/counters/seafood/TQCatchTool.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/actions/Composite.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/engine/Engine.h"
#include "engine/scene/Sprite.h"
#include "game/app/toolkit/PersonalApi.h"
#include "game/counters/base/OneShotParticle.h"
#include "game/counters/base/WordCardNode.h"
#include "game/counters/seafood/TQSeaFoodLayer.h"

namespace pantrio {
namespace {

constexpr const char* kBodyFrame = "s94net0003.png";
constexpr const char* kMouthFrame = "s94net0002.png";
constexpr const char* kBubblesFrame = "p94pao0001.png";
constexpr const char* kBubblesAnimation = "p94pao000";
constexpr const char* kPourSound = "s94fishdown.mp3";

constexpr int kBodyZ = 2;
constexpr int kMouthZ = 0;
constexpr int kBubblesZ = 2;
constexpr OneShotParticle kCatchBurst{"s94getfish.plist", 2};
// On the net, turned against its tilt, for the 2 s the catch is shown; the word 10 below the
// card's middle.
constexpr WordCardNode::Look kNetCard{"s90001.png", {0, -10}, true, -25, 2, 0, 2};
constexpr engine::Point kBubblesPoint{245, 41};
constexpr engine::Point kCopyPoint{99, 90};
constexpr engine::Point kLionWordPoint{230, 300};
constexpr float kSpeed = 500;  // points a second of the net's own moves
constexpr float kTilt = 25;
constexpr float kPourTilt = -70;
constexpr float kShowSeconds = 2;
// Seconds for the way to the small glass and again for the way back, whatever the distance; the
// lift goes by kSpeed instead.
constexpr float kCarry = 1.5f;
constexpr int kEnoughWeight = 9;

// The word of each kind: its picture on the card and its sound. A row's unused tags are 0.
struct Word {
    int tags[3];
    const char* picture;
    const char* sound;
};
constexpr Word kWords[] = {
    {{101, 105, 0}, "s94crab.png", "pubcrab.mp3"},
    {{102, 106, 0}, "s94fish.png", "pubfish.mp3"},
    {{103, 107, 0}, "s94lobater.png", "publobster.mp3"},
    {{104, 108, 109}, "s94clam.png", "pubclam.mp3"},
};

const Word* wordOf(int tag) {
    // Without this test a tag of 0 would match the unused third place of the crab row and come
    // back as a crab.
    if (tag <= 0) {
        return nullptr;
    }
    const auto* found = std::find_if(std::begin(kWords), std::end(kWords), [tag](const Word& w) {
        return std::find(std::begin(w.tags), std::end(w.tags), tag) != std::end(w.tags);
    });
    return found == std::end(kWords) ? nullptr : found;
}

float distance(engine::Point a, engine::Point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

// The steps of the catch, one a state. A step that waits for the net to be idle acts only in a
// frame in which the net runs no action of its own; the others act in the frame they are reached.
struct CatchSteps {
    using Act = void (*)(TQCatchTool&, float);
    struct Step {
        CatchState state;
        bool waitsForIdle;
        Act act;  // null: the layer drives this state
    };

    static void arrived(TQCatchTool& net, float) {
        engine::log("EWaitCatch");
        net.catchState_ = EWaitCatch;
    }
    // The tilt takes 0.5 s, but the state moves on at once, so the net turns while it is already
    // rising. A miss is lifted in the same way, without the tilt.
    static void judge(TQCatchTool& net, float) {
        if (net.judgeCatchAnimals(net.layer()->getBigGlassFishArray())) {
            net.runAction(engine::RotateTo::create(0.5f, kTilt));
            net.hasCaught_ = true;
        }
        net.catchState_ = ELiftNet;
    }
    static void lift(TQCatchTool& net, float) {
        // Time is distance over speed, so a net 250 points from the rest point takes 0.5 s.
        net.runAction(engine::MoveTo::create(distance(net.position(), TQCatchTool::kRestPoint) / kSpeed,
                                             TQCatchTool::kRestPoint));
        net.removeBubbles();
        net.bubbles_ = engine::Sprite::createWithFrameName(kBubblesFrame);
        net.bubbles_->setPosition(kBubblesPoint);
        net.addChild(net.bubbles_, kBubblesZ);
        net.layer()->init_Action(kBubblesAnimation, 2, net.bubbles_, true, 0, 0.2f);
        net.catchState_ = EShowCatch;
    }
    // Entered once the lift and tilt are over, then again in each frame until the time is up.
    // showTime_ is still 0 in the first of these frames, which is how the card and the burst come
    // up once. It is set back to 0 on the way out, ready for the next catch.
    static void show(TQCatchTool& net, float dt) {
        net.removeBubbles();
        if (!net.hasCaught_) {
            net.showTime_ = 0;
            net.catchState_ = EMissCatch;
            return;
        }
        if (net.showTime_ < 0.0001f) {
            net.addWordBoard();
            kCatchBurst.play(&net, TQCatchTool::kMouthPoint);
        }
        net.showTime_ += dt;
        if (net.showTime_ > kShowSeconds) {
            net.showTime_ = 0;
            net.catchState_ = EMoveToSmallGlass;
        }
    }
    static void carry(TQCatchTool& net, float) {
        net.runAction(engine::MoveTo::create(kCarry, TQCatchTool::kOverSmallGlass));
        net.catchState_ = EPourOrRefuse;
    }
    static void pourOrRefuse(TQCatchTool& net, float) {
        TQSeaFoodLayer* layer = net.layer();
        const int price = net.caughtAnimal_ ? net.caughtAnimal_->price() : 0;
        if (layer->canMoveFishToSmallGlass(price)) {
            layer->lionHappyAction();
            // The net tips for 0.4 s, pours, waits 0.2 s and goes back in 1.5 s, righting itself
            // during the first 0.3 s of that way. EPourDone waits for the whole sequence, about
            // 2.1 s.
            net.runAction(engine::Sequence::create({
                engine::RotateTo::create(0.4f, kPourTilt),
                engine::CallFunc::create([&net] { net.changeSmallGlassAndWeight(); }),
                engine::DelayTime::create(0.2f),
                engine::Spawn::create({engine::RotateTo::create(0.3f, 0),
                                       engine::MoveTo::create(kCarry, TQCatchTool::kRestPoint)}),
            }));
            net.catchState_ = EPourDone;
            return;
        }
        layer->lionSayEnough(kLionWordPoint);
        // Refused: the net goes back first and tips there, and EReleaseCatch waits for both, so
        // the animal reappears when the tipping is done.
        net.runAction(engine::Sequence::create({engine::MoveTo::create(kCarry, TQCatchTool::kRestPoint),
                                                engine::RotateTo::create(0.4f, kPourTilt)}));
        net.catchState_ = EReleaseCatch;
    }
    static void release(TQCatchTool& net, float) {
        if (net.caughtAnimal_) {
            // Back in the tank wherever it has swum meanwhile.
            net.caughtAnimal_->setVisible(true);
            net.caughtAnimal_.reset();
        }
        net.removeChildByTag(TQCatchTool::kCatchCopyTag, true);
        // EReady is set in this same step, so the net is still turning upright for 0.4 s after it
        // counts as ready.
        net.runAction(engine::RotateTo::create(0.4f, 0));
        net.hasCaught_ = false;
        net.catchState_ = EReady;
    }
    static void pourDone(TQCatchTool& net, float) {
        net.hasCaught_ = false;
        net.catchState_ = EReady;
    }
    static void miss(TQCatchTool& net, float) {
        net.layer()->lionAngryAction();
        net.hasCaught_ = false;
        net.catchState_ = EReady;
    }

    // update uses the state's number as the index and does not look at the state field, so the
    // rows must stand in the order of the CatchState values. A new state needs its row at the
    // matching place.
    static constexpr Step kSteps[] = {
        {EReady, false, nullptr},           {EAtHome, false, nullptr},
        {EOverSmallGlass, false, nullptr},  {EReturnFromSmall, false, nullptr},
        {EMoveToCatch, true, &arrived},     {EWaitCatch, false, &judge},
        {ELiftNet, false, &lift},           {EShowCatch, true, &show},
        {EMoveToSmallGlass, false, &carry}, {EPourOrRefuse, true, &pourOrRefuse},
        {EReleaseCatch, true, &release},    {EPourDone, true, &pourDone},
        {EMissCatch, false, &miss},
    };
};

TQCatchTool* TQCatchTool::CreateToolNode(int state) {
    return engine::autoreleased(new TQCatchTool(),
                                [state](TQCatchTool* tool) { return tool->initWithState(state); });
}

bool TQCatchTool::initWithState(int state) {
    if (!engine::Node::init()) {
        return false;
    }
    catchState_ = state;
    hasCaught_ = false;
    showTime_ = 0;
    // The body sits at the origin by its lower left corner and lends the net its size, so points
    // such as kMouthPoint and kCopyPoint are measured from the body's corner.
    engine::Sprite* body = engine::Sprite::createWithFrameName(kBodyFrame);
    body->setAnchorPoint({0, 0});
    body->setPosition({0, 0});
    addChild(body, kBodyZ);
    netMouth_ = engine::Sprite::createWithFrameName(kMouthFrame);
    netMouth_->setPosition(kMouthPoint);
    addChild(netMouth_, kMouthZ);
    setContentSize(body->contentSize());
    scheduleUpdate();
    return true;
}

TQSeaFoodLayer* TQCatchTool::layer() const {
    return dynamic_cast<TQSeaFoodLayer*>(parent());
}

void TQCatchTool::update(float dt) {
    // The steps use layer() without testing it, so nothing runs until the net hangs on a
    // TQSeaFoodLayer. The range test guards the table, as the state is a plain int that the
    // creator passes in.
    if (catchState_ < 0 || catchState_ >= static_cast<int>(std::size(CatchSteps::kSteps)) ||
        layer() == nullptr) {
        return;
    }
    const CatchSteps::Step& step = CatchSteps::kSteps[catchState_];
    if (step.act == nullptr || (step.waitsForIdle && !idle())) {
        return;
    }
    step.act(*this, dt);
}

// Takes the first animal in list order whose position lies in the net's mouth, so one dip catches
// one animal at most. The position, not the picture's box, is what counts. It goes through world
// space because the animal's parent is not the net. Hidden animals are passed over, as are those
// without a parent.
bool TQCatchTool::judgeCatchAnimals(const std::vector<engine::Ptr<TQAnimals>>* list) {
    if (list == nullptr) {
        return false;
    }
    const engine::Rect mouth = netMouth_->boundingBox();
    for (const engine::Ptr<TQAnimals>& animal : *list) {
        if (animal->parent() == nullptr || !animal->isVisible()) {
            continue;
        }
        const engine::Point world = animal->parent()->convertToWorldSpace(animal->position());
        const engine::Point inTool = convertToNodeSpace(world) - anchorPointInPoints();
        if (!mouth.containsPoint(inTool)) {
            continue;
        }
        addCatchCopy(*animal);
        caughtAnimal_ = animal;
        // It stays listed and swims on unseen until it is poured or shown again.
        animal->setVisible(false);
        return true;
    }
    return false;
}

void TQCatchTool::addCatchCopy(const TQAnimals& animal) {
    // The copy shows the first swim frame, so setAnimalProp must have named the animal's frames
    // before it can be caught. It rocks between 10 and -10 degrees, 0.1 s each way.
    engine::Sprite* copy =
        engine::Sprite::createWithFrameName(PersonalApi::frameName(animal.getAnimationName(), 1));
    copy->setPosition(kCopyPoint);
    copy->setScale(animal.scale());
    copy->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::RotateTo::create(0.1f, 10), engine::RotateTo::create(0.1f, -10)})));
    addChild(copy, kCatchCopyZ, kCatchCopyTag);
}

bool TQCatchTool::carriesCopy() const {
    return childByTag(kCatchCopyTag) != nullptr;
}

void TQCatchTool::addWordBoard() {
    if (!caughtAnimal_) {
        return;
    }
    const Word* word = wordOf(caughtAnimal_->tag());
    if (word == nullptr) {
        return;
    }
    const engine::Size mouth = netMouth_->contentSize();
    WordCardNode::show(this, {mouth.width / 2, mouth.height}, word->picture, word->sound, kNetCard);
}

// Called from the pour sequence in pourOrRefuse, when the net is fully tipped. It tests the layer
// itself, since an action, not update, makes the call.
void TQCatchTool::changeSmallGlassAndWeight() {
    TQSeaFoodLayer* glass = layer();
    if (glass == nullptr || !caughtAnimal_) {
        return;
    }
    // A reference of its own keeps the animal alive to the end, though it leaves the tank and
    // caughtAnimal_ lets go of it below.
    const engine::Ptr<TQAnimals> animal = caughtAnimal_;
    glass->setCurrentPrice(animal->price());
    glass->addFishPao();
    engine::audio().playEffect(kPourSound);
    glass->addAnimalFromTag(animal->tag(), TQSeaFoodLayer::kSmallGlass);
    glass->changeWeightState();
    removeChildByTag(kCatchCopyTag, true);
    glass->removeBigGlassAnimalFromTag(animal->tag());
    caughtAnimal_.reset();
    // Asked after the pour, so the lion speaks as soon as the weight reaches 9 and does not wait
    // for a further catch to be refused.
    if (glass->currentPrice() >= kEnoughWeight) {
        glass->lionSayEnough(kLionWordPoint);
    }
}

void TQCatchTool::removeBubbles() {
    if (bubbles_ != nullptr) {
        bubbles_->removeFromParent(true);
        bubbles_ = nullptr;
    }
}

// Puts the net home at once, without a move. A pour that has not happened yet is cancelled with
// the other actions, so the caught animal is shown in the tank again; after the pour caughtAnimal_
// is already empty and nothing comes back. If the net is at home already, its running actions and
// its rotation are left alone.
void TQCatchTool::putAtHome() {
    if (catchState_ != EAtHome) {
        // Whatever the net was doing ends here, so that no step of it comes back later.
        stopAllActions();
        setRotation(0);
    }
    removeBubbles();
    if (caughtAnimal_) {
        caughtAnimal_->setVisible(true);
        caughtAnimal_.reset();
    }
    removeChildByTag(kCatchCopyTag, true);
    hasCaught_ = false;
    showTime_ = 0;
    setPosition(kHomePoint);
    catchState_ = EAtHome;
}

}  // namespace pantrio
