/*
 * Builds the result screen for a given count and rolls its two digits into place by sliding a
 * window over a strip of digits. createTheLayer picks the pictures from the count, sets each
 * digit's target and schedules scheduleCallback1, which moves one digit a tick until the targets
 * are reached and then unschedules itself. The continue button goes through menuItemTheSelected to
 * the stored callback.
 */
#include "game/quiz/MyWinLayer.h"

#include <utility>

#include "engine/actions/Composite.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/engine/Engine.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

namespace pantrio {
namespace {

constexpr const char* kDigitStrip = "winGame/number1.png";
constexpr const char* kRollKey = "scheduleCallback1";
constexpr const char* kWinSound = "winGame/winVoid.mp3";
constexpr const char* kTwoDigitSound = "winGame/numVoid.mp3";
constexpr int kZ = 600;
constexpr int kStripTop = 450;  // the top edge of digit 0 in the strip; digit d is 50 d higher
constexpr float kDigitWidth = 33;
constexpr float kDigitHeight = 50;
constexpr float kRollWindowHeight = 49;
constexpr float kRollInterval = 0.01f;
constexpr std::uint8_t kDarkness = 180;

struct Picture {
    int tag;
    const char* file;
    engine::Point position;
};

// The two faces share a tag, as do the two texts: createTheLayer adds at most one of each.
constexpr Picture kNoAnswerFace{1003, "winGame/lian1.png", {640, 600}};
constexpr Picture kGoodFace{1003, "winGame/lian2.png", {636, 506}};
constexpr Picture kKeepTrying{1004, "winGame/nuli.png", {645, 235}};
constexpr Picture kYouGot{1004, "winGame/huode.png", {640, 211}};

}  // namespace

MyWinLayer* MyWinLayer::createTheWinLayer(engine::Ref* target, Selector selector) {
    return engine::autoreleased(new MyWinLayer(), [&](MyWinLayer* layer) {
        if (!layer->init()) {
            return false;
        }
        layer->callbackTarget = target;
        layer->callbackSelector = std::move(selector);
        return true;
    });
}

void MyWinLayer::createTheLayer(int count) {
    rightCount = count;
    auto add = [this](const Picture& picture) {
        engine::Sprite* sprite = engine::Sprite::create(picture.file);
        sprite->setPosition(picture.position);
        addChild(sprite, kZ, picture.tag);
        return sprite;
    };

    addChild(engine::LayerColor::create({0, 0, 0, kDarkness}), 0);
    engine::Sprite* glow = add({kGlowTag, "winGame/guang.png", {640, 384}});
    glow->runAction(engine::RepeatForever::create(engine::RotateBy::create(6.0f, 360)));
    add({kFrameTag, "winGame/finish.png", {640, 384}});

    // Without a right answer there are no digits and nothing is scheduled. One or two right
    // answers get the text and digits but no face.
    if (count <= 0) {
        add(kNoAnswerFace);
        add(kKeepTrying);
    } else {
        if (count >= 3) {
            add(kGoodFace);
        }
        add(kYouGot);
        unitsDigit = add({kUnitsTag, kDigitStrip, {660, 211}});
        tensDigit = add({kTensTag, kDigitStrip, {620, 211}});
        for (engine::Sprite* digit : {unitsDigit, tensDigit}) {
            digit->setTextureRect({0, kStripTop, kDigitWidth, kDigitHeight});
        }
        unitsY = tensY = kStripTop;
        // A smaller y shows a higher digit. For 12 the tens stop at 450 - 50 * 1 = 400 and the
        // units at 450 - 50 * 2 = 350.
        tensTargetY = kStripTop - 50 * (count / 10 % 10);
        unitsTargetY = kStripTop - 50 * (count % 10);
        rolling_ = true;
        schedule(
            kRollKey, [this](float dt) { scheduleCallback1(dt); }, kRollInterval);
    }

    engine::MenuItemImage* next =
        engine::MenuItemImage::create("winGame/jixujixing.png", "winGame/jixujixing.png",
                                      [this](engine::Ref* item) { menuItemTheSelected(item); });
    // This tag reaches the callback as its type, so the receiver has to test for the same number.
    next->setTag(kContinueTag);
    engine::Menu* menu = engine::Menu::create({next});
    menu->setPosition(500, 120);
    addChild(menu, kZ, kMenuTag);
}

void MyWinLayer::placeWindow(engine::Sprite* digit, int top) {
    digit->setTextureRect({0, static_cast<float>(top), kDigitWidth, kRollWindowHeight});
}

void MyWinLayer::scheduleCallback1(float /*dt*/) {
    if (!rolling_) {
        return;
    }
    // The tens wait until the units have stopped. The test is for equality, so rollStep has to
    // divide 50, or the window would step over its target. For 12 the units take 10 ticks and the
    // tens 5 more.
    if (unitsY != unitsTargetY) {
        unitsY -= rollStep;
        placeWindow(unitsDigit, unitsY);
    } else if (tensY != tensTargetY) {
        tensY -= rollStep;
        placeWindow(tensDigit, tensY);
    }
    // Below 10 the tens stay at 0, so the units decide; from 10 on the tens stop last. At 10
    // itself the units don't move and the tens roll at once.
    const bool done = rightCount >= 10 ? tensY == tensTargetY : unitsY == unitsTargetY;
    if (done) {
        rolling_ = false;
        unschedule(kRollKey);
        engine::audio().playEffect(rightCount >= 10 ? kTwoDigitSound : kWinSound);
    }
}

// The target serves here only as a null check; the call itself goes through the stored function.
void MyWinLayer::menuItemTheSelected(engine::Ref* item) {
    auto* node = dynamic_cast<engine::Node*>(item);
    if (callbackTarget != nullptr && callbackSelector && node != nullptr) {
        // The callback may replace the scene that holds this layer: keep a copy to call.
        const Selector selector = callbackSelector;
        selector(node->tag());
    }
}

void MyWinLayer::onEnter() {
    engine::Layer::onEnter();
    engine::audio().playEffect(kWinSound);
}

void MyWinLayer::onExit() {
    // Ends an unfinished roll, so no tick moves the digits or plays the closing sound after the
    // layer has left.
    rolling_ = false;
    unschedule(kRollKey);
    engine::Layer::onExit();
}

}  // namespace pantrio
