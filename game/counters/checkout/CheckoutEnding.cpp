// The checkout's ending: wallet and drawer close, the receipt prints, the bag is handed over and the
// lion walks in with the goods, says his line and takes the child back to the chooser.
#include <limits>

#include "engine/actions/Composite.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Random.h"
#include "engine/engine/Engine.h"
#include "engine/scene/Sprite.h"
#include "game/counters/checkout/CheckoutPageLayer.h"
#include "game/counters/checkout/CheckoutSteps.h"
#include "game/counters/checkout/CheckoutTables.h"

namespace pantrio {
namespace {

using namespace checkout;

constexpr const char* kWalletSound = "s97bagopen.mp3";
constexpr const char* kDrawerSound = "s97drawer.wav";
constexpr const char* kLionCheer = "s97checklion1.mp3";     // an even draw
constexpr const char* kLionCheerOdd = "s97checklion2.mp3";  // an odd draw

constexpr float kCloseFrame = 0.01f;
constexpr int kNoteFrames = 4;
constexpr float kNoteFrame = 0.3f;
constexpr int kLionFrames = 4;
constexpr float kLionFrame = 0.2f;
// Coins left of this line are the ones still in the wallet.
constexpr float kWalletRight = 400;
constexpr float kClosingLineAfter = 1.0f;
constexpr float kLeaveAfterClosingLine = 3.0f;

}  // namespace

void CheckoutPageLayer::removeCoins(float belowX) {
    for (int tag = kFirstCoinTag; tag < kFirstCoinTag + kCoinCount; ++tag) {
        engine::Node* coin = childByTag(tag);
        if (coin != nullptr && coin->position().x < belowX) {
            removeChild(coin);
        }
    }
}

void CheckoutPageLayer::walletClose() {
    engine::audio().playEffect(kWalletSound);
    init_Action_Rest("s97_Wallet", 2, picture(kWalletTag), false, 1, kCloseFrame);
    removeCoins(kWalletRight);
}

void CheckoutPageLayer::drawerClose() {
    engine::audio().playEffect(kDrawerSound);
    init_Action_Rest("s97_Drawer", 2, picture(kDrawerTag), false, 1, kCloseFrame);
    init_Action_Rest("s97_Note", kNoteFrames, picture(kNoteTag), false, 0, kNoteFrame);
    removeCoins(std::numeric_limits<float>::infinity());
    for (const Track& track : kEnding) {
        runTrack(childByTag(track.tag), track);
    }
    after(kLionJumpAfter, [this] { lionJump(); });
}

void CheckoutPageLayer::lionJump() {
    engine::audio().playEffect(engine::random().next() % 2 == 1 ? kLionCheerOdd : kLionCheer);
    // A kind the table does not know brings no goods: the lion stays as he walked in, with no
    // sentence.
    if (const CounterKindRow* row = goods()) {
        init_Action_Rest(row->lionBase, kLionFrames, picture(kLionTag), true, 0, kLionFrame);
        engine::Sprite* sentence = picture(kWordTag);
        showFrame(sentence, row->sentence);
        runTrack(sentence, kSentence);
    }
    runAction(engine::Sequence::create({
        engine::DelayTime::create(kClosingLineAfter),
        engine::CallFunc::create([this] { playLionJumoAudio(); }),
        engine::DelayTime::create(kLeaveAfterClosingLine),
        engine::CallFunc::create([this] { backMenuClick(); }),
    }));
}

void CheckoutPageLayer::playLionJumoAudio() {
    if (const CounterKindRow* row = goods()) {
        engine::audio().playEffect(row->closingSound);
    }
}

}  // namespace pantrio
