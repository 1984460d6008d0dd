#pragma once

#include <functional>
#include <string>

#include "engine/actions/Action.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ptr.h"
#include "engine/scene/Layer.h"
#include "game/app/toolkit/Frames.h"
#include "game/app/toolkit/PageView.h"
#include "game/app/toolkit/SceneAtlases.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

namespace pantrio {

// The frame every counter stands in: the lion in the bottom-left corner with his four reactions, the
// back button to the department chooser, and the pay button that leads to the checkout with the
// bill. A counter derives from it, calls `GameBaseLayer::init()` first in its own set-up and then
// only decides when the lion reacts and when the pay button shows.
//
//   bool MyCounter::init() {
//       if (!GameBaseLayer::init()) return false;
//       setCounterKind(4);                          // the kind the checkout knows
//       beginPageView("MyCounter");                 // ends when the layer goes
//       atlases().add("myCounterImg", this);
//       ...
//   }
//   lionHappyAction();                              // a good move
//   lionSayEnough({230, 300});                      // the goods are enough
//   void MyCounter::update(float) { syncPayButton(bill_); }   // the button follows the bill
class GameBaseLayer : public engine::Layer {
public:
    // The lion's states, as the counters read them.
    static constexpr int kSpeaking = 0;
    static constexpr int kWaiting = 1;
    static constexpr int kHappy = 2;
    static constexpr int kAngry = 3;

    static constexpr int kPayButtonTag = 998;
    static constexpr int kWordTag = 999;
    static constexpr int kPayButtonZ = 99;
    static constexpr int kLionZ = 1001;
    static constexpr int kWordZ = 1001;
    static constexpr int kBackButtonZ = 1002;
    static constexpr float kWaitInterval = 3.0f;
    // The one word picture that is a picture file rather than a frame, and stays a shorter time.
    static constexpr const char* kEnoughSentence = "PuSent_its enough.png";

    ~GameBaseLayer() override;

    bool init() override;
    void onEnter() override;
    void onBackKey() override;

    // ---- the lion's reactions; each cuts the running one short
    // Shows a word picture at the point (layer coordinates) and lets the lion speak: a frame name,
    // or the enough sentence's picture file.
    void lionSpeakAction(const std::string& picture, engine::Point point);
    void lionHappyAction();
    void lionAngryAction();
    // The lion says that it is enough: the sentence's picture at the point (layer coordinates),
    // with "pubenough.mp3".
    void lionSayEnough(engine::Point at);

    // ---- the pay button
    // Pops the pay button up. It does not look for one already there: ask `isHavePayBtn` first.
    void addPayButton();
    void removePayButton();
    [[nodiscard]] bool isHavePayBtn();
    // The per-frame rule of a counter whose bill follows its goods: above 0 the pay button shows
    // (popping up when it was not there) with the amount as the bill; at 0 it goes, and the bill is 0.
    void syncPayButton(int amount);

    // The frame sequence of the toolkit (`PersonalApi::init_Action`), as a member of the counter:
    // "<base>1.png".."<base><count>.png" (count..1 when reverse is non-zero), `delay` seconds a
    // frame, once or for ever, on the node, beside its other actions.
    engine::Action* init_Action(const std::string& base, int count, engine::Sprite* node, bool repeatForever,
                                int reverse, float delay);

    [[nodiscard]] int lionState() const { return lionState_; }
    [[nodiscard]] engine::Sprite* lion() const { return lion_; }
    [[nodiscard]] int counterKind() const { return counterKind_; }
    void setCounterKind(int kind) { counterKind_ = kind; }
    [[nodiscard]] int amountToPay() const { return amountToPay_; }
    void setAmountToPay(int amount) { amountToPay_ = amount; }

protected:
    GameBaseLayer() = default;

    // The atlases of the counter: the base's lion and whatever the counter adds. They go, with the
    // layer's children, when the layer is destroyed.
    SceneAtlases& atlases() { return atlases_; }
    // The counter's analytics page view, from now (in its set-up) to the layer's destruction.
    void beginPageView(std::string name) { page_.begin(std::move(name)); }
    // A pay button in its menu at the point, z 99, with the tag: it grows from nothing with a
    // bounce (to 1.2 in 0.5 s, to 1.0 in 0.2 s) and then pulses for ever. A counter with a pay
    // button of its own (another place, tag or callback) pops it up the same way.
    void popUpPayButton(engine::Point at, int tag, std::function<void()> pressed);
    // The endless pulse of a pay button (1.1, 1.0, 0.9, 1.0; 0.2 s a step).
    static void payButtonAction(engine::Node* node);
    // The same pulse `times` times over (a button that asks for a while and then rests).
    static void payButtonAction(engine::Node* node, unsigned times);
    // The lion's frame sequence: forward "<base>1.png".."<base><count>.png" then the rest frame,
    // reversed count..1; `delay` seconds a frame. Played once, it ends by putting the lion to wait.
    void LionAction(const std::string& base, int count, engine::Sprite* node, bool repeatForever, int reverse,
                    float delay);

private:
    // Back to the department chooser: the back button and the back key.
    void backMenuClick();
    void addLionToPosition();
    void changeLionStateToWait();
    // The idle animation, every 3 s; acts only while the lion waits.
    void lionWaitAction();
    void playRadomAudio();
    // Takes a word picture away and puts the lion at rest.
    void removeWord(engine::Sprite* word);
    // The pay button's action: to the checkout with the bill and the counter kind as they stand now.
    void clickPayButton();
    // Plays one of the reaction's three sounds, by a uniform random number modulo 3.
    static void playOneOf(const char* const (&sounds)[3]);
    // What `LionAction` plays: its frames (and the rest frame), ending in the waiting state.
    frame_kit::FrameRun lionRun(const std::string& base, int count, bool repeatForever, int reverse,
                                float delay);

    SceneAtlases atlases_{this};
    PageView page_;
    // The idle animation and its delayed sound, built once (after the atlases, which must outlive
    // the frames they hold).
    engine::Ptr<engine::Action> idle_;
    engine::Ptr<engine::Action> idleSound_;
    int counterKind_ = 0;
    int amountToPay_ = 0;
    engine::Sprite* lion_ = nullptr;
    int lionState_ = kWaiting;
};

}  // namespace pantrio
