#pragma once

#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/core/Ptr.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/app/toolkit/PageView.h"
#include "game/app/toolkit/SceneAtlases.h"
#include "game/app/toolkit/SceneKit.h"
#include "game/app/toolkit/SelfCheck.h"
#include "game/app/toolkit/TQScrollView.h"
#include "game/app/toolkit/TouchAreas.h"

namespace engine {
class Touch;
}  // namespace engine

namespace pantrio {

// The department chooser: a strip of six department pictures that the child drags sideways while
// the lion pushes it into view; a tap on a department opens its counter. The chooser is the strip's
// delegate.
//
// A tap reaches `scrollViewClick` twice: from the layer's own handler (which sees every touch first
// and counts a touch whose x moved less than 50 points as a tap, even when it dragged the strip) and
// from the strip's tap notice. The first choice sets busy; later calls only play the click.
class NewChooseLayer : public engine::Layer,
                       public TQScrollViewDelegate,
                       public SelfCheck,
                       public TouchAreas {
public:
    static engine::Scene* scene() { return SceneKit::scene<NewChooseLayer>(); }
    static NewChooseLayer* create() { return SceneKit::create<NewChooseLayer>(); }

    // The strip's offsets while it is dragged or flung.
    static constexpr float kOffsetMin = -4620;
    static constexpr float kOffsetMax = 100;

    ~NewChooseLayer() override;

    bool init() override;
    void onEnter() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;
    void onBackKey() override;

    // The chooser's frame sequence: 1..count (count..1 when reverse is non-zero), `delay` seconds a
    // frame; when repeating for ever it is kept as the lion push action.
    void init_Action(const std::string& base, int count, engine::Sprite* node, bool repeatForever,
                     int reverse, float delay);

    void initScroll();
    void lionStopAction();
    void updata(float dt);
    void backMenuClick();

    void scrollViewDidScroll(engine::ScrollView* view) override;
    void scrollViewDidZoom(engine::ScrollView* view) override;
    void scrollViewClick(TQScrollView* view, engine::Point point) override;
    void dragScrollViewSprite(engine::Point point) override;
    void scrollViewStopped(TQScrollView* view) override;
    // Each department's picture where the strip has it now (the box a tap on the strip tests),
    // named by its department ("Seafood").
    void touchAreas(std::vector<TouchArea>& out) const override;

    void selfCheck(std::vector<std::string>& faults) const override;

private:
    friend class SceneKit;
    NewChooseLayer() = default;
    void clearTouch();

    // First, so that it goes last: the kept pictures and the push animation let go of the
    // atlas before its clean-up drops the textures.
    SceneAtlases atlases_{this};
    TQScrollView* strip_ = nullptr;
    std::vector<engine::Ptr<engine::Sprite>> departments_;
    engine::Sprite* lion_ = nullptr;
    engine::Ptr<engine::Action> lionPushAction_;
    bool busy_ = false;
    int touchStartX_ = 0;
    bool touchActive_ = false;
    PageView page_;
};

}  // namespace pantrio
