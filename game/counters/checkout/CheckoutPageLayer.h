#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ptr.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/app/toolkit/PageView.h"
#include "game/app/toolkit/SceneAtlases.h"
#include "game/app/toolkit/SceneKit.h"
#include "game/app/toolkit/SelfCheck.h"
#include "game/app/toolkit/TouchAreas.h"

namespace engine {
class Scene;
class Touch;
}  // namespace engine

namespace pantrio::checkout {
struct CounterKindRow;
}

namespace pantrio {

// The checkout, where every counter ends: the register types and says the amount, the wallet and the
// drawer open, the child drags one coin a slot while the register counts, and the lion walks in with
// the goods before the game returns to the department chooser.
//
//   director().replaceScene(CheckoutPageLayer::scene(2, 3), ...);  // two coins, from the seafood counter
//
// An amount outside 1..10 is brought to the nearest value in range (with a log line), so a wrong bill
// still gives a visit that can be paid and left. A counter kind outside 1..6 is kept (with a log
// line): the bag and the lion keep the layout's pictures, and the lion has no sentence, no goods'
// animation and no closing line.
class CheckoutPageLayer : public engine::Layer, public SelfCheck, public TouchAreas {
public:
    static engine::Scene* scene(int amount, int counterKind) {
        return SceneKit::scene<CheckoutPageLayer>(amount, counterKind);
    }
    static CheckoutPageLayer* create(int amount, int counterKind) {
        return SceneKit::create<CheckoutPageLayer>(amount, counterKind);
    }

    ~CheckoutPageLayer() override;

    using engine::Layer::init;
    bool init(int amount, int counterKind);
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;
    void onBackKey() override;

    // Every frame: one coin in hand at most, and every coin due either paid or with its slot open.
    void selfCheck(std::vector<std::string>& faults) const override;
    // The wallet's coins while one can be taken, and the open slots while a coin can be dropped:
    // each slot as the points the coin in hand (or one like it) is taken at.
    void touchAreas(std::vector<TouchArea>& out) const override;

private:
    friend class SceneKit;
    CheckoutPageLayer() = default;

    // Frames "<base><n>.png", 1..count (count..1 when reverse is non-zero), once or for ever.
    void init_Action_Rest(const std::string& base, int count, engine::Sprite* node, bool repeatForever,
                          int reverse, float delay);

    // ---- the amount
    void setInterface();
    void pushDigitalBtn();
    void pushTenDigitalBtn();
    void popDigitalBtn(int key);
    void pushBtnSound();
    void showDigitalCoin();
    void playDigitalWordSound(int n);
    void playCoinDigitalSound();

    // ---- the coins
    void walletOpen();
    void drawerOut();
    void changeCoinZorld(engine::Sprite* coin);

    // ---- the ending
    void walletClose();
    void drawerClose();
    void lionJump();
    void playLionJumoAudio();

    // To the department chooser (back button, back key, and the end of the visit). Once: a second
    // call, and every step of the visit still pending, does nothing.
    void backMenuClick();

    engine::Sprite* picture(int tag) const;
    // The row of the counter the goods come from; null for a kind the table does not know.
    [[nodiscard]] const checkout::CounterKindRow* goods() const;
    void pressKey(int key);
    // Runs `step` after `seconds` on the layer; pending steps stop when the layer leaves.
    void after(float seconds, std::function<void()> step);
    void dropCoin(engine::Sprite* coin);
    void flyBack(engine::Sprite* coin);
    void landOn(engine::Sprite* coin, engine::Sprite* slot);
    void removeCoins(float belowX);

    int dragTag = -1;
    int amount = 0;
    int counterKind = 0;
    int paidCount = 0;
    bool coinsActive = false;
    std::vector<engine::Ptr<engine::Sprite>> walletCoins;
    std::vector<engine::Ptr<engine::Sprite>> drawerSlots;

    bool leaving_ = false;
    PageView page_;
    SceneAtlases atlases_{this};
};

}  // namespace pantrio
