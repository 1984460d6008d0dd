/*
 * Plays the entrance between the main menu and the chooser, with no input needed. One sequence on
 * the lion, started in init, holds the whole order of events: the board appears, the board goes,
 * the lion walks to the door, the next scene is asked for. The lion's looping frame animation runs
 * beside that sequence and is swapped at each stage through lionAction_. The balloons rise on
 * sequences of their own and do not affect the timing.
 */
#include "game/scenes/TQStartLionLayer.h"

#include <cstdint>

#include "engine/actions/Composite.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Random.h"
#include "engine/director/Director.h"
#include "engine/engine/Engine.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Sprite.h"
#include "game/app/toolkit/PersonalApi.h"
#include "game/app/toolkit/Roads.h"
#include "game/scenes/NewChooseLayer.h"

namespace pantrio {
namespace {

constexpr const char* kPageName = "TQStartLionLayer";
constexpr const char* kAtlas = "s90lion";
constexpr const char* kMusic = "pubmusic.mp3";

constexpr engine::Point kLionStart{326, 246};
constexpr engine::Point kDoor{689, 376};
constexpr float kBoardAfter = 0.5f;
constexpr float kBoardFor = 3.0f;
constexpr float kWalk = 1.0f;
constexpr float kBoardAbove = 50;

// Where a balloon rises, by (random mod 5).
constexpr float kBalloonX[] = {128, 384, 640, 896, 1152};
constexpr const char* kBalloonFrames = "s90Balloon000";
constexpr float kBalloonFrom = -200;
constexpr float kBalloonTo = 1000;
constexpr float kBalloonStagger = 0.1f;

// Gives a number from 0 to n - 1; n must not be 0.
unsigned draw(unsigned n) {
    return engine::random().next() % n;
}

}  // namespace

bool TQStartLionLayer::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    page_.begin(kPageName);
    atlases_.add(kAtlas, this);
    setTouchMode(engine::TouchDispatcher::kFirstPriority, false);

    engine::Sprite* background = engine::Sprite::create("mainBj.png");
    background->setPosition(640, 384);
    addChild(background, 0);
    engine::Sprite* title = engine::Sprite::create("title.png");
    title->setPosition(640, 620);
    background->addChild(title, 1);

    lion_ = engine::Sprite::createWithFrameName("s90LionPush1.png");
    lion_->setPosition(kLionStart);
    addChild(lion_, 0);

    addBalloon();

    // Counted from the start, the board shows at 0.5 s and goes at 3.5 s, and the lion reaches the
    // door at 4.5 s, when the last two calls follow without a pause.
    lion_->runAction(engine::Sequence::create({
        engine::DelayTime::create(kBoardAfter),
        engine::CallFunc::create([this] { showStenceBoard(); }),
        engine::DelayTime::create(kBoardFor),
        engine::CallFunc::create([this] { removeStenceBoard(); }),
        engine::MoveTo::create(kWalk, kDoor),
        engine::CallFunc::create([this] { openVornDoor(); }),
        engine::CallFunc::create([this] { goNextScene(); }),
    }));
    return true;
}

void TQStartLionLayer::onEnter() {
    engine::Layer::onEnter();
    setBackKeyEnabled(true);
    setTouchEnabled(true);
    engine::audio().playBackgroundMusic(kMusic, true);
}

bool TQStartLionLayer::onTouchBegan(engine::Touch* /*touch*/) {
    // Touches are claimed and ignored, so tapping does not shorten the entrance.
    return true;
}

void TQStartLionLayer::addBalloon() {
    for (int i = 0; i < kBalloons; ++i) {
        // Four draws per balloon, in this order: picture, scale, place, rise time.
        const unsigned picture = draw(7) + 1;
        // Gives 0.6, 0.7 or 0.8; the rise time below runs from 2.0 to 2.5 s in the same way. Each
        // draw is its own statement because C++ leaves the order of evaluation open for arguments
        // of a single call.
        const float scale = 0.6f + 0.1f * static_cast<float>(draw(3));
        const float x = kBalloonX[draw(5)];
        const float rise = 2.0f + 0.1f * static_cast<float>(draw(6));

        engine::Sprite* balloon = engine::Sprite::createWithFrameName(
            PersonalApi::frameName(kBalloonFrames, static_cast<int>(picture)));
        balloon->setScale(scale);
        balloon->setPosition(x, kBalloonFrom);
        addChild(balloon, 0);
        // Balloon number 2, for example, waits 0.2 s, then climbs 1200 points straight up, from
        // -200 to 1000. The removal has to be the last step, as the balloon is gone after it.
        balloon->runAction(engine::Sequence::create({
            engine::DelayTime::create(kBalloonStagger * static_cast<float>(i)),
            engine::MoveTo::create(rise, {x, kBalloonTo}),
            engine::CallFuncN::create([this](engine::Node* node) { removeBalloon(node); }),
        }));
    }
}

void TQStartLionLayer::removeBalloon(engine::Node* balloon) {
    balloon->removeFromParent(true);
}

void TQStartLionLayer::init_Action(const std::string& base, int count, engine::Sprite* node,
                                   bool repeatForever, int reverse, float delay) {
    engine::Action* action = PersonalApi::init_Action(base, count, node, repeatForever, reverse, delay);
    // Only a looping action is kept, since a single run ends by itself. The new one replaces the
    // kept one without stopping it, so stopLionAction must come first, or the old loop would run
    // on with nothing left to stop it by.
    if (repeatForever) {
        lionAction_ = action;
    }
}

void TQStartLionLayer::stopLionAction() {
    if (lionAction_) {
        // Stops just the frame loop. Stopping all of the lion's actions would also end the
        // timeline from init, which is what calls this, and the chooser would never come.
        lion_->stopAction(lionAction_.get());
        lionAction_ = nullptr;
    }
}

void TQStartLionLayer::showStenceBoard() {
    stopLionAction();
    // A round of 16 frames at 0.2 s takes 3.2 s, so the board's 3 s are over before the first
    // round is.
    init_Action("s90LionPushB", 16, lion_, true, 0, 0.2f);
    engine::Sprite* board = engine::Sprite::create("s90Sent.png");
    const engine::Size lion = lion_->contentSize();
    // The board is the lion's child and is placed in the lion's own space: centred, 50 points
    // above its top edge.
    board->setPosition(lion.width / 2, lion.height + kBoardAbove);
    lion_->addChild(board);
    engine::audio().playEffect("s90lion.mp3");
}

void TQStartLionLayer::removeStenceBoard() {
    stopLionAction();
    // The walking loop takes 0.8 s a round, so the 1 s walk that follows shows one round and a
    // quarter.
    init_Action("s90LionPush", 4, lion_, true, 0, 0.2f);
    // The board is the only child given to the lion here, so no pointer to it needs to be kept.
    lion_->removeAllChildren(true);
}

void TQStartLionLayer::openVornDoor() {
    engine::audio().playEffect("s90dooropen.mp3");
}

void TQStartLionLayer::goNextScene() {
    engine::audio().stopAllEffects();
    engine::audio().stopBackgroundMusic();
    engine::director().replaceScene(NewChooseLayer::scene(), roads::throughYellow(roads::kFadeNormal));
}

void TQStartLionLayer::selfCheck(std::vector<std::string>& faults) const {
    // The lion's timeline runs until the chooser has come: a lion without actions would leave the
    // child in front of the store for good.
    if (lion_->runningActionCount() == 0 && !engine::director().isTransitioning()) {
        faults.push_back("the entrance's lion stands still before the chooser has come");
    }
    int balloons = 0;
    for (const auto& child : children()) {
        const auto* sprite = dynamic_cast<const engine::Sprite*>(child.get());
        // The background and the lion are children too; the frame name picks out the balloons.
        if (sprite == nullptr || !sprite->frameName().starts_with(kBalloonFrames)) {
            continue;
        }
        ++balloons;
        if (sprite->position().y > kBalloonTo) {
            faults.push_back("a balloon rose past its end without going");
        }
    }
    // Fewer is normal, because each balloon removes itself at the top.
    if (balloons > kBalloons) {
        faults.push_back("the entrance shows " + std::to_string(balloons) + " balloons");
    }
}

}  // namespace pantrio
