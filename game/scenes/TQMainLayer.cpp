/*
 * Builds the store-front menu and answers presses on its pictures at touch down. The big button
 * and the quiz button set busy_ and schedule their scene change for 0.3 s later, and from then on
 * the touch handler ignores further presses. The video button and the lion leave the menu usable;
 * the lion has its own flag, lionBusy_. Besides touches, a one-second timer looks at the static
 * isNeedTest and can open the quiz by itself.
 */
#include "game/scenes/TQMainLayer.h"

#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Clock.h"
#include "engine/director/Director.h"
#include "engine/engine/Engine.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "game/app/toolkit/Frames.h"
#include "game/app/toolkit/PersonalApi.h"
#include "game/app/toolkit/Roads.h"
#include "game/host/HostCalls.h"
#include "game/host/TQUmeng.h"
#include "game/host/TQUserSingleton.h"
#include "game/quiz/Fruits_TestLayer.h"
#include "game/scenes/TQStartLionLayer.h"
#include "game/services/TQMoreIconLayer.h"

namespace pantrio {
namespace {

constexpr const char* kPageName = "TQMainLayer";
constexpr const char* kAtlas = "mainSceneImg";
constexpr const char* kMusic = "homebackmusic.mp3";
constexpr const char* kClick = "pubclick.mp3";
constexpr const char* kClickBig = "pubclickBig.wav";

constexpr int kParentsItemTag = 1;
constexpr int kMoreAppsBoardZ = 100;
constexpr int kParticleZ = 150;
constexpr float kLeaveDelay = 0.3f;
constexpr float kLionRest = 2.0f;

}  // namespace

bool TQMainLayer::isNeedTest = false;

bool TQMainLayer::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    isNeedTest = false;
    TQUserSingleton::getInstance();
    page_.begin(kPageName);
    setTouchMode(engine::TouchDispatcher::kFirstPriority, false);

    // Added before the pictures are made, since createWithFrameName needs its frames to be known
    // by then.
    atlases_.add(kAtlas, this);
    busy_ = false;
    lionBusy_ = false;

    engine::Sprite* background = engine::Sprite::create("mainBj.png");
    background->setPosition(640, 384);
    addChild(background, 1);
    engine::Sprite* title = engine::Sprite::create("title.png");
    title->setPosition(640, 620);
    // The title hangs on the background, so 640, 620 is measured in the background's own space and
    // the title moves along with it.
    background->addChild(title, 1);

    // At or before the limit no board is made and moreAppsBoard_ stays null.
    if (engine::clock().now() > kMoreAppsBoardAfter) {
        addMoreAppsBoard();
    }

    struct Picture {
        const char* name;
        bool fromFrame;
        engine::Point position;
        float scale;
        int z;
        // The member that receives the row's sprite. The touch handler and touchAreas reach the
        // pictures through these members, so a row pointing at the wrong one would make a press on
        // that picture do another picture's work.
        engine::Sprite* TQMainLayer::*kept;
    };
    static constexpr Picture kPictures[] = {
        {"Unitpage_Lion1.png", true, {337, 247}, 0.9f, 4, &TQMainLayer::lion_},
        {"biscuitBigbutton.png", true, {690, 350}, 1.0f, 3, &TQMainLayer::bigButton_},
        {"starBt.png", false, {154, 487}, 1.0f, 3, &TQMainLayer::testButton_},
        {"shipinBt.png", false, {1115, 255}, 1.0f, 3, &TQMainLayer::shipinButton_},
    };
    for (const Picture& picture : kPictures) {
        engine::Sprite* sprite = picture.fromFrame ? engine::Sprite::createWithFrameName(picture.name)
                                                   : engine::Sprite::create(picture.name);
        sprite->setPosition(picture.position);
        sprite->setScale(picture.scale);
        addChild(sprite, picture.z);
        // Stores through the row's member pointer: the second row, for example, fills bigButton_.
        this->*picture.kept = sprite;
    }

    engine::MenuItemImage* parents =
        engine::MenuItemImage::create("usercenter/image/jiazhang.png", "usercenter/image/jiazhang.png",
                                      [this](engine::Ref* item) { parentsRead(item); });
    parents->setTag(kParentsItemTag);
    parents->setScale(0.7f);
    parents->setPosition(1220, 700);
    engine::Menu* menu = engine::Menu::create({parents});
    // With its anchor and position at zero the menu shares the layer's origin, so the item's 1220,
    // 700 can be read as layer coordinates.
    menu->setAnchorPoint({0, 0});
    menu->setPosition(0, 0);
    addChild(menu, 11);

    // A quiz request is polled, so it may wait up to about a second before the menu acts on it.
    schedule(
        "updata", [this](float dt) { updata(dt); }, 1.0f);
    return true;
}

void TQMainLayer::addMoreAppsBoard() {
    moreAppsBoard_ = TQMoreIconLayer::createTheMoreIcon();
    addChild(moreAppsBoard_, kMoreAppsBoardZ);
}

void TQMainLayer::onEnter() {
    engine::Layer::onEnter();
    setBackKeyEnabled(true);
    setTouchEnabled(true);
    engine::audio().playBackgroundMusic(kMusic, true);
}

void TQMainLayer::onExit() {
    engine::audio().stopBackgroundMusic();
    engine::Layer::onExit();  // removes the touch registration
}

// Tests the boxes in a fixed order. The big button wins over the quiz button, and both shut out
// the rest; the video button and the lion are tested independently, so a touch where their boxes
// overlap sets off both. The touch is claimed in every case, even while busy or when it hits
// nothing.
bool TQMainLayer::onTouchBegan(engine::Touch* touch) {
    if (busy_) {
        return true;
    }
    const engine::Point point = convertToNodeSpace(touch->location());
    if (bigButton_->boundingBox().containsPoint(point)) {
        busy_ = true;
        TQUmeng::event("main_ClickMainBtn");
        engine::ParticleSystem* sparkle = engine::ParticleSystem::create("unitBtnClick.plist");
        sparkle->setPosition(460, 422);
        sparkle->setAutoRemoveOnFinish(true);
        addChild(sparkle, kParticleZ);
        // The delay leaves the sparkle 0.3 s on screen before the scene changes. busy_ is already
        // set, so a second press cannot schedule another departure meanwhile.
        scheduleOnce(
            "intoBigView", [this](float) { intoBigView(); }, kLeaveDelay);
    } else if (testButton_->boundingBox().containsPoint(point)) {
        busy_ = true;
        scheduleOnce(
            "testGame", [this](float) { testGame(); }, kLeaveDelay);
    } else {
        if (shipinButton_->boundingBox().containsPoint(point)) {
            playShipin();
        }
        if (lion_->boundingBox().containsPoint(point) && !lionBusy_) {
            lionBusy_ = true;
            // Three frames played forward make 3 x 3 + 1 = 10 frames, which take 1.5 s at 0.15 s
            // each. The lion rests for 2 s, so the animation is over before a new press can start
            // it again.
            init_Action("Unitpage_Lion", 3, lion_, false, 0, 0.15f);
            scheduleOnce(
                "canClickLion", [this](float) { canClickLion(); }, kLionRest);
        }
    }
    return true;
}

void TQMainLayer::touchAreas(std::vector<TouchArea>& out) const {
    const struct {
        const char* name;
        const engine::Sprite* sprite;
    } pressed[] = {
        {"big button", bigButton_}, {"quiz", testButton_}, {"video", shipinButton_}, {"lion", lion_}};
    for (const auto& p : pressed) {
        // A picture that has not been made yet, as before init, is left out.
        if (p.sprite != nullptr) {
            out.push_back({p.name, p.sprite->boundingBox(), TouchArea::Kind::Tap});
        }
    }
}

void TQMainLayer::onBackKey() {
    // The back key does not change the scene; it only passes a request to the host.
    HostCalls::sendMSG_ColoseAPPDialog();
}

void TQMainLayer::init_Action(const std::string& base, int count, engine::Sprite* node, bool repeatForever,
                              int reverse, float delay) {
    std::vector<int> numbers;
    if (reverse != 0) {
        numbers = PersonalApi::frameNumbers(count, true);
    } else {
        for (int round = 0; round < 3; ++round) {
            for (int n = 1; n <= count; ++n) {
                numbers.push_back(n);
            }
        }
        // Ends on the frame the lion is first shown with. For a count of 3 the list is 1 2 3 1 2 3
        // 1 2 3 1, so a single run leaves the lion in its resting picture.
        numbers.push_back(1);
    }
    frame_kit::play(node, {frame_kit::numberedNames(base, numbers), delay, repeatForever, {}});
}

void TQMainLayer::updata(float /*dt*/) {
    // While the menu is already leaving, the request stays for the next scene that acts on it.
    if (isNeedTest && !busy_) {
        isNeedTest = false;
        testGame();
    }
}

void TQMainLayer::intoBigView() {
    // By now the timer that selfCheck looks for has fired, so this flag is what tells it that the
    // busy menu is really on its way out.
    leaving_ = true;
    engine::audio().stopBackgroundMusic();
    engine::audio().playEffect(kClick);
    engine::director().replaceScene(TQStartLionLayer::scene(), roads::throughYellow(roads::kFadeLong));
}

// Reached in two ways: from the quiz button after its delay, or straight from updata when a
// request is waiting.
void TQMainLayer::testGame() {
    leaving_ = true;
    TQUmeng::event("unit_ClickTest");
    engine::audio().stopBackgroundMusic();
    engine::audio().playEffect(kClick);
    engine::director().replaceScene(Fruits_TestLayer::scene(1), roads::throughYellow(roads::kFadeLong));
}

void TQMainLayer::parentsRead(engine::Ref* item) {
    TQUmeng::event("main_ClickParentsBtn");
    engine::audio().playEffect(kClick);
    engine::audio().playEffect(kClickBig);
    // The callback gets a plain Ref, so the cast comes before the tag can be read. The event and
    // both sounds happen for any item; only the one with the parents' tag opens the user centre.
    auto* node = dynamic_cast<engine::Node*>(item);
    if (node != nullptr && node->tag() == kParentsItemTag) {
        TQUserSingleton::getInstance()->jni_openUsercenter();
    }
}

void TQMainLayer::playShipin() {
    HostCalls::sendMSG_PlayVideo();
}

void TQMainLayer::canClickLion() {
    lionBusy_ = false;
}

void TQMainLayer::selfCheck(std::vector<std::string>& faults) const {
    // A pressed way out leaves within its short delay; a menu that stays busy would take no touch
    // ever again.
    if (busy_ && !leaving_ && !isScheduled("intoBigView") && !isScheduled("testGame")) {
        faults.push_back("the main menu is busy but goes nowhere");
    }
    // After a press only canClickLion clears the flag, so a set flag without that timer would
    // never be cleared.
    if (lionBusy_ && !isScheduled("canClickLion")) {
        faults.push_back("the main menu's lion stays busy for good");
    }
}

}  // namespace pantrio
