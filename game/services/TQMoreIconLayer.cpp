/*
 * Hangs a board with a one-item menu above the top edge and runs it in an endless cycle: drop,
 * swing, wait, lift, change the picture, drop again. There is no stage variable: each stage starts
 * the next from a callback at the end of an action sequence or from the one-shot timer. The
 * pictures come from TQHttpSingleton, which also holds the place in the list, so the place
 * outlives this layer. While the feed has no icons the board stays down and the timer just starts
 * again.
 */
#include "game/services/TQMoreIconLayer.h"

#include "engine/actions/Composite.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/engine/Engine.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/PngCheck.h"
#include "engine/resources/Texture.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "game/host/HostCalls.h"
#include "game/services/TQHttpSingleton.h"

namespace pantrio {
namespace {

constexpr const char* kBoardPicture = "moreapp/more_board.png";
constexpr const char* kDefaultIcon = "moreapp/more_icon_default.png";
constexpr const char* kTouchSound = "moreapp/more.mp3";
constexpr const char* kUpTimer = "callBackTheBoardUp";
// With the factor 0.5 the lowered point is 30 units above the top edge and the raised one 200.
constexpr float kDownDrop = 60;  // times the factor, above the top edge
constexpr float kUpLift = 400;
// Counted from the start of the drop, not its end: 1.2 s of waiting and falling leave about 14.8 s
// of swinging.
constexpr float kShownFor = 16.0f;
constexpr float kSwing = 12.0f;
constexpr float kSwingTime = 2.0f;
constexpr engine::Color3B kPressedTint{166, 166, 166};

}  // namespace

TQMoreIconLayer* TQMoreIconLayer::createTheMoreIcon() {
    return engine::autoreleased(new TQMoreIconLayer(), [](TQMoreIconLayer* layer) { return layer->init(); });
}

engine::Point TQMoreIconLayer::downPoint() const {
    return {boardX, winSize.height + boardFactor * kDownDrop};
}

engine::Point TQMoreIconLayer::upPoint() const {
    return {boardX, winSize.height + boardFactor * kUpLift};
}

bool TQMoreIconLayer::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    // upPoint() and downPoint() are worked out from these three values, so they are set before the
    // board is placed.
    boardX = 100;
    winSize = engine::director().winSize();
    boardFactor = 0.5f;

    board = engine::Sprite::create(kBoardPicture);
    board->setPosition(upPoint());
    board->setAnchorPoint({0.52f, 0.67f});
    board->setScale(0.5f);
    addChild(board, 1, kBoardTag);

    // Both states use the same picture, so the tint alone shows the press; setTheIconImage() later
    // changes both together.
    engine::Sprite* normal = engine::Sprite::create(kDefaultIcon);
    engine::Sprite* selected = engine::Sprite::create(kDefaultIcon);
    selected->setColor(kPressedTint);
    iconItem = engine::MenuItemSprite::create(normal, selected,
                                              [this](engine::Ref* item) { menuItemSelected(item); });
    iconItem->setTag(kIconTag);
    iconItem->setPosition(120, 130);
    engine::Menu* menu = engine::Menu::create({iconItem});
    menu->setPosition(0, 0);
    menu->setAnchorPoint({0, 0});
    board->addChild(menu, 1, 1);

    // The picture is chosen while the board is still raised; then the drop and the timer start
    // together.
    changeTheIconImage();
    actionTheBoardDown();
    actionTheBoardUp();
    return true;
}

// The swing is started by a callback 1.2 s in, because an action that repeats for ever has no end
// and cannot be a step of a sequence.
void TQMoreIconLayer::actionTheBoardDown() {
    board->runAction(engine::Sequence::create({
        engine::DelayTime::create(0.3f),
        engine::EaseBackOut::create(engine::MoveTo::create(0.6f, downPoint())),
        engine::DelayTime::create(0.3f),
        engine::CallFunc::create([this] { actionTheBoardRepeat(); }),
    }));
}

// The first leg turns from 0 to 12, later ones cover 24 in the same 2 s. It runs until
// callBackTheBoardUp() stops it.
void TQMoreIconLayer::actionTheBoardRepeat() {
    board->runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::EaseSineInOut::create(engine::RotateTo::create(kSwingTime, kSwing)),
        engine::EaseSineInOut::create(engine::RotateTo::create(kSwingTime, -kSwing)),
    })));
}

// Moves nothing itself: it sets the timer whose callback does the lifting.
void TQMoreIconLayer::actionTheBoardUp() {
    scheduleOnce(
        kUpTimer, [this](float) { callBackTheBoardUp(); }, kShownFor);
}

void TQMoreIconLayer::callBackTheBoardUp() {
    // Nothing to change to yet: the board goes on swinging and the feed is asked again 16 s later.
    if (TQHttpSingleton::getInstance()->getIconsArray().empty()) {
        actionTheBoardUp();
        return;
    }
    // The endless swing has to stop first, or it would work against the turn back to 0 and go on
    // during the lift.
    board->stopAllActions();
    board->runAction(engine::Sequence::create({
        engine::RotateTo::create(0.3f, 0),
        engine::DelayTime::create(0.2f),
        engine::EaseBackIn::create(engine::MoveTo::create(0.6f, upPoint())),
        engine::CallFunc::create([this] { callBackTheBoardUpFinished(); }),
    }));
}

void TQMoreIconLayer::callBackTheBoardUpFinished() {
    changeTheIconImage();
    actionTheBoardUp();
    actionTheBoardDown();
}

void TQMoreIconLayer::changeTheIconImage() {
    TQHttpSingleton* feed = TQHttpSingleton::getInstance();
    const std::vector<std::string> icons = feed->getIconsArray();
    engine::log("icons count:" + std::to_string(icons.size()));
    if (icons.empty()) {
        // Returns at once when a download is already running. The board keeps its present picture
        // until a later round.
        feed->downloadTheIcons();
        return;
    }
    const int count = static_cast<int>(icons.size());
    // The feed may have dropped icons since the place was stored: a place of 5 with 3 icons left
    // starts again at 0.
    const int start = feed->iconIndex >= 0 && feed->iconIndex < count ? feed->iconIndex : 0;
    // From the feed's place to the end, then once more from the first entry.
    for (int pass = 0; pass < 2; ++pass) {
        // With 3 icons and start 2 the order is 2, then 0, 1, 2. If no file exists, picture and
        // place stay as they are.
        for (int index = pass == 0 ? start : 0; index < count; ++index) {
            const std::string& name = icons[static_cast<std::size_t>(index)];
            engine::log("changeIcon:" + name);
            if (!feed->isFileExist(name)) {
                continue;
            }
            // Moved on before the picture is checked, so a refused one is passed over next round
            // instead of blocking the rest.
            feed->iconIndex = index + 1 < count ? index + 1 : 0;
            setTheIconImage(feed->getImageIconFullPath(name));
            return;
        }
    }
}

void TQMoreIconLayer::setTheIconImage(const std::string& path) {
    engine::log("setTheIconImage:" + path);
    // Whatever the cache holds (a file of an older version, a stranger's), only a picture an icon
    // may be reaches the textures: a giant declared size would be allocated when it is drawn.
    const engine::FileRead file = engine::files().read(path);
    // An unreadable file has no data; its own problem text then leads to the same refusal.
    const std::string problem =
        file.data ? engine::pngProblem(*file.data, TQHttpSingleton::kMaxIconSide) : file.problem;
    if (!problem.empty()) {
        engine::log("setTheIconImage: refused, it " + problem);
        return;
    }
    engine::Texture* texture = engine::textures().addImage(path);
    // The sizes are divisors in the scaling below, so zero must not get through.
    if (texture == nullptr || texture->width() <= 0 || texture->height() <= 0) {
        return;
    }
    const engine::Rect whole(0, 0, static_cast<float>(texture->width()),
                             static_cast<float>(texture->height()));
    for (engine::Node* node : {iconItem->normalImage(), iconItem->selectedImage()}) {
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        if (sprite == nullptr) {
            continue;
        }
        // The icon keeps the size it is drawn at, whatever the size of the picture.
        const engine::Size shown{sprite->contentSize().width * sprite->scaleX(),
                                 sprite->contentSize().height * sprite->scaleY()};
        sprite->setTexture(texture);
        sprite->setTextureRect(whole);
        // Shown 100 wide, a 200-pixel picture gets the scale 0.5. Width and height are scaled
        // separately, so a picture of other proportions is stretched to the old shape.
        sprite->setScaleX(shown.width / whole.size.width);
        sprite->setScaleY(shown.height / whole.size.height);
    }
}

void TQMoreIconLayer::menuItemSelected(engine::Ref* item) {
    engine::audio().playEffect(kTouchSound);
    auto* node = dynamic_cast<engine::Node*>(item);
    if (node != nullptr && node->tag() == kIconTag) {
        HostCalls::sendMSG_MoreAPPClick();
    }
}

}  // namespace pantrio
