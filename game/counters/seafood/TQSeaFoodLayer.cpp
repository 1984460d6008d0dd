// The seafood counter's set-up, touches, per-frame rules and the steps the net calls back.
#include "game/counters/seafood/TQSeaFoodLayer.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "engine/actions/Composite.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/engine/Engine.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/resources/Plist.h"
#include "engine/resources/PlistCache.h"
#include "engine/scene/Sprite.h"
#include "game/counters/seafood/TQCatchTool.h"

namespace pantrio {
namespace {

// Turns touches into moves of the net, and keeps two animal lists, the tank's and the glass's, in
// step with the scene nodes and the weight. The net's catch state decides what a touch does: at
// home the net can be tapped, when ready it can be launched or sent to the glass, and over the
// glass a held animal can be let go. The moves started here end in callbacks that set the next
// state, and from a launch on the net runs the catch and calls back into the layer. Filling the
// tank needs the pictures and the animal list to be there first.
constexpr const char* kPageName = "TQSeaFoodLayer";
constexpr const char* kAnimalList = "s94animalsList.plist";
constexpr const char* kMusic = "s94bgmuisc.mp3";
constexpr const char* kOpeningSound = "s94lion.mp3";
constexpr const char* kOpeningSentence = "s94Sent.png";
constexpr const char* kNetDown = "s94netdown.wav";
constexpr const char* kNetMove = "s94netmove.wav";
constexpr const char* kLight = "s94light.png";
constexpr const char* kGlassFront = "s94pot0002.png";
constexpr const char* kSplashFrame = "s94hua0001.png";
constexpr const char* kSplashAnimation = "s94hua000";

constexpr int kCounterKind = 3;
constexpr engine::Point kScalePoint{756, 92};
constexpr engine::Point kNumberPoint{744, 74};
constexpr int kScaleZ = 3;
constexpr int kNumberZ = 999;
constexpr int kAnimalInTankZ = 1;
constexpr int kAnimalInGlassZ = 4;
// Must stay below kGlassFrontZ: both are child orders inside the small glass, and 4 under 5 is
// what makes an animal appear behind the front pane.
constexpr int kGlassFrontZ = 5;
constexpr int kNetZ = 1;
constexpr int kLightZ = 0;
constexpr int kSplashZ = 4;
// Added to an animal's kind to make its tag in the small glass, so kind 7 has tag 7 in the tank
// and 107 in the glass. Code that goes back from a glass animal to its kind has to subtract it
// again.
constexpr int kGlassTagOffset = 100;
constexpr float kSwimFrame = 0.3f;
constexpr float kNetScale = 0.7f;
constexpr float kNetPulse = 0.75f;
constexpr float kNetSpeed = 500;  // points a second of a launch
constexpr float kNetToRest = 0.4f;
constexpr float kOpeningWait = 4;
constexpr engine::Point kLionWordPoint{230, 300};
constexpr engine::Point kLightPoint{918, 520};
constexpr float kSmallGlassX = 758;
// The list's x is a place in the tank; a fresh animal takes its share of the glass's width.
constexpr float kListGlassWidth = 392;
// With kListGlassWidth this scales a list x for a fresh animal: 372 in the list becomes 372 * 392
// / 744 = 196.
constexpr float kListTankWidth = 744;
// Where the animal is held in the small glass: between these heights it follows the finger, above
// the middle one it leaves the glass when let go.
constexpr float kLiftLow = 50;
constexpr float kLiftHigh = 150;
constexpr float kLiftOut = 100;

// The fixed pictures, in the order they are added.
struct Picture {
    const char* name;
    bool fromFrame;
    engine::Point position;
    int z;
    float scaleX;
    // The layer's member that receives the sprite, or null for a picture that nothing needs to
    // reach after set-up.
    engine::Sprite* TQSeaFoodLayer::*kept;
};

// The three launch rows: where a touch in the water aims the net's mouth.
struct LaunchRow {
    // Given as origin and size, so the first row covers x from 150 to 1064 and y from 494 to 649.
    engine::Rect area;  // minX < x < maxX (minX <= x when `fromMinX`), minY < y < maxY
    bool fromMinX;
    bool clampX;         // aim at maxX instead of x
    bool clampY;         // aim at maxY instead of y
    bool toDestination;  // the move's time from the distance to the destination, not to the aim
};
// The two lower rows cover the strip from y 390 to 494 and aim at its upper edge. They meet at x
// 197, which the second row excludes and the third includes, so one row answers there. A touch at
// (170, 450) aims at (197, 494), and one at (500, 450) aims at (500, 494).
constexpr LaunchRow kLaunchRows[] = {
    {{150, 494, 914, 155}, false, false, false, true},
    {{150, 390, 47, 104}, false, true, true, false},
    {{197, 390, 867, 104}, true, false, true, false},
};

// The splash's height over the glass, by the scale's look (A, B, C), as the glass sinks with it.
constexpr float kSplashY[] = {314, 296, 269};
constexpr float kSplashX = 625;

// Two frames a look at 0.6 s each; the glass stands lower as the scale takes more.
constexpr WeighingScale::ScaleStyle kSeafoodScale{
    {{{"s92WeighA_", 2, 267}, {"s92WeighB_", 2, 254}, {"s92WeighC_", 2, 230}}},
    4,
    0.6f,
    {1.1f, 0.3f, 0.6f},
    WeighingScale::kWeightLimit,
};

}  // namespace

TQSeaFoodLayer::TQSeaFoodLayer() : scale_(kSeafoodScale) {}

TQSeaFoodLayer::~TQSeaFoodLayer() = default;

// The net is added before updates are scheduled because update() and the touch handlers use
// catchTool_ without a null test. Touches are enabled here but refused while touchLocked_ is set,
// which lasts until the opening sequence reaches CatchToolScale() after its 4 s wait.
bool TQSeaFoodLayer::init() {
    if (!GameBaseLayer::init()) {
        return false;
    }
    beginPageView(kPageName);
    atlases().add("s94SeaFoodImg", this);
    atlases().add("s94Word", this);
    currentPrice_ = 0;
    idleTime_ = 0;
    touchLocked_ = true;
    bigGlassFishArray_.clear();
    smallGlassFishArray_.clear();
    setCounterKind(kCounterKind);

    addPictures();
    readAnimalList();
    fillTank();

    catchTool_ = TQCatchTool::CreateToolNode(EAtHome);
    catchTool_->setPosition(TQCatchTool::kHomePoint);
    catchTool_->setScale(kNetScale);
    addChild(catchTool_, kNetZ);

    runAction(engine::Sequence::create({engine::CallFunc::create([this] { lionSpeak(); }),
                                        engine::DelayTime::create(kOpeningWait),
                                        engine::CallFunc::create([this] { CatchToolScale(); })}));
    scheduleUpdate();
    setTouchMode(engine::TouchDispatcher::kFirstPriority, false);
    setTouchEnabled(true);
    return true;
}

void TQSeaFoodLayer::addPictures() {
    static constexpr Picture kPictures[] = {
        {"s94bg.jpg", false, {640, 384}, 0, 1.25f, nullptr},
        {"s94bigpot.png", true, {598, 507}, 0, 1.25f, &TQSeaFoodLayer::bigPot_},
        {"s94putty.png", false, {594, 507}, 2, 1.25f, nullptr},
        {"s94pot0001.png", true, {758, 267}, 3, 1, &TQSeaFoodLayer::smallPot_},
    };
    for (const Picture& p : kPictures) {
        engine::Sprite* sprite =
            p.fromFrame ? engine::Sprite::createWithFrameName(p.name) : engine::Sprite::create(p.name);
        sprite->setPosition(p.position);
        sprite->setScaleX(p.scaleX);
        addChild(sprite, p.z);
        if (p.kept != nullptr) {
            // Stores the sprite through the pointer to member. The raw pointer relies on the
            // sprite staying a child of this layer.
            this->*p.kept = sprite;
        }
    }
    scale_.attach(this, kScalePoint, kScaleZ, kNumberPoint, kNumberZ);
    // The glass stands on the scale: drawn after it at the same z.
    reorderChild(smallPot_, kScaleZ);
    engine::Sprite* front = engine::Sprite::createWithFrameName(kGlassFront);
    const engine::Size glass = smallPot_->contentSize();
    front->setPosition({glass.width / 2, glass.height / 2});
    // A child of the glass rather than of the layer, so it moves along when changeWeightState()
    // shifts the glass.
    smallPot_->addChild(front, kGlassFrontZ);
}

void TQSeaFoodLayer::readAnimalList() {
    engine::Engine& e = *engine::Engine::current();
    const engine::PlistValue& list = e.plists().read(kAnimalList);
    animalList_.clear();
    for (const engine::PlistValue& item : list.items()) {
        AnimalEntry entry;
        entry.tag = item["tag"].asInt();
        entry.x = item["x"].asFloat();
        entry.y = item["y"].asFloat();
        // The lookups use these strings exactly as written, including the space at the end of this
        // one and the spelling of the next, so a key can change only together with the list file.
        entry.smallY = item["small_y "].asFloat();
        entry.count = item["cout"].asInt();
        entry.image = item["image-n"].text();
        entry.animation = item["animation"].text();
        entry.scale = item["scale"].asFloat();
        entry.flip = item["flip"].asBool();
        animalList_.push_back(std::move(entry));
    }
}

// Returns a pointer into animalList_, which stays valid until the list is read again. With two
// entries of the same tag the first one wins.
const TQSeaFoodLayer::AnimalEntry* TQSeaFoodLayer::entryOf(int kind) const {
    const auto found = std::find_if(animalList_.begin(), animalList_.end(),
                                    [kind](const AnimalEntry& e) { return e.tag == kind; });
    return found == animalList_.end() ? nullptr : &*found;
}

// Builds a swimming animal but does not tag it, list it or give it a parent; the caller has to do
// all three, as the two lists and the scene must agree. The width of the container goes to the
// animal, so it must be the pot it will be added to. Returns null when the sprite cannot be made,
// and the callers then skip the animal.
TQAnimals* TQSeaFoodLayer::makeAnimal(const AnimalEntry& entry, engine::Sprite* container, engine::Point at) {
    TQAnimals* animal =
        TQAnimals::CreateSpriteWithFrameName(entry.image, container->contentSize().width, entry.tag, at);
    if (animal == nullptr) {
        return nullptr;
    }
    animal->setScale(entry.scale);
    animal->setFlipX(entry.flip);
    animal->setAnimalProp(entry.count, entry.animation);
    animal->moveStartAction();
    init_Action(entry.animation, entry.count, animal, true, 0, kSwimFrame);
    return animal;
}

void TQSeaFoodLayer::fillTank() {
    for (const AnimalEntry& entry : animalList_) {
        // The tank's first animals stand where the list says, in whole points.
        const engine::Point at{std::trunc(entry.x), std::trunc(entry.y)};
        TQAnimals* animal = makeAnimal(entry, bigPot_, at);
        if (animal == nullptr) {
            continue;
        }
        animal->setTag(entry.tag);
        bigPot_->addChild(animal, kAnimalInTankZ);
        bigGlassFishArray_.emplace_back(animal);
    }
}

// Leaves the weight alone. Putting an animal into the glass therefore also needs setCurrentPrice()
// and changeWeightState(), or selfCheck() finds a scale that differs from the glass's contents. A
// kind that is not in the list is logged and nothing is added.
void TQSeaFoodLayer::addAnimalFromTag(int kind, int target) {
    const AnimalEntry* entry = entryOf(kind);
    if (entry == nullptr) {
        engine::log(std::string("TQSeaFoodLayer: no animal ") + std::to_string(kind) + " in " + kAnimalList);
        return;
    }
    const bool toGlass = target == kSmallGlass;
    engine::Sprite* container = toGlass ? smallPot_ : bigPot_;
    // The x is scaled for both targets, while the height comes from the entry's own value for the
    // chosen pot.
    const engine::Point at{entry->x * kListGlassWidth / kListTankWidth, toGlass ? entry->smallY : entry->y};
    TQAnimals* animal = makeAnimal(*entry, container, at);
    if (animal == nullptr) {
        return;
    }
    if (toGlass) {
        animal->setTag(kind + kGlassTagOffset);
        smallGlassFishArray_.emplace_back(animal);
        smallPot_->addChild(animal, kAnimalInGlassZ);
    } else {
        animal->setTag(kind);
        bigGlassFishArray_.emplace_back(animal);
        bigPot_->addChild(animal, kAnimalInTankZ);
    }
}

// Takes out the first animal with this tag and leaves others of the same kind. A kind that is not
// in the tank is ignored.
void TQSeaFoodLayer::removeBigGlassAnimalFromTag(int kind) {
    const auto found = std::find_if(bigGlassFishArray_.begin(), bigGlassFishArray_.end(),
                                    [kind](const engine::Ptr<TQAnimals>& a) { return a->tag() == kind; });
    if (found == bigGlassFishArray_.end()) {
        return;
    }
    (*found)->removeFromParent(true);
    // Erased last, because the list entry is what keeps the animal alive while it is being
    // detached from its parent.
    bigGlassFishArray_.erase(found);
}

// ---- the opening

void TQSeaFoodLayer::lionSpeak() {
    engine::audio().playEffect(kOpeningSound);
    lionSpeakAction(kOpeningSentence, kLionWordPoint);
}

void TQSeaFoodLayer::CatchToolScale() {
    toolLight_ = engine::Sprite::create(kLight);
    toolLight_->setPosition(kLightPoint);
    addChild(toolLight_, kLightZ);
    toolLight_->runAction(engine::RepeatForever::create(engine::RotateBy::create(0.2f, 10)));
    // One pulse takes 0.9 s and ends on kNetScale. It repeats until the net's actions are stopped,
    // which changeToolState() does once the tapped net reaches its rest point.
    catchTool_->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::ScaleTo::create(0.4f, kNetPulse), engine::ScaleTo::create(0.5f, kNetScale)})));
    // Opened last, so by the first accepted touch the light exists and the pulse is running.
    touchLocked_ = false;
}

// ---- lifecycle

void TQSeaFoodLayer::onEnter() {
    // The touches, registered in the set-up, connect as the layer enters and go as it leaves.
    engine::audio().playBackgroundMusic(kMusic, true);
    GameBaseLayer::onEnter();
}

// ---- touches

bool TQSeaFoodLayer::onTouchBegan(engine::Touch* touch) {
    if (touchLocked_) {
        return false;
    }
    const engine::Point p = convertToNodeSpace(touch->location());
    // A launch and a pick from the glass both need EReady, so the launch is tried first and wins
    // wherever a water row overlaps the glass.
    if (launchNet(p)) {
        return true;
    }
    tapNet(p);
    // No touch does both of these: tapNet() needs EAtHome and leaves that state in place while the
    // net moves, whereas a pick needs EReady.
    pickFromSmallGlass(p, touch);
    return true;
}

bool TQSeaFoodLayer::launchNet(engine::Point p) {
    if (catchTool_->catchState() != EReady) {
        return false;
    }
    for (const LaunchRow& row : kLaunchRows) {
        const engine::Rect& r = row.area;
        const bool inX = (row.fromMinX ? p.x >= r.minX() : p.x > r.minX()) && p.x < r.maxX();
        if (!inX || !(p.y > r.minY() && p.y < r.maxY())) {
            continue;
        }
        const engine::Point aimed{row.clampX ? r.maxX() : p.x, row.clampY ? r.maxY() : p.y};
        const engine::Point destination = aimed - TQCatchTool::kMouthPoint;
        const engine::Point from = catchTool_->position();
        const engine::Point measured = row.toDestination ? destination : aimed;
        // The time depends on which point is measured. In the first row, from rest at (210, 600),
        // a touch at (553, 503) gives the destination (490, 390); the offset (280, -210) is 350
        // points long, so the move takes 0.7 s at 500 points a second.
        const float d = std::hypot(measured.x - from.x, measured.y - from.y);
        idleTime_ = 0;
        catchTool_->runAction(engine::MoveTo::create(d / kNetSpeed, destination));
        // Set in the same call as the move, so a second touch in the water no longer finds the net
        // ready and cannot start another launch.
        catchTool_->setCatchState(EMoveToCatch);
        engine::audio().playEffect(kNetDown);
        return true;
    }
    return false;
}

void TQSeaFoodLayer::touchAreas(std::vector<TouchArea>& out) const {
    const int state = catchTool_->catchState();
    if (state == EAtHome) {
        out.push_back({"net", catchTool_->boundingBox(), TouchArea::Kind::Tap});
    }
    if (state == EReady) {
        // Reads the same table as launchNet(), so a changed row changes both the reported area and
        // the rule.
        for (std::size_t i = 0; i < std::size(kLaunchRows); ++i) {
            out.push_back({"launch row " + std::to_string(i), kLaunchRows[i].area, TouchArea::Kind::Tap});
        }
        // The animals a press in the glass takes, in the glass's coordinates as the hit test reads them.
        for (const engine::Ptr<TQAnimals>& animal : smallGlassFishArray_) {
            out.push_back({"glass animal " + std::to_string(animal->tag() - kGlassTagOffset),
                           inLayer(*this, *smallPot_, animal->boundingBox()), TouchArea::Kind::Tap});
        }
    }
    if (state == EOverSmallGlass && selectedFish_ != nullptr) {
        // A let-go above the line takes the animal out, at any x; drawn over the glass's width.
        const engine::Size glass = smallPot_->contentSize();
        out.push_back({"out of the glass",
                       inLayer(*this, *smallPot_, {0, kLiftOut, glass.width, glass.height - kLiftOut}),
                       TouchArea::Kind::Drop});
    }
}

bool TQSeaFoodLayer::tapNet(engine::Point p) {
    if (catchTool_->catchState() != EAtHome || !catchTool_->boundingBox().containsPoint(p)) {
        return false;
    }
    // The light is created once, at the end of the opening, so it is gone when the net is tapped
    // at home again later.
    if (toolLight_ != nullptr) {
        toolLight_->removeFromParent(true);
        toolLight_ = nullptr;
    }
    idleTime_ = 0;
    // The state stays EAtHome during the 0.4 s move; changeToolState() relies on finding it there
    // to make the net ready.
    catchTool_->runAction(
        engine::Sequence::create({engine::MoveTo::create(kNetToRest, TQCatchTool::kRestPoint),
                                  engine::CallFunc::create([this] { changeToolState(); })}));
    engine::audio().playEffect(kNetMove);
    return true;
}

bool TQSeaFoodLayer::pickFromSmallGlass(engine::Point p, const engine::Touch* touch) {
    if (catchTool_->catchState() != EReady) {
        return false;
    }
    // The point arrives in layer coordinates, but the animals' boxes are in the glass's, so it
    // goes through world space.
    const engine::Point inGlass = smallPot_->convertToNodeSpace(convertToWorldSpace(p));
    TQAnimals* hit = ItemDrag::lastHit(smallGlassFishArray_, inGlass);
    if (hit == nullptr) {
        return false;
    }
    selectedFish_ = hit;
    drag_.drop();
    // Up and down only, and only inside the glass's band; it stands still while it is held.
    drag_.pick(hit, touch, kAnimalInGlassZ, [](engine::Node* animal, engine::Point finger) {
        if (finger.y > kLiftLow && finger.y < kLiftHigh) {
            // Pausing keeps the animal's own actions from moving it against the finger. letGo() or
            // idleReset() has to resume it if it stays in the glass.
            animal->pauseSchedulerAndActions();
            animal->setPosition(animal->position().x, finger.y);
        }
    });
    catchTool_->runAction(engine::MoveTo::create(kNetToRest, TQCatchTool::kOverSmallGlass));
    // From here on moves and the let-go are accepted. The state changes at once, not on arrival,
    // so the child can lift the animal while the net is still on its way.
    catchTool_->setCatchState(EOverSmallGlass);
    return true;
}

void TQSeaFoodLayer::onTouchMoved(engine::Touch* touch) {
    if (!drag_.follows(touch) || selectedFish_ == nullptr || catchTool_->catchState() != EOverSmallGlass) {
        return;
    }
    drag_.follow(touch, smallPot_->convertToNodeSpace(touch->location()));
}

void TQSeaFoodLayer::onTouchEnded(engine::Touch* touch) {
    if (!drag_.follows(touch)) {
        return;
    }
    // Dropped before the state is tested, so the finger is released even if an idle reset has
    // meanwhile taken the net away.
    drag_.drop();
    if (selectedFish_ == nullptr || catchTool_->catchState() != EOverSmallGlass) {
        return;
    }
    letGo(smallPot_->convertToNodeSpace(touch->location()));
}

void TQSeaFoodLayer::onTouchCancelled(engine::Touch* touch) {
    // A cancelled touch counts as a let-go at its last point, so above the line the animal still
    // leaves the glass.
    onTouchEnded(touch);
}

void TQSeaFoodLayer::letGo(engine::Point inGlass) {
    catchTool_->setCatchState(EReturnFromSmall);
    // The move over the glass may still be under way: the way back replaces it.
    catchTool_->stopAllActions();
    // Judged by the finger, not by the animal: the animal stops following at 150, yet a finger let
    // go at 180 still takes it out. Exactly 100 leaves it in the glass.
    if (inGlass.y <= kLiftOut) {
        catchTool_->runAction(
            engine::Sequence::create({engine::MoveTo::create(kNetToRest, TQCatchTool::kRestPoint),
                                      engine::CallFunc::create([this] { changeToolState(); })}));
        selectedFish_->resumeSchedulerAndActions();
        return;
    }
    catchTool_->addCatchCopy(*selectedFish_);
    catchTool_->runAction(engine::Sequence::create(
        {engine::MoveTo::create(1.0f, TQCatchTool::kRestPoint), engine::RotateTo::create(0.4f, -70),
         engine::CallFunc::create([this] { moveFishFromSmallToBig(); })}));
    // Out of the glass at once; it stays listed until the net has taken it to the tank.
    selectedFish_->removeFromParent(true);
    // The price is still readable after the removal because smallGlassFishArray_ holds the animal.
    // The subtraction must come before changeWeightState(), which reads the new weight.
    setCurrentPrice(-selectedFish_->price());
    changeWeightState();
}

void TQSeaFoodLayer::moveFishFromSmallToBig() {
    catchTool_->removeChildByTag(TQCatchTool::kCatchCopyTag, true);
    if (selectedFish_ != nullptr) {
        // The tag is read before the erase below, which may free the animal that selectedFish_
        // points to. A new animal of the same kind enters the tank; the old object is not reused.
        addAnimalFromTag(selectedFish_->tag() - kGlassTagOffset, kTank);
        const auto found =
            std::find_if(smallGlassFishArray_.begin(), smallGlassFishArray_.end(),
                         [this](const engine::Ptr<TQAnimals>& a) { return a.get() == selectedFish_; });
        if (found != smallGlassFishArray_.end()) {
            smallGlassFishArray_.erase(found);
        }
        selectedFish_ = nullptr;
    }
    catchTool_->runAction(engine::Sequence::create(
        {engine::RotateTo::create(0.2f, 0), engine::CallFunc::create([this] { changeToolState(); })}));
}

// The shared end of the net's moves, deciding the next state from the current one. Returns from
// the glass arrive as EReturnFromSmall and take the default branch to EReady.
void TQSeaFoodLayer::changeToolState() {
    switch (catchTool_->catchState()) {
        case EAtHome:
            catchTool_->setCatchState(EReady);
            // Ends the endless pulse begun in CatchToolScale(). While it ran, the net's idle()
            // would stay false, since that requires that no action is running.
            catchTool_->stopAllActions();
            break;
        case EReady:
            catchTool_->setCatchState(EMoveToCatch);
            break;
        default:
            catchTool_->setCatchState(EReady);
            break;
    }
}

// ---- per frame

void TQSeaFoodLayer::update(float dt) {
    idleTime_ += dt;
    // In this class a tap on the net at home or a launch restarts the count, but a pick from the
    // glass does not. An animal may thus be in hand when the 15 s run out, which idleReset()
    // provides for.
    if (idleTime_ > kIdleReset) {
        idleTime_ = 0;
        idleReset();
    }
    syncPayButton(currentPrice_);
}

void TQSeaFoodLayer::idleReset() {
    // A lift out of the glass is finished at once: the animal it carries goes into the tank.
    if (catchTool_->catchState() == EReturnFromSmall && catchTool_->carriesCopy()) {
        // The running sequence ends in the same step that is called next, so it is stopped first
        // to keep that step from running twice.
        catchTool_->stopAllActions();
        moveFishFromSmallToBig();
    }
    // An animal held in the glass swims on where it is.
    if (catchTool_->catchState() == EOverSmallGlass && selectedFish_ != nullptr) {
        selectedFish_->resumeSchedulerAndActions();
        drag_.drop();
    }
    // Comes last because the two cases above are recognised by the net's state and by the copy it
    // carries.
    catchTool_->putAtHome();
}

// ---- the weight

bool TQSeaFoodLayer::canMoveFishToSmallGlass(int weight) const {
    // Ask this before pouring. At weight 7 an animal of 3 fits, as 10 is allowed; at 8 it does
    // not. setCurrentPrice() would cut 11 down to 10, and the weight would no longer equal the sum
    // of the glass.
    return currentPrice_ + weight <= kMaxPrice;
}

void TQSeaFoodLayer::setCurrentPrice(int delta) {
    currentPrice_ += delta;
    if (currentPrice_ > kMaxPrice) {
        currentPrice_ = kMaxPrice;
    }
    if (currentPrice_ < 1) {
        currentPrice_ = 0;
    }
}

void TQSeaFoodLayer::changeWeightState() {
    scale_.weigh(currentPrice_);
    // The height follows the scale's look, so the glass sinks with the plate; x stays where the
    // set-up put it.
    smallPot_->setPosition(kSmallGlassX, scale_.height(currentPrice_));
}

void TQSeaFoodLayer::addFishPao() {
    engine::Sprite* splash = engine::Sprite::createWithFrameName(kSplashFrame);
    // The height is chosen from the current weight, so the weight has to be updated before the
    // splash is added.
    splash->setPosition(kSplashX, kSplashY[WeighingScale::lookFor(currentPrice_)]);
    addChild(splash, kSplashZ);
    init_Action(kSplashAnimation, 4, splash, false, 0, 0.2f);
    splash->runAction(
        engine::Sequence::create({engine::DelayTime::create(0.8f),
                                  engine::CallFuncN::create([this](engine::Node* n) { removePao(n); })}));
}

void TQSeaFoodLayer::removePao(engine::Node* splash) {
    splash->removeFromParent(true);
}

// ---- the rules kept between frames

void TQSeaFoodLayer::selfCheck(std::vector<std::string>& faults) const {
    int weight = 0;
    int outOfGlass = 0;
    for (const engine::Ptr<TQAnimals>& animal : smallGlassFishArray_) {
        // An animal being lifted out is still listed but already detached, and letGo() has taken
        // off its price, so it must not be weighed. With 4 and 3 in the glass, lifting the 3
        // leaves a sum of 4 and a weight of 4.
        if (animal->parent() == smallPot_) {
            weight += animal->price();
        } else if (animal.get() == selectedFish_ && catchTool_->carriesCopy()) {
            ++outOfGlass;
        } else {
            faults.push_back("glass animal " + std::to_string(animal->tag()) +
                             " is listed but not in the glass");
        }
    }
    if (outOfGlass > 1) {
        faults.push_back(std::to_string(outOfGlass) + " animals on their way out of the glass at once");
    }
    if (weight != currentPrice_) {
        faults.push_back("the scale shows " + std::to_string(currentPrice_) + " but the glass holds " +
                         std::to_string(weight));
    }
    if (currentPrice_ < 0 || currentPrice_ > kMaxPrice) {
        faults.push_back("the weight " + std::to_string(currentPrice_) + " is outside 0..10");
    }
    int hidden = 0;
    for (const engine::Ptr<TQAnimals>& animal : bigGlassFishArray_) {
        if (animal->parent() != bigPot_) {
            faults.push_back("tank animal " + std::to_string(animal->tag()) + " is not in the tank");
        }
        if (std::count(bigGlassFishArray_.begin(), bigGlassFishArray_.end(), animal) != 1) {
            faults.push_back("tank animal " + std::to_string(animal->tag()) + " is listed twice");
        }
        // A caught animal stays in the tank's list and is merely hidden while the net shows its
        // copy, so one hidden animal can be correct.
        hidden += animal->isVisible() ? 0 : 1;
    }
    for (const engine::Ptr<engine::Node>& child : bigPot_->children()) {
        if (auto* animal = dynamic_cast<TQAnimals*>(child.get());
            animal != nullptr &&
            std::none_of(bigGlassFishArray_.begin(), bigGlassFishArray_.end(),
                         [animal](const engine::Ptr<TQAnimals>& a) { return a.get() == animal; })) {
            faults.push_back("animal " + std::to_string(animal->tag()) + " swims in the tank unlisted");
        }
    }
    const bool copy = catchTool_->carriesCopy();
    // During EReturnFromSmall the copy stands for an animal from the glass, so it does not account
    // for a hidden one in the tank.
    const bool catchCopy = copy && catchTool_->catchState() != EReturnFromSmall;
    if (hidden > (catchCopy ? 1 : 0)) {
        faults.push_back(std::to_string(hidden) + " hidden animals in the tank " +
                         (catchCopy ? "with one caught" : "with none on the net"));
    }
    const bool button = childByTag(kPayButtonTag) != nullptr;
    // Holds once update() has passed the current weight to syncPayButton(); a check between a
    // weight change and the next update could see the old button.
    if (button != (currentPrice_ > 0)) {
        faults.push_back(std::string("the pay button is ") + (button ? "shown" : "not shown") +
                         " at weight " + std::to_string(currentPrice_));
    }
}

}  // namespace pantrio
