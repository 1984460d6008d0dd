// The vegetable and fruit counter's set-up, its shelf groups and the per-frame rules it keeps.
#include "game/counters/vegetables_fruit/Vegetables_Fruit_Layer.h"

#include <algorithm>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Random.h"
#include "engine/engine/Engine.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "game/app/toolkit/VisitState.h"
#include "game/counters/base/CounterFrames.h"
#include "game/counters/vegetables_fruit/ShelfData.h"

namespace pantrio {
namespace {

// Builds the counter in a fixed order: frame lists and cell tables, pictures, item groups,
// stocking, then the scale and touches. Each step feeds the next, since groups need the home
// points of the chosen variant and stocking needs the groups, the open cells and the price cards.
// An item's tag carries its state through all this, first as kind and quality, then with its place
// in the group added once it is on the shelf. selfCheck compares the play state kept in several
// fields and reports where they disagree.
constexpr const char* kWordFrames = "Vegetables_Fruit_word.plist";
constexpr const char* kSceneFrames = "Vegetables_Fruit_Scene.plist";
constexpr const char* kCardBacking = "s90001.png";
constexpr const char* kPriceCard = "s92_price1.png";
constexpr const char* kMoodFrame = "s92Icon_Unhappy1.png";

constexpr engine::Point kScreenMiddle{640, 384};
constexpr float kBackgroundStretch = 1.25f;
constexpr engine::Point kMoodIconPoint{1014, 291};
constexpr engine::Point kScalePoint{804, 89};
constexpr engine::Point kNumberPoint{784, 68};
constexpr engine::Point kLionWordPoint{230, 300};

}  // namespace

Vegetables_Fruit_Layer::~Vegetables_Fruit_Layer() {
    // Without a running engine there is no frame cache to hand the lists back to.
    if (engine::Engine::current() == nullptr) {
        return;
    }
    // Counted, so that a next scene with the same lists keeps them; the textures go with the base's
    // atlases once the children are gone.
    for (const std::string& list : frameLists_) {
        engine::frames().releaseFramesFromFile(list);
    }
}

// The name is recorded on every call, so that the destructor releases each list as often as it was
// acquired here.
void Vegetables_Fruit_Layer::loadFrames(const std::string& list) {
    frameLists_.push_back(list);
    engine::frames().acquireFramesFromFile(list);
}

// Follows variant_, so init sets that field before anything reads the tables.
const shelf::Variant& Vegetables_Fruit_Layer::data() const {
    return variant_ == Fruit ? shelf::kFruit : shelf::kVegetables;
}

// Null when there is no visit state; stockLaterVisit then marks no kind as new.
engine::RefArray* Vegetables_Fruit_Layer::leftOutList() const {
    if (app_ == nullptr) {
        return nullptr;
    }
    return variant_ == Fruit ? app_->getFruits() : app_->getVegetable();
}

bool Vegetables_Fruit_Layer::init(int variant) {
    if (!GameBaseLayer::init()) {
        return false;
    }
    if (variant != Vegetables && variant != Fruit) {
        engine::log("Vegetables_Fruit_Layer: no variant " + std::to_string(variant) +
                    ", opening the vegetables");
    }
    // Every later choice of table, group list and visit flag hangs on this field, so it is settled
    // first and can only be one of the two values.
    variant_ = variant == Fruit ? Fruit : Vegetables;
    app_ = VisitState::shared();
    touchOpen_ = false;
    noPayButton_ = true;

    loadFrames(kWordFrames);
    // The cells still open for goods; layOut erases the sold-out ones, so this must be full before
    // stocking starts.
    cellList_ = {0, 1, 2, 3, 4};
    for (const shelf::Cell& cell : shelf::kCellTable) {
        soldOutPoints_.push_back(cell.soldOut);
        flashPoints_.push_back(cell.flash);
    }
    // One shelf place is kept per item on the scale, and an item weighs at least one unit, so the
    // greatest weight is also the greatest number of places.
    originPoints_.reserve(shelf::kMaxWeight);
    loadFrames(kSceneFrames);

    // Both calls come before stocking: sellOut and placeGroup look up the price cards, and
    // buildGroup reads the home points.
    addFixedPictures();
    addVariantPictures();

    std::vector<Group>& kinds = groups();
    // All kinds are built, even those about to be dropped, because stocking picks by erasing from
    // this list. Kinds count from 1, while the tables are read at kind - 1.
    for (int kind = 1; kind <= shelf::kKinds; ++kind) {
        kinds.push_back(buildGroup(kind));
    }
    // Each variant has its own flag, so a visit to the vegetables does not use up the first visit
    // to the fruit. Without a visit state every opening counts as a first one.
    const bool firstVisit =
        app_ == nullptr || (variant_ == Fruit ? app_->getfristFscenejudage() : app_->getfristVscenejudage());
    if (firstVisit) {
        variant_ == Fruit ? fristFselectFruit() : fristVselectVegetable();
    } else {
        variant_ == Fruit ? selectFruit() : selectVegetable();
        scheduleOnce(
            "lionspritenew", [this](float) { lionspritenew(); }, 12.0f);
    }

    scale_.attach(this, kScalePoint, shelf::kScaleZ, kNumberPoint, shelf::kScaleZ);

    currentTag_ = -1;
    weight_ = 0;
    badCount_ = 0;
    fromScale_ = false;
    // Touches are enabled here, yet touchOpen_ stays false until appearStep has shown the last
    // kind.
    setTouchMode(engine::TouchDispatcher::kFirstPriority, false);
    setTouchEnabled(true);
    return true;
}

void Vegetables_Fruit_Layer::addFixedPictures() {
    wordCard_.attach(this, kCardBacking, kEnoughSentence, shelf::kCellTable[0].wordCard, shelf::kWordCardZ);
    for (int cell = 0; cell < shelf::kCells; ++cell) {
        engine::Sprite* price = engine::Sprite::create(kPriceCard);
        price->setPosition(shelf::kCellTable[cell].priceCard);
        // The tag is the base plus the cell number, which is how sellOut and placeGroup find the
        // card of a given cell.
        addChild(price, shelf::kCardZ, shelf::kPriceCardTag + cell);
    }
    moodIcon_ = engine::Sprite::createWithFrameName(kMoodFrame);
    moodIcon_->setPosition(kMoodIconPoint);
    addChild(moodIcon_, shelf::kCardZ);
}

void Vegetables_Fruit_Layer::addVariantPictures() {
    const shelf::Variant& v = data();
    engine::audio().playBackgroundMusic(v.music, true);
    // The variant's atlas has to be loaded before its backdrops are created by frame name below.
    loadFrames(std::string(v.atlas) + ".plist");
    struct Backdrop {
        const char* frame;
        int z;
    };
    for (const Backdrop& b :
         {Backdrop{v.background, shelf::kBackgroundZ}, Backdrop{v.shelfFront, shelf::kShelfFrontZ}}) {
        engine::Sprite* sprite = engine::Sprite::createWithFrameName(b.frame);
        sprite->setPosition(kScreenMiddle);
        sprite->setScaleX(kBackgroundStretch);
        addChild(sprite, b.z);
    }
    lionSpeakAction(v.openingSentence, kLionWordPoint);
    engine::audio().playEffect(v.openingSound);
    variant_ == Fruit ? addFpointarray() : addVpointarray();
}

void Vegetables_Fruit_Layer::addVpointarray() {
    for (int kind = 0; kind < shelf::kKinds; ++kind) {
        // Only the first items entries of the row are copied, so homePoints_ has exactly one place
        // for each sprite buildGroup makes. The array is indexed from 0, so kind 1 lies at 0.
        const int items = shelf::kVegetables.kinds[kind].items;
        homePoints_[kind].assign(shelf::kVegetables.homes[kind].begin(),
                                 shelf::kVegetables.homes[kind].begin() + items);
    }
    // discardCount says how much of the table is in use; entries past it are left out.
    discardPoints_.assign(
        shelf::kVegetables.discard.begin(),
        shelf::kVegetables.discard.begin() + static_cast<long>(shelf::kVegetables.discardCount));
}

// Fills the same two fields as addVpointarray from the fruit tables, so init calls just one of the
// pair.
void Vegetables_Fruit_Layer::addFpointarray() {
    for (int kind = 0; kind < shelf::kKinds; ++kind) {
        const int items = shelf::kFruit.kinds[kind].items;
        homePoints_[kind].assign(shelf::kFruit.homes[kind].begin(),
                                 shelf::kFruit.homes[kind].begin() + items);
    }
    discardPoints_.assign(shelf::kFruit.discard.begin(),
                          shelf::kFruit.discard.begin() + static_cast<long>(shelf::kFruit.discardCount));
}

// Makes a kind's items at their home points and turns none, one or two of them bad, each with a
// chance of about one in three. The sprites have no parent yet; placeGroup adds them to the layer
// if the kind is stocked. A kind needs at least three items, so that two bad ones still leave a
// good one for kindOfGroup to read.
Vegetables_Fruit_Layer::Group Vegetables_Fruit_Layer::buildGroup(int kind) const {
    const shelf::Kind& k = data().kinds[kind - 1];
    Group group;
    for (int i = 0; i < k.items; ++i) {
        engine::Sprite* item = engine::Sprite::createWithFrameName(k.good);
        item->setTag(kind);
        item->setRotation(k.looks[i].rotation);
        item->setFlipX(k.looks[i].flipX);
        item->setPosition(homePoints_[kind - 1][i]);
        group.emplace_back(item);
    }
    const auto n = static_cast<std::uint32_t>(k.items);
    std::vector<std::uint32_t> bad;
    switch (engine::random().next() % 3) {
        case 1:
            bad.push_back(engine::random().next() % n);
            break;
        case 2: {
            const std::uint32_t first = engine::random().next() % n;
            std::uint32_t second = engine::random().next() % n;
            // Redraws until the two differ, since the same index twice would give one bad item
            // instead of two. This can only end with two or more items.
            while (second == first) {
                second = engine::random().next() % n;
            }
            bad = {first, second};
            break;
        }
        default:
            break;
    }
    for (std::uint32_t j : bad) {
        // Only the picture changes: the item keeps its turn and flip.
        group[j]->setDisplayFrame(counter_frames::frameOrMissing(k.bad));
        // Ten times the kind marks a bad item: for kind 3 a good one keeps 3 and a bad one gets
        // 30.
        group[j]->setTag(10 * kind);
    }
    return group;
}

void Vegetables_Fruit_Layer::changepoinVegetable(int tag, int cell, Group& group) {
    placeGroup(tag, cell, group);
}

void Vegetables_Fruit_Layer::changepointFruit(int tag, int cell, Group& group) {
    placeGroup(tag, cell, group);
}

void Vegetables_Fruit_Layer::placeGroup(int tag, int cell, Group& group) {
    // Takes the tag of a good or a bad item. Kinds stay below ten, so 40 can only be a bad item of
    // kind 4, while 4 is a good one.
    const int kind = tag >= 10 ? tag / 10 : tag;
    if (group.empty() || kind < 1 || kind > shelf::kKinds || cell < 0 || cell >= shelf::kCells) {
        return;
    }
    const shelf::Variant& v = data();
    // Home points are the same for every cell; this shift, chosen by kind and cell, carries the
    // whole group over while its arrangement stays as it was.
    const engine::Point offset = v.offsets[kind - 1][cell];
    for (const engine::Ptr<engine::Sprite>& item : group) {
        item->setPosition(item->position() + offset);
    }
    // A good item of a heavy kind weighs two units in unitsOf, so its cell shows the other price
    // card.
    if (v.kinds[kind - 1].heavy) {
        if (auto* price = dynamic_cast<engine::Sprite*>(childByTag(shelf::kPriceCardTag + cell))) {
            price->setDisplayFrame(counter_frames::frameOrMissing("S92_price2.png"));
        }
    }
    for (std::size_t i = 0; i < group.size(); ++i) {
        engine::Sprite* item = group[i].get();
        // The place in the group becomes the last digit, which tells items of a kind apart: at
        // index 2 of kind 3 a good item goes from 3 to 32 and a bad one from 30 to 302. Running
        // this twice on a group would spoil the tags.
        item->setTag(item->tag() * 10 + static_cast<int>(i));
        // Added at size zero, so the goods stay unseen until their turn in appear_.
        item->setScale(0);
        addChild(item, shelf::kShelfItemZ);
        // The order of these entries matters, because layOut cuts the list into kinds by item
        // counts.
        shelfItems_.push_back(group[i]);
    }
}

// Expects a tag as placeGroup leaves it. The table is read only for good tags; a bad item counts
// as one unit even when its kind is heavy.
int Vegetables_Fruit_Layer::unitsOf(int tag) const {
    const int kind = shelf::kindOfTag(tag);
    return shelf::isGoodTag(tag) && data().kinds[kind - 1].heavy ? 2 : 1;
}

// Appends to out and leaves earlier entries alone. Cells are named from 0 to 4.
void Vegetables_Fruit_Layer::touchAreas(std::vector<TouchArea>& out) const {
    for (int cell = 0; cell < shelf::kCells; ++cell) {
        out.push_back({"cell " + std::to_string(cell), shelf::kCellTable[cell].area, TouchArea::Kind::Tap});
    }
    out.push_back({"scale", data().scaleArea, TouchArea::Kind::Drop});
}

void Vegetables_Fruit_Layer::selfCheck(std::vector<std::string>& faults) const {
    int units = 0;
    for (const engine::Ptr<engine::Sprite>& item : scaleItems_) {
        // The weight is counted again from the items themselves, so that a drop or return that
        // missed updating weight_ shows up below.
        units += unitsOf(item->tag());
        if (std::find(shelfItems_.begin(), shelfItems_.end(), item) != shelfItems_.end()) {
            faults.push_back("item " + std::to_string(item->tag()) + " lies on the shelf and on the scale");
        }
        if (!shelf::isGoodTag(item->tag())) {
            faults.push_back("a bad item (" + std::to_string(item->tag()) + ") lies on the scale");
        }
    }
    if (units != weight_) {
        faults.push_back("the scale shows " + std::to_string(weight_) + " but holds " +
                         std::to_string(units) + " units");
    }
    if (weight_ < 0 || weight_ > shelf::kMaxWeight) {
        faults.push_back("the weight " + std::to_string(weight_) + " is outside 0..10");
    }
    // scaleItems_ and originPoints_ have to grow and shrink together, or an item would lose the
    // shelf place it came from.
    if (originPoints_.size() != scaleItems_.size()) {
        faults.push_back(std::to_string(scaleItems_.size()) + " items on the scale but " +
                         std::to_string(originPoints_.size()) + " shelf places kept for them");
    }
    const bool hasButton = childByTag(shelf::kPayButtonTag) != nullptr;
    // noPayButton_ is the opposite of hasButton, so equal values are the fault. The button belongs
    // on screen exactly when the weight is above zero: weight 3 without a button is reported, and
    // so is weight 0 with one.
    if (hasButton == noPayButton_ || hasButton != (weight_ > 0)) {
        faults.push_back(std::string("the pay button is ") + (hasButton ? "shown" : "not shown") +
                         " at weight " + std::to_string(weight_));
    }
    // -1 stands for no item in hand, so the tag and the drag must start and end together.
    if ((currentTag_ != -1) != drag_.carrying()) {
        faults.push_back("the handled item's tag is " + std::to_string(currentTag_) + " while " +
                         (drag_.carrying() ? "an item is carried" : "nothing is carried"));
    }
    if (drag_.carrying() && engine::touches().activeTouchCount() == 0) {
        faults.push_back("an item is still carried with no finger down");
    }
}

}  // namespace pantrio
