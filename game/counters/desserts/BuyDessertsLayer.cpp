// The dessert counter's set-up: the stock of this visit from the last one's, the shelf, the covers,
// the shelf's appearance, and the rules the counter keeps between any two frames.
#include "game/counters/desserts/BuyDessertsLayer.h"

#include <algorithm>
#include <cstdio>

#include "engine/actions/Composite.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Clock.h"
#include "engine/core/Rand48.h"
#include "engine/core/Values.h"
#include "engine/engine/Engine.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Sprite.h"
#include "game/app/toolkit/VisitState.h"
#include "game/counters/base/OneByOne.h"
#include "game/counters/base/OneShotParticle.h"
#include "game/counters/desserts/DessertData.h"
#include "game/counters/desserts/NodeLists.h"

namespace pantrio {
namespace {

using namespace desserts;

constexpr const char* kSceneFrames = "s93pics";
constexpr const char* kBackground = "s93bg.jpg";
constexpr const char* kCoverFrame = "s93foodcover.png";
constexpr const char* kSoldOut = "s93soldout.png";
constexpr const char* kNewBadge = "s92icon_new.png";
constexpr const char* kMusic = "s93bgmusic.mp3";
constexpr const char* kOpeningSentence = "s93Sent.png";
constexpr const char* kOpeningSound = "s93lion.mp3";

// The burst at each dessert as it comes onto the shelf.
constexpr OneShotParticle kAppearParticle{"wupinchuxianhou.plist", 99, 0.5f, "pubpopout.wav"};

// The shelf starts to fill 3.5 s after entering, and touch comes on one kAppearSpacing per dessert
// later.
constexpr float kShelfAfter = 3.5f;
constexpr float kAppearSpacing = 0.5f;
constexpr float kCoverFirstDelay = 0.5f;
constexpr float kCoverDelayStep = 0.5f;
constexpr float kCoverFall = 0.5f;
constexpr float kBadgeFadeIn = 0.3f;
constexpr float kBadgeWiggleStep = 0.1f;
constexpr float kBadgeWiggle = 30;

// One number of the 48-bit generator, seeded with the clock's seconds right before: the draws of
// one second all give the same number, as the counter has always drawn them.
long freshDraw() {
    engine::Rand48 generator(static_cast<long>(engine::clock().now()));
    return generator.next();
}

// The buffer holds any 32-bit price: 9 characters of prefix, at most 11 of number, 4 of ending and
// the closing zero make 25.
std::string priceTagFile(int price) {
    char name[32];
    std::snprintf(name, sizeof name, "s92_price%d.png", price);
    return name;
}

bool contains(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// Returns a reference, so a dessert without a text gets a static empty string that outlives the
// call.
const std::string& idOf(const engine::Node* dessert) {
    static const std::string none;
    const std::string* id = dessert->userText();
    return id != nullptr ? *id : none;
}

// Copies the texts out of a saved list. A null list gives an empty result, which init() takes as a
// first visit, and entries that are not texts are skipped.
std::vector<std::string> texts(const engine::RefArray* list) {
    std::vector<std::string> out;
    if (list != nullptr) {
        for (std::size_t i = 0; i < list->count(); ++i) {
            if (const auto* text = list->atAs<engine::Text>(i)) {
                out.push_back(text->value());
            }
        }
    }
    return out;
}

}  // namespace

BuyDessertsLayer::~BuyDessertsLayer() = default;

// Swaps each place with one drawn from itself and the places after it. With four entries, i = 1
// and a draw of 8, 8 % 3 = 2 gives j = 3. The divisor n - i is at least 1 inside the loop, and an
// empty list is left alone. The clock's seconds are the seed, so two shuffles within one second
// use the same draws.
void BuyDessertsLayer::randomlySort(std::vector<std::string>& list) {
    engine::Rand48 generator(static_cast<long>(engine::clock().now()));
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = i + static_cast<std::size_t>(generator.next()) % (n - i);
        std::swap(list[i], list[j]);
    }
}

// Chooses the stock, builds the shelf from it and saves it for the next visit. Frames are loaded
// before any dessert is made, and the last visit's list is copied before setFood() hands over the
// new one.
bool BuyDessertsLayer::init() {
    if (!GameBaseLayer::init()) {
        return false;
    }
    // Kind 4 is the desserts row of the checkout's table, which decides the bag and the lion's
    // goods.
    setCounterKind(4);
    stage = kChoosing;
    boxCount = 0;
    boxPlaceTaken = {};
    boxPlaceItem_ = {};
    dessertIds.clear();
    for (const Kind& kind : kKinds) {
        dessertIds.emplace_back(kind.id);
    }
    // The lion's frames came with the base.
    atlases().addFrames(kSceneFrames);

    // The shuffled copy decides the shelf's order; dessertIds keeps the order of kKinds and serves
    // later as the full list to compare with.
    std::vector<std::string> stock = dessertIds;
    randomlySort(stock);
    VisitState* visits = VisitState::shared();
    const std::vector<std::string> saved = texts(visits != nullptr ? visits->getFood() : nullptr);
    if (saved.empty()) {
        stockFirstVisit(stock);
    } else {
        stockLaterVisit(stock, saved);
    }
    // By now the stock has been cut to what is really on sale. The next visit compares its shelf
    // with this list to decide which desserts are new.
    if (visits != nullptr) {
        engine::RefArray* list = engine::RefArray::create();
        for (const std::string& id : stock) {
            list->add(engine::Text::create(id));
        }
        visits->setFood(list);
    }

    engine::Sprite* background = engine::Sprite::create(kBackground);
    background->setPosition(kScreenMiddle);
    background->setScaleX(kBackgroundStretch);
    addChild(background, kBackgroundZ);
    addCovers();
    return true;
}

// placeAllFood() stops at the first visit's places by itself; the resize makes the list that gets
// saved agree with the shelf.
void BuyDessertsLayer::stockFirstVisit(std::vector<std::string>& stock) {
    placeAllFood(stock, true);
    stock.resize(kFirstVisitPlaces);
}

// Fills the shelf first and then decides what has run out, so a sold-out sign stands where a
// dessert was placed. The second shuffle does not move anything on the shelf; it just picks which
// ids fall off the end of the list.
void BuyDessertsLayer::stockLaterVisit(std::vector<std::string>& stock,
                                       const std::vector<std::string>& saved) {
    placeAllFood(stock, false);
    // r runs from 0 to 49: below 20 two desserts are sold out, from 20 to 39 one, and from 40 up
    // none.
    const long r = freshDraw() % 50;
    randomlySort(stock);
    if (r < 20) {
        stock.resize(stock.size() - 2);
    } else if (r < 40) {
        stock.resize(stock.size() - 1);
    }
    // Walks the full list of ids and not placedDesserts, because sellOut() erases from
    // placedDesserts and would break a loop over it.
    for (const std::string& id : dessertIds) {
        if (contains(stock, id)) {
            continue;
        }
        // An id may have no dessert here, since placeAllFood() places no more than the shelf can
        // hold.
        const auto dessert =
            std::find_if(placedDesserts.begin(), placedDesserts.end(),
                         [&id](const engine::Ptr<sSprite>& d) { return idOf(d.get()) == id; });
        if (dessert != placedDesserts.end()) {
            sellOut(dessert->get());
        }
    }
    // Runs after the sold-out desserts are gone, so they get no badge. A dessert that was sold out
    // last time and is back today counts as new, as it was not in the saved list.
    for (const engine::Ptr<sSprite>& dessert : placedDesserts) {
        if (!contains(saved, idOf(dessert.get()))) {
            addNewBadge(dessert.get());
        }
    }
}

// A kind with two looks gets picture 1 or 2 from a fresh draw, so such desserts made within the
// same second share the same look. An unknown id falls back to the single-picture name.
sSprite* BuyDessertsLayer::makeDessert(const std::string& id) {
    const Kind* kind = kindOf(id);
    char frame[32];
    if (kind != nullptr && kind->twoLooks) {
        std::snprintf(frame, sizeof frame, "s93food%s_%d.png", id.c_str(),
                      static_cast<int>(freshDraw() % 2) + 1);
    } else {
        std::snprintf(frame, sizeof frame, "s93food%s.png", id.c_str());
    }
    // A missing frame leaves an empty dessert in its place, so the shelf's lists stay whole.
    sSprite* dessert = sSprite::createWithSpriteFrameName(frame);
    return dessert != nullptr ? dessert : sSprite::create();
}

// Puts entry i of the list on shelf place i, with its price tag. The dessert's tag is i + 1 and
// the price tag's is kPriceTagTag + i; sellOut() relies on this pairing. Desserts start
// transparent and are revealed by showWordOneByOne2().
void BuyDessertsLayer::placeAllFood(const std::vector<std::string>& list, bool firstVisit) {
    // Limited by both the list and the shelf, so neither is read past its end.
    const std::size_t places =
        std::min(list.size(), firstVisit ? std::size_t{kFirstVisitPlaces} : kShelf.size());
    for (std::size_t i = 0; i < places; ++i) {
        const ShelfPlace& place = kShelf[i];
        sSprite* dessert = makeDessert(list[i]);
        dessert->setUserText(list[i]);
        dessert->setPosition(place.dessert);
        dessert->homePoint = place.dessert;
        dessert->setOpacity(0);
        addChild(dessert, kDessertZ, static_cast<int>(i) + 1);
        availableDesserts.emplace_back(dessert);
        placedDesserts.emplace_back(dessert);

        const Kind* kind = kindOf(list[i]);
        engine::Sprite* tag = engine::Sprite::create(priceTagFile(kind != nullptr ? kind->price : 0));
        tag->setPosition(place.priceTag);
        addChild(tag, kPriceTagZ, kPriceTagTag + static_cast<int>(i));
        priceTags.emplace_back(tag);
    }
    // On a first visit the remaining places have no dessert at all, just a sign, so they enter
    // none of the lists.
    if (firstVisit) {
        for (const engine::Point at : kFirstVisitSoldOut) {
            engine::Sprite* sign = engine::Sprite::create(kSoldOut);
            sign->setPosition(at);
            addChild(sign, kFirstVisitSoldOutZ);
        }
    }
}

// Replaces a dessert by a sign at the same spot and takes it out of the shelf's lists. The dessert
// tagged 3 was placed with i = 2, so its price tag is found at kPriceTagTag + 2.
void BuyDessertsLayer::sellOut(sSprite* dessert) {
    engine::Sprite* sign = engine::Sprite::create(kSoldOut);
    sign->setPosition(dessert->position());
    addChild(sign, kSoldOutZ);
    // The price tag stays on screen under the sign; it only stops being one of the shelf's.
    // The list shrinks with each dessert sold out, so the tag is found by its own tag, not by the
    // list's length.
    eraseFrom(priceTags, childByTag(kPriceTagTag + dessert->tag() - 1));
    // Holds the dessert while the lists let go of it, so it stays alive until removeFromParent()
    // has returned.
    const engine::Ptr<sSprite> keep(dessert);
    eraseFrom(availableDesserts, dessert);
    eraseFrom(placedDesserts, dessert);
    dessert->removeFromParent(true);
}

// As a child of the dessert the badge moves and disappears with it, and its position is measured
// inside the dessert. It stays invisible until showWordOneByOne2() fades it in.
void BuyDessertsLayer::addNewBadge(sSprite* dessert) {
    engine::Sprite* badge = engine::Sprite::create(kNewBadge);
    badge->setPosition(kBadgeInDessert);
    badge->setOpacity(0);
    dessert->addChild(badge, kBadgeZ, kBadgeTag);
    newBadges.emplace_back(badge);
}

// The covers start in their raised position; showWordOneByOne2() finds them by tag and lets them
// fall.
void BuyDessertsLayer::addCovers() {
    for (const Cover& c : kCovers) {
        engine::Sprite* cover = engine::Sprite::createWithFrameName(kCoverFrame);
        cover->setAnchorPoint(kCoverAnchor);
        cover->setPosition(c.up);
        addChild(cover, kCoverZ, c.tag);
    }
}

// Starts the music and the lion's opening line, then queues the shelf and, once it is full, the
// touches. With eight desserts touch comes on after 3.5 + 8 * 0.5 = 7.5 s, so nothing can be taken
// while the shelf is still filling.
void BuyDessertsLayer::onEnter() {
    engine::audio().playBackgroundMusic(kMusic, true);
    lionSpeakAction(kOpeningSentence, kLionWordPoint);
    engine::audio().playEffect(kOpeningSound);
    // Counted now, before showWordOneByOne2() takes the covered desserts out of this list; they
    // need their time to appear as well.
    const float shown = kAppearSpacing * static_cast<float>(availableDesserts.size());
    runAction(engine::Sequence::create({
        engine::DelayTime::create(kShelfAfter),
        engine::CallFunc::create([this] { showWordOneByOne2(); }),
        engine::DelayTime::create(shown),
        engine::CallFunc::create([this] { mySetTouchEnable(); }),
    }));
    GameBaseLayer::onEnter();
}

// Reveals the desserts one by one, drops the covers and then shows the badges. Covered desserts
// leave availableDesserts but stay in placedDesserts, so they appear like the others and keep
// their price tags.
void BuyDessertsLayer::showWordOneByOne2() {
    OneByOne shelf({kAppearSpacing, 0, kAppearParticle, OneByOne::Pop::kFadeAndPop});
    for (const engine::Ptr<sSprite>& dessert : placedDesserts) {
        shelf.add({dessert.get()});
    }
    shelf.start();

    float delay = kCoverFirstDelay;
    for (const engine::Ptr<sSprite>& dessert : availableDesserts) {
        for (std::size_t c = 0; c < kCovers.size(); ++c) {
            // Comparing positions exactly works because the desserts were placed from these same
            // table values and have not moved yet. A cover over a sold-out place finds no dessert
            // and stays up.
            if (dessert->position() != kShelf[static_cast<std::size_t>(kCovers[c].place)].dessert) {
                continue;
            }
            engine::Node* cover = childByTag(kCovers[c].tag);
            cover->runAction(engine::Sequence::create({
                engine::DelayTime::create(delay),
                engine::EaseSineIn::create(engine::MoveBy::create(kCoverFall, {0, -kCoverDrop})),
            }));
            (c == 0 ? coveredDessert1 : coveredDessert2) = dessert;
            // Cover 0 falls after 0.5 s, and a cover met later in the loop after 1.0 s.
            if (c == 0) {
                delay += kCoverDelayStep;
            }
        }
    }
    // Erased only after the loop, which is still walking this list above.
    eraseFrom(availableDesserts, coveredDessert1.get());
    eraseFrom(availableDesserts, coveredDessert2.get());

    // One spacing after the last dessert's turn: with eight desserts, 8 * 0.5 + 0.5 = 4.5 s.
    const float badgesAfter = kAppearSpacing * static_cast<float>(placedDesserts.size()) + kAppearSpacing;
    for (const engine::Ptr<engine::Sprite>& badge : newBadges) {
        // The wiggle swings to both sides and returns to 0, so the badge ends upright. Two rounds
        // of four 0.1 s turns take 0.8 s.
        badge->runAction(engine::Sequence::create({
            engine::DelayTime::create(badgesAfter),
            engine::FadeIn::create(kBadgeFadeIn),
            engine::Repeat::create(engine::Sequence::create({
                                       engine::RotateTo::create(kBadgeWiggleStep, kBadgeWiggle),
                                       engine::RotateTo::create(kBadgeWiggleStep, 0),
                                       engine::RotateTo::create(kBadgeWiggleStep, -kBadgeWiggle),
                                       engine::RotateTo::create(kBadgeWiggleStep, 0),
                                   }),
                                   2),
        }));
    }
}

void BuyDessertsLayer::mySetTouchEnable() {
    setTouchEnabled(true);
}

bool BuyDessertsLayer::inBox(const sSprite* dessert) const {
    return holds(boxItems, dessert);
}

bool BuyDessertsLayer::available(const sSprite* dessert) const {
    return holds(availableDesserts, dessert);
}

// Compares the counter's separate records of the box, shelf and bill with each other and reports
// each disagreement; it corrects nothing.
void BuyDessertsLayer::selfCheck(std::vector<std::string>& faults) const {
    const int taken = static_cast<int>(std::count(boxPlaceTaken.begin(), boxPlaceTaken.end(), true));
    if (stage == kChoosing) {
        // A dessert lifted out of the box has given its place up and still counts.
        const auto* carried = dynamic_cast<const sSprite*>(drag_.item());
        // With three desserts in the box and one of them lifted, boxCount and boxItems stay at 3
        // while two places are taken: 2 + 1 = 3.
        const int lifted = carried != nullptr && inBox(carried) ? 1 : 0;
        if (boxCount != static_cast<int>(boxItems.size()) || boxCount != taken + lifted) {
            faults.push_back("the box counts " + std::to_string(boxCount) + " desserts but holds " +
                             std::to_string(boxItems.size()) + " with " + std::to_string(taken) +
                             " places taken");
        }
        for (const engine::Ptr<engine::Sprite>& item : boxItems) {
            const auto* dessert = dynamic_cast<const sSprite*>(item.get());
            if (dessert != nullptr && available(dessert)) {
                faults.push_back("dessert " + idOf(dessert) + " is both on the shelf and in the box");
            }
        }
    } else if (boxCount != kBoxSize || taken != kBoxSize) {
        faults.push_back("the box was closed with " + std::to_string(boxCount) + " desserts and " +
                         std::to_string(taken) + " places taken");
    }
    // The flags and the items are two parallel arrays, so code that fills or frees a place must
    // change both.
    for (std::size_t i = 0; i < boxPlaceTaken.size(); ++i) {
        if (boxPlaceTaken[i] != (boxPlaceItem_[i] != nullptr)) {
            faults.push_back("box place " + std::to_string(i) + " is " +
                             (boxPlaceTaken[i] ? "taken" : "free") + " but " +
                             (boxPlaceItem_[i] != nullptr ? "holds a dessert" : "holds none"));
        }
    }
    // The search starts behind entry i, so an item is not compared with itself.
    for (std::size_t i = 0; i < boxItems.size(); ++i) {
        if (std::find(boxItems.begin() + static_cast<long>(i) + 1, boxItems.end(), boxItems[i]) !=
            boxItems.end()) {
            faults.push_back("an item stands twice in the box's list");
        }
    }
    // Holds because placeAllFood() adds to both lists together and sellOut() removes from both.
    if (priceTags.size() != placedDesserts.size()) {
        faults.push_back("the shelf lists " + std::to_string(priceTags.size()) + " price tags for " +
                         std::to_string(placedDesserts.size()) + " desserts");
    }
    if (boxCount < 0 || boxCount > kBoxSize) {
        faults.push_back("the box counts " + std::to_string(boxCount) + " desserts");
    }
    // The prices are compared with the bill once choosing is over; until then the box may still
    // change.
    if (stage != kChoosing) {
        int bill = 0;
        for (int price : packedPrices_) {
            bill += price;
        }
        if (static_cast<int>(packedPrices_.size()) != kBoxSize || bill != amountToPay()) {
            faults.push_back("the bill is " + std::to_string(amountToPay()) + " for " +
                             std::to_string(packedPrices_.size()) + " desserts worth " +
                             std::to_string(bill));
        }
    }
    if (drag_.carrying() && engine::touches().activeTouchCount() == 0) {
        faults.push_back("an item is still carried with no finger down");
    }
}

}  // namespace pantrio
