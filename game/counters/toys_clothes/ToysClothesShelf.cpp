// The toy and clothes counter's scene: the pieces of the layout file, the shelf in a random order,
// the goods sold out this visit and those back from the last one, their appearance and the list.
#include <algorithm>
#include <string>

#include "engine/actions/Composite.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Random.h"
#include "engine/engine/Engine.h"
#include "engine/scene/Sprite.h"
#include "game/app/toolkit/VisitState.h"
#include "game/counters/base/CounterFrames.h"
#include "game/counters/base/LayoutFile.h"
#include "game/counters/base/OneByOne.h"
#include "game/counters/base/OneShotParticle.h"
#include "game/counters/toys_clothes/CounterTable.h"
#include "game/counters/toys_clothes/ToysClothesLayer.h"

namespace pantrio {
namespace {

using namespace toys_clothes;

constexpr const char* kLayoutFile = "s96InfoList.plist";
constexpr const char* kShelfPlaces = "toysPositionAry";
constexpr const char* kShelfShadow = "s96toySh1.png";
constexpr const char* kCardBack = "s96wordBg.png";
constexpr const char* kTick = "s96yes.png";
constexpr const char* kOpenBox = "s96box1.png";
// The burst of a good appearing on the shelf, and of the box opening.
constexpr OneShotParticle kAppearBurst{"wupinchuxianhou.plist", kParticleZ, 1, "pubpopout.wav"};
constexpr const char* kListSound = "s96list.wav";

constexpr float kBackgroundStretch = 1.25f;
constexpr float kSignScale = 0.8f;
// One good appears every 0.7 seconds, so the badge and list delays below are added to this spacing
// times the goods for sale.
constexpr float kAppearSpacing = 0.7f;
constexpr float kAppearAfter = 1.0f;
constexpr float kBadgesAfter = 1.5f;
constexpr float kListAfter = 2.5f;
constexpr float kListDropTime = 0.5f;
constexpr float kTouchesAfterList = 2.0f;

// The name of item k from a name with "%d" in it.
[[nodiscard]] std::string withNumber(const char* format, int k) {
    std::string name = format;
    const std::size_t at = name.find("%d");
    // Only the first "%d" is replaced; a name without one comes back unchanged.
    if (at != std::string::npos) {
        name.replace(at, 2, std::to_string(k));
    }
    return name;
}

// Draws the index of an entry of a list of n: the uniform random number modulo n.
[[nodiscard]] std::size_t drawBelow(std::size_t n) {
    // The list must not be empty, as a modulo by 0 is undefined. Both callers draw from a list
    // that still has entries.
    return engine::random().next() % static_cast<std::uint32_t>(n);
}

engine::Sprite* frameSprite(const std::string& frame, engine::Point at) {
    engine::Sprite* sprite = engine::Sprite::createWithFrameName(frame);
    sprite->setPosition(at);
    return sprite;
}

}  // namespace

// ---- the layout file

void ToysClothesLayer::setInterface() {
    const LayoutFile layout = LayoutFile::read(kLayoutFile);
    // Logged only for a file that was read but has no picture list.
    if (layout.loaded() && !layout.has(LayoutFile::kPictures)) {
        engine::log(std::string(kLayoutFile) + ": no \"" + LayoutFile::kPictures + "\", so no scene pieces");
    }
    for (const LayoutFile::Picture& entry : layout.pictures()) {
        engine::Point at = entry.position;
        if (entry.tag == kBoxTag) {
            // The box starts 300 below its layout place; listDown later moves it to kBoxPoint.
            at.y -= kBoxStartDrop;
        }
        engine::Sprite* sprite = nullptr;
        // A row can name a picture file for a piece, as the clothes row does for the background
        // and the list paper. The toys row names none, so all its pieces use the layout's frames.
        for (const PieceFile& file : row_->pieceFiles) {
            if (file.file != nullptr && file.tag == entry.tag) {
                sprite = engine::Sprite::create(file.file);
            }
        }
        if (sprite == nullptr) {
            sprite = engine::Sprite::createWithFrameName(entry.frame);
        }
        sprite->setPosition(at);
        if (entry.tag == kBackgroundTag) {
            sprite->setScaleX(kBackgroundStretch);
        } else if (entry.tag == kSignTag) {
            sprite->setScale(kSignScale);
        } else if (entry.tag == kBoxFrontTag || entry.tag == kBoxGlowTag) {
            // Both pieces start invisible; packageToys shows the front when the box is closed.
            sprite->setOpacity(0);
        }
        addChild(sprite, entry.z, entry.tag);
    }
    // A place the file lacks (or garbles) is the pack's, so every good still stands on the shelf.
    layout.logShortfall(kShelfPlaces, kItems);
    for (int position = 0; position < kItems; ++position) {
        shelfPlaces_[static_cast<std::size_t>(position)] =
            layout.point(kShelfPlaces, position, kDefaultShelf[static_cast<std::size_t>(position)]);
    }
}

// Looks up the item's shelf position first and that position's place second. If item 3 drew
// position 5, the default place is (620, 390), and the clothes row's offset makes it (650, 390).
// Needs k in 1..8 and a finished draw in addToysOnShelf.
engine::Point ToysClothesLayer::itemPoint(int k) const {
    const engine::Point place =
        shelfPlaces_[static_cast<std::size_t>(shelfOrderAry_[static_cast<std::size_t>(k - 1)])];
    return {place.x + row_->itemOffsetX, place.y};
}

// ---- the shelf

void ToysClothesLayer::resetTempNumAry() {
    tempNumAry_.clear();
    for (int position = 0; position < kItems; ++position) {
        tempNumAry_.push_back(position);
        // These are placeholders that give the list its eight entries; addToysOnShelf overwrites
        // each one by index.
        showOrderAry_.push_back(position);
    }
}

void ToysClothesLayer::addToysOnShelf() {
    // Each drawn position is taken out of the list, so no two goods share a place and all eight
    // places are used.
    for (int i = 0; i < kItems; ++i) {
        const std::size_t r = drawBelow(tempNumAry_.size());
        shelfOrderAry_.push_back(tempNumAry_[r]);
        tempNumAry_.erase(tempNumAry_.begin() + static_cast<long>(r));
    }
    // A second loop, because itemPoint reads the finished shelfOrderAry_.
    for (int k = 1; k <= kItems; ++k) {
        // The inverse of shelfOrderAry_: if item 3 stands at position 5, entry 5 here becomes tag
        // 23. showEveryToys walks this list to go along the shelf by position.
        showOrderAry_[static_cast<std::size_t>(shelfOrderAry_[static_cast<std::size_t>(k - 1)])] =
            kItemTag + k;
        addShelfItem(k, itemPoint(k));
    }
}

// Adds the five pieces of one good. The price tag is visible at once, while the item, its shadow,
// the word card and the card's background start at opacity 0 and are shown later.
void ToysClothesLayer::addShelfItem(int k, engine::Point at) {
    const CounterRow& row = *row_;
    // The coin is tossed only for goods whose bit is set, which in the toys row are 3, 4, 5, 7 and
    // 8; the clothes row has no second look.
    const bool otherLook = row.otherPicture != nullptr && (row.otherLookItems & (1u << k)) != 0 &&
                           (engine::random().next() & 1u) == 0;
    engine::Sprite* item = frameSprite(withNumber(otherLook ? row.otherPicture : row.itemPicture, k), at);
    item->setOpacity(0);
    item->setScale(k == 1 ? row.firstItemScale : row.itemScale);
    addChild(item, kItemZ, kItemTag + k);

    engine::Sprite* shadow = frameSprite(k == 5 ? row.item5Shadow : kShelfShadow, at);
    shadow->setOpacity(0);
    shadow->setScaleX(kShadowScaleX[static_cast<std::size_t>(k - 1)]);
    addChild(shadow, kShadowZ, kShadowTag + k);

    addChild(frameSprite(kPriceFrames[static_cast<std::size_t>(priceOf(k))], at + kPriceOffset), kPriceZ,
             kPriceTag + k);

    engine::Sprite* card = frameSprite(withNumber(row.wordCard, k), at + kCardOffset);
    card->setOpacity(0);
    addChild(card, kCardZ, kWordCardTag + k);
    engine::Sprite* back = frameSprite(kCardBack, at + kCardBackOffset);
    back->setOpacity(0);
    addChild(back, kCardBackZ, kCardBackTag + k);
}

// Works in a fixed order: read last visit's sold-out goods, draw and remove this visit's, store
// them, collect what is left, then badge the goods that are back.
void ToysClothesLayer::replaceShortAndNewToys() {
    VisitState* state = VisitState::shared();
    // Read before the setters below overwrite them with this visit's goods; -1 stands for none.
    const int last[2] = {state != nullptr ? state->getShortToyOneTag() : -1,
                         state != nullptr ? state->getShortToyTwoTag() : -1};

    shortOneTag_ = -1;
    shortTwoTag_ = -1;
    if (shelfCount_ == 7) {
        // The low three bits give 0..7, so the result is an item number from 1 to 8.
        shortOneTag_ = static_cast<int>(engine::random().next() & 7u) + 1;
    } else if (shelfCount_ == 6) {
        shortOneTag_ = static_cast<int>(engine::random().next() & 7u) + 1;
        shortTwoTag_ = static_cast<int>(engine::random().next() & 7u) + 1;
        if (shortOneTag_ == shortTwoTag_) {
            // Keeps the two goods different. If both draws are 4 the first becomes 5; if both are
            // 8 there is no next number, so the first is drawn again from 1..7.
            shortOneTag_ =
                shortTwoTag_ < kItems ? shortTwoTag_ + 1 : static_cast<int>(engine::random().next() % 7) + 1;
        }
    }
    for (const int k : {shortOneTag_, shortTwoTag_}) {
        if (k != -1) {
            sellOut(k);
        }
    }
    if (state != nullptr) {
        // Stored even when they are -1, so a visit with nothing sold out leaves no badges for the
        // next one.
        state->setShortToyOneTag(shortOneTag_);
        state->setShortToyTwoTag(shortTwoTag_);
    }
    // Runs after sellOut has removed its items, so a sold-out good can neither be dragged nor
    // drawn for the list.
    for (int k = 1; k <= kItems; ++k) {
        if (auto* item = piece(kItemTag + k)) {
            dragToyAry_.emplace_back(item);
            canBuyNumAry_.push_back(k);
        }
    }
    for (const int k : last) {
        // Only this game writes the stored numbers, but a number that names no good has no badge.
        const bool onShelf = k >= 1 && k <= kItems && k != shortOneTag_ && k != shortTwoTag_;
        // The child test keeps a good from getting two badges if both stored numbers name it.
        if (onShelf && childByTag(kBadgeTag + k) == nullptr) {
            addNewBadge(k);
        }
    }
}

void ToysClothesLayer::sellOut(int k) {
    engine::Node* price = childByTag(kPriceTag + k);
    // The price tag's place is copied here because the loop below removes the tag.
    const engine::Point at = price != nullptr ? price->position() : itemPoint(k) + kPriceOffset;
    for (const int tag : {kItemTag, kShadowTag, kPriceTag, kWordCardTag, kCardBackTag}) {
        removeChildByTag(tag + k, true);
    }
    engine::Sprite* sign = frameSprite(row_->soldOut, {at.x, at.y + kSoldOutLift});
    sign->setScaleX(kSoldOutScaleX);
    sign->setScaleY(kSoldOutScaleY);
    // The sign takes over the price tag's number, so a child with that tag exists for sold-out
    // goods too.
    addChild(sign, kPriceZ, kPriceTag + k);
}

void ToysClothesLayer::addNewBadge(int k) {
    // Needs the price tag of item k on the layer; the caller passes only numbers from 1 to 8. A
    // good at (420, 610) has its price at (490, 530) and so its badge at (470, 640).
    const engine::Point price = childByTag(kPriceTag + k)->position() + kBadgeOffset;
    // Whole points, as the badge's place is worked out in integers.
    engine::Sprite* badge = frameSprite(row_->newBadge, {static_cast<float>(static_cast<int>(price.x)),
                                                         static_cast<float>(static_cast<int>(price.y))});
    // Stays hidden until showEveryToys fades it in after the goods.
    badge->setOpacity(0);
    addChild(badge, kPriceZ, kBadgeTag + k);
}

// ---- the appearance and the list

void ToysClothesLayer::lionSaySentense() {
    engine::audio().playEffect(row_->openingSound);
    lionSpeakAction(row_->openingSentence, kLionWordPoint);
}

void ToysClothesLayer::showEveryToys() {
    OneByOne shelf({kAppearSpacing, kAppearAfter, kAppearBurst, OneByOne::Pop::kFadeAndPop});
    for (const int tag : showOrderAry_) {
        if (engine::Node* item = childByTag(tag)) {  // not sold out
            // The shadow's tag is the item's plus 10, so tag 23 is paired with 33.
            shelf.add({item, childByTag(tag + (kShadowTag - kItemTag))});
        }
    }
    shelf.start();
    // With 8 goods the badges start at 0.7 * 8 + 1.5 = 7.1 seconds, with 6 goods at 5.7.
    const float badgesAt = kAppearSpacing * static_cast<float>(shelfCount_) + kBadgesAfter;
    for (int k = 1; k <= kItems; ++k) {
        if (engine::Node* badge = childByTag(kBadgeTag + k)) {
            badge->runAction(engine::Sequence::create({
                engine::DelayTime::create(badgesAt),
                engine::FadeTo::create(0.1f, 255),
                engine::ScaleTo::create(0.2f, 1.3f),
                engine::ScaleTo::create(0.3f, 0.9f),
                engine::ScaleTo::create(0.3f, 1.3f),
                engine::ScaleTo::create(0.2f, 1.0f),
            }));
        }
    }
    // One second after the badges start: 8.1 seconds for 8 goods, 6.7 for 6.
    after(kAppearSpacing * static_cast<float>(shelfCount_) + kListAfter, [this] { listDown(); });
}

void ToysClothesLayer::addAppearToyParticle(engine::Node* sprite) {
    kAppearBurst.play(this, sprite->position());
}

// The paper and the rows drop together in 0.5 seconds. The box waits 1.5 seconds, rises in 0.2 and
// opens 0.2 later, at 1.9 seconds, so it is open just before touches start at 2.
void ToysClothesLayer::listDown() {
    engine::audio().playEffect(kListSound);
    if (engine::Node* paper = childByTag(kListPaperTag)) {
        paper->runAction(engine::MoveTo::create(kListDropTime, row_->listPaperEnd));
    }
    showLeftList();
    if (engine::Node* box = childByTag(kBoxTag)) {
        box->runAction(engine::Sequence::create({
            engine::DelayTime::create(1.5f),
            engine::MoveTo::create(0.2f, kBoxPoint),
            engine::DelayTime::create(0.2f),
            engine::CallFunc::create([this] { changePaper(); }),
        }));
    }
    after(kTouchesAfterList, [this] { resetCanTouch(); });
}

void ToysClothesLayer::showLeftList() {
    const CounterRow& row = *row_;
    // Also stops when no good is left to draw. At least six goods are for sale, so the four or two
    // rows are filled.
    for (int r = 0; r < row.listRows && !canBuyNumAry_.empty(); ++r) {
        const std::size_t index = drawBelow(canBuyNumAry_.size());
        const int k = canBuyNumAry_[index];
        // Taking the number out keeps a good from being listed twice.
        canBuyNumAry_.erase(canBuyNumAry_.begin() + static_cast<long>(index));
        // Row 0 starts at 1305 and comes to rest at 705; row 3 starts at 1005 and rests at 405.
        const float h = kFirstRowStart - kRowStep * static_cast<float>(r);

        engine::Sprite* silhouette = frameSprite(withNumber(row.silhouette, k), {row.silhouetteX, h});
        silhouette->setScale(k == 1 ? row.firstSilhouetteScale : row.silhouetteScale);
        addChild(silhouette, kListZ, kSilhouetteTag + k);
        silhouette->runAction(engine::MoveTo::create(kListDropTime, {row.silhouetteX, h - kListDrop}));

        // Ticks sit 8 above their row, so row 0's goes from 1313 to 713. Row 2 of the toys is the
        // exception and goes from 1105 to 505.
        const float tickY = r == row.lowTickRow ? h : h + kTickLift;
        engine::Sprite* tick = frameSprite(kTick, {row.tickX, tickY});
        // The tick drops unseen; dropItem fades it in when its good is boxed.
        tick->setOpacity(0);
        addChild(tick, kListZ, kTickTag + k);
        tick->runAction(engine::MoveTo::create(kListDropTime, {row.tickX, tickY - kListDrop}));

        // Both lists start with the same goods. yesSignAry_ shrinks as goods are boxed, while
        // buyNumAry_ stays whole for the packing and the coin check.
        yesSignAry_.emplace_back(tick);
        buyNumAry_.push_back(k);
        coinCount_ += priceOf(k);
    }
    // From here on selfCheck expects a full list.
    listIsDown_ = true;
}

void ToysClothesLayer::changePaper() {
    if (engine::Sprite* box = piece(kBoxTag)) {
        // Swaps the picture on the same sprite, so the box keeps its tag and place, and the burst
        // plays at that place.
        box->setDisplayFrame(counter_frames::frameOrMissing(kOpenBox));
        addAppearToyParticle(box);
    }
}

void ToysClothesLayer::resetCanTouch() {
    // Set even while a good is carried; takesGoods tests the drag as well, so no second good can
    // be picked.
    canTouch_ = true;
    // The shelf can open while a good is still in the finger (a drop's delay and the packing's end
    // each open it); that good keeps its word card until it is let go.
    const int carried = dragTag_ != -1 ? dragTag_ - kItemTag : 0;
    // One run over tags 51 to 68 covers the word cards, 51 to 58, and their backgrounds, 61 to 68.
    // Tags without a child are passed over, such as those of sold-out goods.
    for (int tag = kWordCardTag + 1; tag <= kCardBackTag + kItems; ++tag) {
        if (carried != 0 && (tag == kWordCardTag + carried || tag == kCardBackTag + carried)) {
            continue;
        }
        if (engine::Node* card = childByTag(tag)) {
            card->runAction(engine::FadeTo::create(0.01f, 0));
        }
    }
}

}  // namespace pantrio
