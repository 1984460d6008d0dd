// Packing the full box: the board with its offers, one stage after the other (box looks, ribbons,
// stickers), the next button, and the board leaving for the pay button.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/actions/Composite.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/engine/Engine.h"
#include "engine/input/Touch.h"
#include "engine/scene/Sprite.h"
#include "game/app/toolkit/PersonalApi.h"
#include "game/counters/base/OneShotParticle.h"
#include "game/counters/desserts/BuyDessertsLayer.h"
#include "game/counters/desserts/DessertData.h"
#include "game/counters/desserts/NodeLists.h"

namespace pantrio {
namespace {

using namespace desserts;

constexpr const char* kBoardFrame = "s93board.png";
constexpr const char* kNextFrame = "s93back.png";
constexpr const char* kBoardUpSound = "s93board1.wav";
constexpr const char* kBoardAwaySound = "s93board2.WAV";
constexpr float kBoardWaits = 0.5f;
constexpr float kBoardRises = 0.75f;
constexpr float kBoardFalls = 1.0f;
constexpr float kPayButtonAfter = 0.5f;

std::string numbered(const char* base, int n) {
    return PersonalApi::frameName(base, n);
}

// An offer of each stage, as the player's F4 names it.
constexpr std::array<const char*, kPackingStages.size()> kOfferNames{"box look", "ribbon", "sticker"};

bool isOffer(const PackingStage& row, int tag) {
    return tag >= row.firstTag && tag < row.firstTag + row.count();
}

// The finger points at which a carried item covers the box target, for an item whose box lies about
// its position as this node's does: a look or a ribbon is carried at the finger by its position.
engine::Rect coversBoxTargetFrom(const engine::Node& item) {
    const engine::Rect box = item.boundingBox();
    const engine::Point at = item.position();
    return {kBoxTarget.x - (box.maxX() - at.x), kBoxTarget.y - (box.maxY() - at.y), box.size.width,
            box.size.height};
}

}  // namespace

void BuyDessertsLayer::boardDown() {
    engine::audio().playEffect(kBoardUpSound);
    // The packed desserts stay in the box on screen, no longer to be moved.
    boxItems.clear();
    engine::Sprite* board = engine::Sprite::createWithFrameName(kBoardFrame);
    board->setPosition(kBoardDown);
    addChild(board, kBoardZ, kBoardTag);
    board->runAction(engine::Sequence::create({
        engine::DelayTime::create(kBoardWaits),
        engine::MoveTo::create(kBoardRises, kBoardUp),
        engine::CallFunc::create([this] { addPackage1Choices(); }),
    }));
}

void BuyDessertsLayer::addPackage1Choices() {
    offer(kPackingStages.front(), 0);
    stage = stageOf(kPackingStages.front());
    setTouchEnabled(true);
}

void BuyDessertsLayer::offer(const PackingStage& row, float after) {
    for (int n = 1; n <= row.count(); ++n) {
        engine::Sprite* item = engine::Sprite::createWithFrameName(numbered(row.offered, n));
        item->setPosition(row.points[static_cast<std::size_t>(n - 1)]);
        item->setOpacity(0);
        addChild(item, kOfferZ, row.firstTag + n - 1);
        if (after > 0) {
            item->runAction(engine::Sequence::create(
                {engine::DelayTime::create(after), engine::FadeIn::create(kOfferFadeIn)}));
        } else {
            item->runAction(engine::FadeIn::create(kOfferFadeIn));
        }
    }
}

void BuyDessertsLayer::touchBeganPacking(engine::Touch* touch, engine::Point p) {
    const PackingStage* row = packingStage(stage);
    if (row == nullptr) {
        return;  // the box is full, or packed
    }
    if (engine::Node* next = childByTag(kNextButtonTag);
        next != nullptr && next->boundingBox().containsPoint(p)) {
        remove(next);
        nextStage(*row);
        return;
    }
    // The last offer under the finger is taken: the child gets a copy of it to carry.
    const auto offered = [row](const engine::Node& node, engine::Point at) {
        return isOffer(*row, node.tag()) && ItemDrag::inBox(node, at);
    };
    if (engine::Node* hit = ItemDrag::lastHit(children(), p, offered)) {
        lionHappyAction();
        engine::Sprite* copy =
            engine::Sprite::createWithFrameName(numbered(row->offered, hit->tag() - row->firstTag + 1));
        copy->setPosition(p);
        addChild(copy, kCarriedZ, hit->tag());
        drag_.pick(copy, touch, kCarriedZ);
        return;
    }
    // The stuck stickers, newest first.
    if (engine::Sprite* sticker = ItemDrag::lastHit(boxItems, p)) {
        drag_.pick(sticker, touch, kCarriedZ);
    }
}

void BuyDessertsLayer::packingAreas(const PackingStage& row, std::vector<TouchArea>& out) const {
    std::vector<const engine::Node*> offers;
    for (const engine::Ptr<engine::Node>& child : children()) {
        if (isOffer(row, child->tag()) && child.get() != drag_.item()) {
            offers.push_back(child.get());
        }
    }
    if (!drag_.carrying()) {
        if (const engine::Node* next = childByTag(kNextButtonTag)) {
            out.push_back({"next", next->boundingBox(), TouchArea::Kind::Tap});
        }
        for (const engine::Node* offered : offers) {
            out.push_back({std::string(kOfferNames[static_cast<std::size_t>(stageOf(row) - 1)]) + " " +
                               std::to_string(offered->tag() - row.firstTag + 1),
                           offered->boundingBox(), TouchArea::Kind::Tap});
        }
        for (const engine::Ptr<engine::Sprite>& stuck : boxItems) {
            out.push_back({"stuck sticker", stuck->boundingBox(), TouchArea::Kind::Tap});
        }
    }
    if (row.applied == nullptr) {
        out.push_back({"sticker area", kStickArea, TouchArea::Kind::Drop});
        return;
    }
    // The item in hand sizes the area it covers the box from; before one is taken, each offer does
    // (offers of one size share theirs).
    std::vector<engine::Rect> drawn;
    for (const engine::Node* sizer :
         drag_.carrying() ? std::vector<const engine::Node*>{drag_.item()} : offers) {
        const engine::Rect area = coversBoxTargetFrom(*sizer);
        if (std::find(drawn.begin(), drawn.end(), area) == drawn.end()) {
            drawn.push_back(area);
            out.push_back({"onto the box", area, TouchArea::Kind::Drop});
        }
    }
}

void BuyDessertsLayer::nextStage(const PackingStage& row) {
    const PackingStage* following = packingStage(stageOf(row) + 1);
    if (following == nullptr) {
        boardLeaves();
        return;
    }
    stage = stageOf(*following);
    for (const engine::Ptr<engine::Node>& child : children()) {
        if (isOffer(row, child->tag())) {
            child->stopAllActions();
            child->runAction(engine::Sequence::create({
                engine::FadeOut::create(kOfferFadeOut),
                engine::CallFuncN::create([this](engine::Node* node) { remove(node); }),
            }));
        }
    }
    offer(*following, kOfferFadeOut);
}

void BuyDessertsLayer::boardLeaves() {
    stage = kPacked;
    const PackingStage& stickers = kPackingStages.back();
    if (engine::Node* board = childByTag(kBoardTag)) {
        board->setZOrder(kCarriedZ);
        board->runAction(engine::Sequence::create({
            engine::MoveBy::create(kBoardFalls, {0, -kBoardLeaves}),
            engine::DelayTime::create(kPayButtonAfter),
            engine::CallFunc::create([this] { addPayButton(); }),
        }));
    }
    engine::audio().playEffect(kBoardAwaySound);
    // Raising a child reorders the list, so the stickers are gathered first.
    std::vector<engine::Node*> offered;
    for (const engine::Ptr<engine::Node>& child : children()) {
        if (isOffer(stickers, child->tag())) {
            offered.push_back(child.get());
        }
    }
    for (engine::Node* sticker : offered) {
        sticker->setZOrder(kCarriedZ);
        sticker->runAction(engine::MoveBy::create(kBoardFalls, {0, -kBoardLeaves}));
    }
}

void BuyDessertsLayer::touchEndedPacking(engine::Sprite* item) {
    const PackingStage* row = packingStage(stage);
    if (row == nullptr) {
        remove(item);
        return;
    }
    if (row->applied != nullptr) {
        if (item->boundingBox().containsPoint(kBoxTarget)) {
            removeChildByTag(row->appliedTag, true);
            engine::Sprite* applied =
                engine::Sprite::createWithFrameName(numbered(row->applied, item->tag() - row->firstTag + 1));
            applied->setPosition(row->appliedAt);
            applied->setScaleX(kAppliedStretch);
            addChild(applied, kAppliedZ, row->appliedTag);
            engine::audio().playEffect(row->sound);
            OneShotParticle{row->particle, kCarriedZ}.play(this, kPackingParticlePoint);
            addNextButton();
        }
        remove(item);
        return;
    }
    const engine::Point at = item->position();
    const bool onBox = at.x > kStickMinX && at.x < kStickMaxX && at.y > kStickMinY && at.y < kStickMaxY;
    // A sticker moved again is the newest one, as it is drawn on top of the others.
    eraseFrom(boxItems, item);
    if (!onBox) {
        remove(item);
        return;
    }
    addNextButton();
    engine::audio().playEffect(row->sound);
    item->setScale(kStuckScale);
    item->setZOrder(kStuckZ);
    item->setTag(kStuckTag);
    boxItems.emplace_back(item);
}

void BuyDessertsLayer::addNextButton() {
    if (childByTag(kNextButtonTag) != nullptr) {
        return;
    }
    engine::Sprite* next = engine::Sprite::createWithFrameName(kNextFrame);
    next->setPosition(kNextButtonPoint);
    addChild(next, kNextButtonZ, kNextButtonTag);
    payButtonAction(next, kNextButtonPulses);
}

void BuyDessertsLayer::remove(engine::Node* sprite) {
    sprite->removeFromParent(true);
}

}  // namespace pantrio
