#pragma once

#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "game/app/toolkit/PageView.h"
#include "game/app/toolkit/SceneAtlases.h"
#include "game/app/toolkit/SceneKit.h"
#include "game/app/toolkit/SelfCheck.h"
#include "game/app/toolkit/TouchAreas.h"

namespace engine {
class Action;
class Ref;
class Scene;
class Sprite;
class Touch;
}  // namespace engine

namespace pantrio {

// The main menu: the store's front with the lion, the big button into the store, the quiz button,
// the video button, the parents' button and the place of the more-apps board.
class TQMainLayer : public engine::Layer, public SelfCheck, public TouchAreas {
public:
    // The flag has no effect on the menu.
    static engine::Scene* scene(bool /*flag*/ = false) { return SceneKit::scene<TQMainLayer>(); }
    static TQMainLayer* create() { return SceneKit::create<TQMainLayer>(); }

    // The host's request to open the quiz (nativeToStarGame); acted on by the running main menu once a
    // second and by the department chooser. A new main menu drops a request that came before it.
    static bool isNeedTest;

    // Clock time (seconds since 1970) after which the more-apps board is shown.
    static constexpr long long kMoreAppsBoardAfter = 1508053636;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onBackKey() override;

    // The main menu's frame sequence: forward it plays 1..count three times over and then frame 1
    // (3 x count + 1 frames), reversed count..1 once; `delay` seconds a frame.
    void init_Action(const std::string& base, int count, engine::Sprite* node, bool repeatForever,
                     int reverse, float delay);

    void updata(float dt);
    void intoBigView();
    void testGame();
    void parentsRead(engine::Ref* item);
    void playShipin();
    void canClickLion();

    void selfCheck(std::vector<std::string>& faults) const override;
    // The pictures a touch presses: the big button, the quiz button, the video button, the lion
    // (their boxes, which the touch handler tests).
    void touchAreas(std::vector<TouchArea>& out) const override;

private:
    friend class SceneKit;
    TQMainLayer() = default;
    void addMoreAppsBoard();

    bool busy_ = false;
    bool lionBusy_ = false;
    bool leaving_ = false;  // the next scene is asked for
    engine::Layer* moreAppsBoard_ = nullptr;
    engine::Sprite* bigButton_ = nullptr;
    engine::Sprite* testButton_ = nullptr;
    engine::Sprite* shipinButton_ = nullptr;
    engine::Sprite* lion_ = nullptr;
    // The page view ends before the atlases are cleaned up, as the layer's destruction goes.
    SceneAtlases atlases_{this};
    PageView page_;
};

}  // namespace pantrio
