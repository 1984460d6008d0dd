/*
 * Shows a strip of six department pictures that can be dragged or flung sideways, and opens the
 * one that is tapped. The strip handles the scrolling, while the layer remembers where a touch
 * began and treats it as a tap if it ends near the same x; the tap is then looked up in the
 * strip's moving coordinates. The chooser is left through a department, through the back button or
 * key, or for the quiz when TQMainLayer::isNeedTest is set. Each of these tests and sets busy_, so
 * only one scene change is requested.
 */
#include "game/scenes/NewChooseLayer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/actions/Composite.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/engine/Engine.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "game/app/toolkit/PersonalApi.h"
#include "game/app/toolkit/Roads.h"
#include "game/counters/desserts/BuyDessertsLayer.h"
#include "game/counters/seafood/TQSeaFoodLayer.h"
#include "game/counters/toys_clothes/BuyClothesLayer.h"
#include "game/counters/toys_clothes/BuyToysLayer.h"
#include "game/counters/vegetables_fruit/Vegetables_Fruit_Layer.h"
#include "game/host/TQUmeng.h"
#include "game/quiz/Fruits_TestLayer.h"
#include "game/scenes/TQMainLayer.h"

namespace pantrio {
namespace {

constexpr const char* kPageName = "NewChooseBuyLayer";
constexpr const char* kMusic = "pubmusic.mp3";
constexpr const char* kClick = "pubclick.mp3";
constexpr const char* kClickBig = "pubclickBig.wav";

constexpr float kLionPush = 2.0f;
constexpr float kStartOffset = 200;
// The opening slide moves the content this far to the left. selfCheck allows the same distance
// below kOffsetMin.
constexpr float kSlide = -200;
constexpr float kSlideSeconds = 2.0f;
constexpr int kBackgroundTiles = 5;
// The tiles start at -430, 850, 2130, 3410 and 4690. With tiles one step wide the background runs
// from -430 to 5970, past both ends of the 5620-point content, so pulling the strip beyond an end
// still shows background.
constexpr float kFirstTileX = -430;
constexpr float kTileStep = 1280;
constexpr float kFirstPictureX = 100;
constexpr float kPictureGap = 100;
constexpr float kPictureY = 50;
constexpr engine::Size kStripContent{5620, 768};
// A fling ends this far past either end of the strip's content. The clamp holds the strip 100 points
// past its right end, so a wider margin would leave a fling resting on the clamp until it slowed.
constexpr float kBounceMargin = NewChooseLayer::kOffsetMax;
// A touch whose x moved less than this (either way) still chooses.
constexpr int kTapReach = 50;
// Picture i gets tag 200 + i, which has to match the tag in row i of the table below; otherwise a
// tap opens another department or none.
constexpr int kFirstTag = 200;

struct Department {
    int tag;
    float fade;
    const char* event;
    // Called only once the department is chosen, so no counter's scene is built before it is
    // needed.
    engine::Scene* (*scene)();
};

// In strip order: the picture "select/item<n>.png" is row n.
constexpr Department kDepartments[] = {
    {200, roads::kFadeNormal, "BigGame_ClickSeafood", [] { return TQSeaFoodLayer::scene(); }},
    {201, roads::kFadeNormal, "BigGame_ClickDesserts", [] { return BuyDessertsLayer::scene(); }},
    {202, roads::kFadeShort, "BigGame_ClickVegetable", [] { return Vegetables_Fruit_Layer::scene(1); }},
    {203, roads::kFadeShort, "BigGame_ClickFruits", [] { return Vegetables_Fruit_Layer::scene(2); }},
    {204, roads::kFadeNormal, "BigGame_ClickCloth", [] { return BuyClothesLayer::scene(); }},
    {205, roads::kFadeNormal, "BigGame_ClickToys", [] { return BuyToysLayer::scene(); }},
};

// Cut towards zero to a whole number; a point that is no number at all counts as 0.
int wholePoints(float x) {
    // The limits keep the conversion to int within range, as converting a float that does not fit
    // is undefined. NaN and the infinities fail isfinite and give 0.
    return std::isfinite(x) ? static_cast<int>(std::clamp(x, -1e6f, 1e6f)) : 0;
}

// Returns null for a tag without a row, which the callers skip.
const Department* departmentByTag(int tag) {
    const auto* found = std::find_if(std::begin(kDepartments), std::end(kDepartments),
                                     [tag](const Department& d) { return d.tag == tag; });
    return found == std::end(kDepartments) ? nullptr : found;
}

}  // namespace

NewChooseLayer::~NewChooseLayer() {
    // The strip goes with the layer's children; it must not call back into a layer half destroyed.
    if (strip_ != nullptr) {
        strip_->setDelegate(static_cast<TQScrollViewDelegate*>(nullptr));
    }
}

bool NewChooseLayer::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    page_.begin(kPageName);
    atlases_.add("s91vornMain", this);
    atlases_.add("s91vornWord", this);
    setTouchMode(engine::TouchDispatcher::kFirstPriority, false);

    lion_ = engine::Sprite::createWithFrameName("s91LionPush1.png");
    lion_->setPosition(240, 100);
    addChild(lion_, 2);
    // The push animation started below repeats without end, so this separate two-second timer is
    // what stops it.
    lion_->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kLionPush), engine::CallFunc::create([this] { lionStopAction(); })}));
    init_Action("s91LionPush", 4, lion_, true, 0, 0.25f);

    initScroll();

    engine::MenuItemImage* back = engine::MenuItemImage::create("pubback.png", "pubback.png",
                                                                [this](engine::Ref*) { backMenuClick(); });
    engine::Menu* menu = engine::Menu::create({back});
    back->setPosition(0, 0);
    menu->setPosition(40, 718);
    addChild(menu, 5);

    busy_ = false;
    clearTouch();
    // The quiz request is a plain flag that announces nothing, so it is polled once a second; the
    // quiz may start up to a second after the flag is set.
    schedule(
        "updata", [this](float dt) { updata(dt); }, 1.0f);
    return true;
}

void NewChooseLayer::initScroll() {
    departments_.clear();
    strip_ = TQScrollView::create(engine::director().designSize());
    strip_->setPosition(0, 0);
    // Set before the first offset, because the delegate's scrollViewDidScroll is what pulls that
    // offset back into range.
    strip_->setDelegate(this);
    strip_->setTouchEnabled(true);
    strip_->setDirection(engine::ScrollView::Direction::horizontal);
    strip_->setBounceMargin(kBounceMargin);
    // Pulled back to the largest offset at once by scrollViewDidScroll.
    strip_->setContentOffset({kStartOffset, 0});

    engine::Node* content = strip_->container();
    engine::SpriteBatchNode* tiles = engine::SpriteBatchNode::create("select/bg.png", kBackgroundTiles + 1);
    for (int i = 0; i < kBackgroundTiles; ++i) {
        engine::Sprite* tile = engine::Sprite::createWithTexture(tiles->texture());
        tile->setAnchorPoint({0, 0});
        tile->setPosition(kFirstTileX + kTileStep * static_cast<float>(i), 0);
        tiles->addChild(tile);
    }
    content->addChild(tiles, 0);
    strip_->setContainerSize(kStripContent);

    float x = kFirstPictureX;
    for (int i = 0; i < static_cast<int>(std::size(kDepartments)); ++i) {
        engine::Sprite* picture = engine::Sprite::create("select/item" + std::to_string(i + 1) + ".png");
        picture->setAnchorPoint({0, 0});
        // The tag is the only link from a picture to its row; taps and touchAreas both go through
        // it.
        picture->setTag(kFirstTag + i);
        picture->setPosition(x, kPictureY);
        content->addChild(picture, 1);
        departments_.emplace_back(picture);
        // The next picture starts one gap after this one's right edge, cut to a whole point. A
        // first picture 300.5 wide gives 100 + 300.5 + 100 = 500.5, so the second starts at 500.
        x = std::trunc(x + picture->contentSize().width + kPictureGap);
    }

    addChild(strip_, 1);
    // A drag during the slide moves the content as well, and the slide goes on after the finger has
    // brought it back into range: it comes back once more when the slide ends.
    content->runAction(
        engine::Sequence::create({engine::MoveBy::create(kSlideSeconds, {kSlide, 0}),
                                  engine::CallFunc::create([this] { strip_->settleIntoRange(); })}));
}

void NewChooseLayer::onEnter() {
    engine::Layer::onEnter();
    engine::audio().playBackgroundMusic(kMusic, true);
    setBackKeyEnabled(true);
    setTouchEnabled(true);
}

void NewChooseLayer::init_Action(const std::string& base, int count, engine::Sprite* node, bool repeatForever,
                                 int reverse, float delay) {
    engine::Action* action = PersonalApi::init_Action(base, count, node, repeatForever, reverse, delay);
    // Only an endless action has to be stopped by hand, so only that one is remembered. A second
    // endless action would take its place here, and lionStopAction would no longer reach the
    // first.
    if (repeatForever) {
        lionPushAction_ = action;
    }
}

// Stops just the remembered loop, because the timer calling this runs on the same sprite. Clearing
// the handle makes a second call harmless.
void NewChooseLayer::lionStopAction() {
    if (lionPushAction_) {
        lion_->stopAction(lionPushAction_.get());
        lionPushAction_ = nullptr;
    }
    // The loop can be stopped at any of its frames, so the lion is put back on the first.
    lion_->setDisplayFrame(engine::frames().frameByName("s91LionPush1.png"));
}

bool NewChooseLayer::onTouchBegan(engine::Touch* touch) {
    // The start is kept as a whole number while the end is not, which shifts the tap limit by less
    // than a point: from 310.7 to 260.5 the difference is 310 - 260.5 = 49.5, still a tap, though
    // the finger moved 50.2.
    touchStartX_ = wholePoints(convertToNodeSpace(touch->location()).x);
    touchActive_ = true;
    return true;
}

void NewChooseLayer::onTouchMoved(engine::Touch* /*touch*/) {}

void NewChooseLayer::onTouchEnded(engine::Touch* touch) {
    const engine::Point end = convertToNodeSpace(touch->location());
    const float d = static_cast<float>(touchStartX_) - end.x;
    // Only the sideways distance counts, and exactly 50 is already a drag. If the end is not a
    // number, both comparisons fail and nothing is chosen.
    if (d > -kTapReach && d < kTapReach) {
        // The pictures are children of the strip's container, so the point is converted into its
        // coordinates; that takes the current scroll offset into account.
        scrollViewClick(strip_, strip_->container()->convertToNodeSpace(touch->location()));
    }
    clearTouch();
}

void NewChooseLayer::onTouchCancelled(engine::Touch* /*touch*/) {
    clearTouch();
}

// Runs when a touch ends and when it is cancelled, so touchActive_ does not outlive the finger;
// selfCheck reports it if it does.
void NewChooseLayer::clearTouch() {
    touchStartX_ = 0;
    touchActive_ = false;
}

void NewChooseLayer::onBackKey() {
    backMenuClick();
}

// Setting the offset brings another call of this method. That call finds x exactly on the limit,
// takes neither branch and ends the recursion, which is why both comparisons are strict.
void NewChooseLayer::scrollViewDidScroll(engine::ScrollView* view) {
    const float x = view->contentOffset().x;
    if (x > kOffsetMax) {
        view->setContentOffset({kOffsetMax, 0});
    } else if (x < kOffsetMin) {
        view->setContentOffset({kOffsetMin, 0});
    }
}

void NewChooseLayer::scrollViewDidZoom(engine::ScrollView* /*view*/) {}

void NewChooseLayer::dragScrollViewSprite(engine::Point /*point*/) {}

void NewChooseLayer::scrollViewStopped(TQScrollView* /*view*/) {}

void NewChooseLayer::touchAreas(std::vector<TouchArea>& out) const {
    constexpr std::string_view kEventPrefix = "BigGame_Click";
    for (const engine::Ptr<engine::Sprite>& picture : departments_) {
        const Department* department = departmentByTag(picture->tag());
        const engine::Node* strip = picture->parent();
        if (department == nullptr || strip == nullptr) {
            continue;
        }
        // The box is in the strip's moving container; the area is said in the layer's points.
        std::string_view name = department->event;
        // "BigGame_ClickSeafood" becomes "Seafood". The minimum matters because removing more
        // characters than the view holds is undefined.
        name.remove_prefix(std::min(name.size(), kEventPrefix.size()));
        out.push_back({std::string(name), inLayer(*this, *strip, picture->boundingBox())});
    }
}

// The sound answers every tap, even one between the pictures or while the chooser is leaving.
// After that the first picture in strip order whose box holds the point decides.
void NewChooseLayer::scrollViewClick(TQScrollView* /*view*/, engine::Point point) {
    engine::audio().playEffect(kClickBig);
    if (busy_) {
        return;
    }
    for (const engine::Ptr<engine::Sprite>& picture : departments_) {
        if (!picture->boundingBox().containsPoint(point)) {
            continue;
        }
        stopAllActions();
        engine::audio().playEffect(kClickBig);
        const Department* department = departmentByTag(picture->tag());
        if (department == nullptr) {
            continue;
        }
        TQUmeng::event(department->event);
        // Set before the scene change is requested, so a tap, the back key or the timer during the
        // fade cannot request another.
        busy_ = true;
        engine::audio().stopAllEffects();
        engine::audio().stopBackgroundMusic();
        engine::director().replaceScene(department->scene(), roads::throughYellow(department->fade));
        return;
    }
}

void NewChooseLayer::updata(float /*dt*/) {
    // While the chooser is already leaving, the request stays for the next scene that acts on it.
    if (TQMainLayer::isNeedTest && !busy_) {
        // Cleared when it is acted on, so the same request does not start the quiz again on the
        // next return to the chooser. Mode 2 makes the quiz lead back here.
        TQMainLayer::isNeedTest = false;
        busy_ = true;
        engine::director().replaceScene(Fruits_TestLayer::scene(2), roads::throughYellow(roads::kFadeLong));
    }
}

void NewChooseLayer::backMenuClick() {
    if (busy_) {
        return;
    }
    busy_ = true;
    // Effects are stopped before the click is played, so the click itself is not cut off.
    engine::audio().stopAllEffects();
    engine::audio().playEffect(kClick);
    engine::audio().stopBackgroundMusic();
    engine::director().replaceScene(TQMainLayer::scene(true), roads::throughYellow(roads::kFadeNormal));
}

void NewChooseLayer::selfCheck(std::vector<std::string>& faults) const {
    // These checks make sense only with no finger on the screen; during a touch the same states
    // are normal.
    if (engine::touches().activeTouchCount() == 0) {
        if (touchActive_) {
            faults.push_back("the chooser follows a touch while no finger is down");
        }
        if (strip_->heldTouchCount() != 0 || strip_->isDragging()) {
            faults.push_back("the strip holds a finger while no finger is down");
        }
    }
    const float x = strip_->contentOffset().x;
    // The slide can carry the content up to 200 points below the lower limit when a drag has
    // already brought it there, until settleIntoRange runs. It never moves the content to the
    // right, so the upper limit gets no allowance.
    if (x < kOffsetMin - std::fabs(kSlide) || x > kOffsetMax) {
        faults.push_back("the strip's offset " + std::to_string(x) + " is outside " +
                         std::to_string(kOffsetMin) + " to " + std::to_string(kOffsetMax));
    }
    // Left alone (no finger, no fling, no return, the slide over), the strip shows only its content.
    const bool resting = strip_->heldTouchCount() == 0 && !strip_->isFlinging() && !strip_->isRelocating() &&
                         strip_->container()->runningActionCount() == 0;
    // These limits come from the strip's content and are narrower than the clamp at the right end,
    // so they are tested only at rest: a drag or fling may pass them for a while.
    const float low = strip_->minContainerOffset().x;
    const float high = strip_->maxContainerOffset().x;
    if (resting && (x < low || x > high)) {
        faults.push_back("the strip rests at offset " + std::to_string(x) + ", past its content (" +
                         std::to_string(low) + " to " + std::to_string(high) + ")");
    }
}

}  // namespace pantrio
