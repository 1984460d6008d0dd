/*
 * Checks who is asked about a touch, who follows it and what happens when handlers come and go
 * meanwhile. The TouchDispatch tests use a bare dispatcher: input is queued, dispatchQueued
 * delivers it, and Recorder handlers note the calls in a log. The LayerInput tests go through the
 * engine instead, where a frame does the dispatching and layers register themselves according to
 * their switches and whether they are on stage.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Layer.h"
#include "tests/engine/scene/EngineFixture.h"

namespace {

using engine::Point;
using engine::Touch;
using engine::TouchDispatcher;
using Log = std::vector<std::string>;

// A plain handler that notes every call; `claims` decides its answer to a began, and `onBegan` lets
// a test act from inside the callback.
class Recorder : public engine::TouchHandler {
public:
    Recorder(std::string name, Log* log, bool claims = true)
        : name_(std::move(name)), log_(log), claims_(claims) {}

    // The note is made before the hook runs, so the log keeps its order even when the hook removes
    // or adds handlers. The answer is given after the hook, so a handler that has just removed
    // itself can still return true.
    bool onTouchBegan(Touch* t) override {
        note("began", t);
        if (onBegan) {
            onBegan();
        }
        return claims_;
    }
    void onTouchMoved(Touch* t) override { note("moved", t); }
    void onTouchEnded(Touch* t) override { note("ended", t); }
    void onTouchCancelled(Touch* t) override { note("cancelled", t); }

    std::function<void()> onBegan;

private:
    void note(const char* what, const Touch* t) {
        log_->push_back(name_ + " " + what + " " + std::to_string(t->id()));
    }
    std::string name_;
    Log* log_;
    bool claims_;
};

// Delivers a whole tap at once, the began and the end in a single dispatch.
void tap(TouchDispatcher& d, int id, Point p = {0, 0}) {
    d.queueBegan(id, p);
    d.queueEnded(id, p);
    d.dispatchQueued();
}

// Lower priority numbers are asked first, and equal ones in the order they were added, hence zeroA
// before zeroB. All four decline, so none can stop the others from being asked.
TEST(TouchDispatch, BeganAsksByPriorityThenByOrderAdded) {
    Log log;
    TouchDispatcher d;
    Recorder zeroA("zeroA", &log, false), zeroB("zeroB", &log, false), menu("menu", &log, false),
        first("first", &log, false);
    d.addTargetedHandler(&zeroA, 0, false);
    d.addTargetedHandler(&menu, TouchDispatcher::kMenuPriority, false);
    d.addTargetedHandler(&first, TouchDispatcher::kFirstPriority, false);
    d.addTargetedHandler(&zeroB, 0, false);
    // A second entry for the same handler would show up as a second zeroA began in the log.
    d.addTargetedHandler(&zeroA, -5, true);  // already there: no change
    tap(d, 1);
    EXPECT_EQ(log, (Log{"first began 1", "menu began 1", "zeroA began 1", "zeroB began 1"}));
}

TEST(TouchDispatch, OnlyClaimersFollowATouchAndTheyGetItsPath) {
    Log log;
    TouchDispatcher d;
    Recorder claims("claims", &log, true), passes("passes", &log, false);
    d.addTargetedHandler(&claims, 0, false);
    d.addTargetedHandler(&passes, 1, false);
    struct Path : engine::TouchHandler {
        std::vector<Point> seen;
        bool onTouchBegan(Touch*) override { return true; }
        void onTouchMoved(Touch* t) override {
            // A move adds the previous and the current point, the end adds the start and the last
            // point. Began at (10, 10), moved to (20, 15) and ended at (30, 20), this gives (10,
            // 10), (20, 15), (10, 10), (30, 20).
            seen.insert(seen.end(), {t->previousLocation(), t->location()});
        }
        void onTouchEnded(Touch* t) override { seen.insert(seen.end(), {t->startLocation(), t->location()}); }
        void onTouchCancelled(Touch*) override {}
    } path;
    d.addTargetedHandler(&path, 2, false);

    d.queueBegan(3, {10, 10});
    d.queueMoved(3, {20, 15});
    d.queueMoved(9, {0, 0});  // a finger nobody knows
    d.queueEnded(3, {30, 20});
    d.queueMoved(3, {40, 40});  // after its end
    d.dispatchQueued();
    EXPECT_EQ(log, (Log{"claims began 3", "passes began 3", "claims moved 3", "claims ended 3"}));
    EXPECT_EQ(path.seen, (std::vector<Point>{{10, 10}, {20, 15}, {10, 10}, {30, 20}}));
    // The unknown finger 9 and the late move of finger 3 must not leave a touch behind.
    EXPECT_EQ(d.activeTouchCount(), 0u);
}

TEST(TouchDispatch, ASwallowingClaimerStopsTheBeganOthersDoNot) {
    struct Case {
        bool claims;
        bool swallows;
        bool laterAsked;
    };
    // The later handler is left out only when the front one both claims and swallows; swallowing
    // without a claim has no effect. Priority -128 puts front before later at 0.
    for (const Case c : {Case{true, true, false}, Case{true, false, true}, Case{false, true, true}}) {
        SCOPED_TRACE(std::string("claims ") + (c.claims ? "yes" : "no") + ", swallows " +
                     (c.swallows ? "yes" : "no"));
        Log log;
        TouchDispatcher d;
        Recorder front("front", &log, c.claims), later("later", &log, true);
        d.addTargetedHandler(&front, -128, c.swallows);
        d.addTargetedHandler(&later, 0, false);
        tap(d, 1);
        const bool asked = std::find(log.begin(), log.end(), "later began 1") != log.end();
        EXPECT_EQ(asked, c.laterAsked);
    }
}

// Changes made inside a callback count at once for removals and from the next touch for additions.
// A removed handler hears no more of a touch, even one it has claimed.
TEST(TouchDispatch, HandlersRemovedOrAddedDuringDispatchAreSafe) {
    Log log;
    TouchDispatcher d;
    Recorder quitter("quitter", &log), killer("killer", &log), victim("victim", &log), late("late", &log),
        bystander("bystander", &log);
    d.addTargetedHandler(&quitter, 0, false);
    d.addTargetedHandler(&killer, 1, false);
    d.addTargetedHandler(&victim, 2, false);
    d.addTargetedHandler(&bystander, 3, false);
    quitter.onBegan = [&] { d.removeHandler(&quitter); };  // leaves inside its own began
    killer.onBegan = [&] {
        d.removeHandler(&victim);                 // one that has not been asked yet
        d.addTargetedHandler(&late, -10, false);  // would be first, but only from the next touch
        killer.onBegan = nullptr;
    };
    // quitter answers true but has left, so it gets no end. victim is removed before its turn and
    // is never asked. late is missing although -10 sorts before everyone here.
    tap(d, 1);
    EXPECT_EQ(log, (Log{"quitter began 1", "killer began 1", "bystander began 1", "killer ended 1",
                        "bystander ended 1"}));
    log.clear();
    // The hooks have done their work, so the second touch shows the settled list: late at -10
    // first, then killer at 1 and bystander at 3, with the ends in the same order.
    tap(d, 2);
    EXPECT_EQ(log, (Log{"late began 2", "killer began 2", "bystander began 2", "late ended 2",
                        "killer ended 2", "bystander ended 2"}));
}

TEST(TouchDispatch, SwitchingOffCancelsClaimedTouchesAndDropsQueuedInput) {
    Log log;
    TouchDispatcher d;
    Recorder r("r", &log);
    d.addTargetedHandler(&r, 0, false);
    d.queueBegan(1, {});
    d.dispatchQueued();
    d.queueMoved(1, {5, 5});
    // Cancels the claimed touch 1 right here and throws away the move still in the queue, which
    // therefore never shows in the log.
    d.setEnabled(false);
    // Input queued while the dispatcher is off is lost and not saved for later, so finger 2 leaves
    // no trace after switching on again.
    d.queueEnded(1, {});
    d.queueBegan(2, {});
    d.dispatchQueued();
    d.setEnabled(true);
    d.queueEnded(1, {});  // the end of a cancelled touch goes nowhere
    d.dispatchQueued();
    EXPECT_EQ(log, (Log{"r began 1", "r cancelled 1"}));
}

// The handler hears a cancel for the old touch before the new began, so it never holds two touches
// with the same id. Only the second one remains active.
TEST(TouchDispatch, AFingerDownAgainWithoutLiftingCancelsItsOldTouch) {
    Log log;
    TouchDispatcher d;
    Recorder r("r", &log);
    d.addTargetedHandler(&r, 0, false);
    d.queueBegan(1, {});
    d.queueBegan(1, {});
    d.dispatchQueued();
    EXPECT_EQ(log, (Log{"r began 1", "r cancelled 1", "r began 1"}));
    EXPECT_EQ(d.activeTouchCount(), 1u);
}

// ---- layers: registration follows the stage, the back key follows its switch

class BackLayer : public engine::Layer {
public:
    BackLayer(std::string name, Log* log) : name_(std::move(name)), log_(log) {}
    void onBackKey() override {
        log_->push_back("back " + name_);
        if (onBack) {
            onBack();
        }
    }
    bool onTouchBegan(Touch*) override {
        log_->push_back("touch " + name_);
        // The hook may take the layer out of its scene, so nothing after it reads a member of the
        // layer.
        if (onTouch) {
            onTouch();
        }
        return true;
    }
    void onTouchEnded(Touch*) override { log_->push_back("end " + name_); }
    std::function<void()> onBack;
    std::function<void()> onTouch;

private:
    std::string name_;
    Log* log_;
};

class LayerInput : public enginetest::EngineTest {
protected:
    BackLayer* layer(const std::string& name) {
        // The constructor does not call init, so it is done here. The layer is autoreleased: a
        // test that needs it after a frame must have a scene or a Ptr hold it.
        auto* l = engine::autoreleased(new BackLayer(name, &journal), [](BackLayer* b) { return b->init(); });
        return l;
    }
    TouchDispatcher& touches() { return engine().touches(); }
};

TEST_F(LayerInput, ALayerTakesTouchesOnlyWhileOnStageWithTouchesOn) {
    engine::Scene* scene = runScene();
    BackLayer* l = layer("L");
    l->setTouchEnabled(true);
    // The switch alone registers nothing; entering the stage does, and leaving it takes the
    // registration back while the switch stays on.
    EXPECT_FALSE(touches().hasHandler(l));
    scene->addChild(l);
    EXPECT_TRUE(touches().hasHandler(l));
    l->setTouchEnabled(false);
    EXPECT_FALSE(touches().hasHandler(l));
    l->setTouchEnabled(true);
    // Holds the layer while it has no parent, so that it can be added to the scene a second time.
    engine::Ptr<BackLayer> keep = l;
    l->removeFromParent(false);
    EXPECT_FALSE(touches().hasHandler(l));
    scene->addChild(l);
    EXPECT_TRUE(touches().hasHandler(l));
    l->removeFromParent();
    // With the scene's reference already gone, this drops the test's own. After the frame no
    // handler may be left in the dispatcher.
    keep.reset();
    frames(1);
    EXPECT_EQ(touches().handlerCount(), 0u);
}

TEST_F(LayerInput, ALayerMayLeaveTheSceneInsideItsOwnTouchBegan) {
    engine::Scene* scene = runScene();
    BackLayer* l = layer("L");
    l->setTouchEnabled(true);
    scene->addChild(l);
    frames(1);  // only the scene holds it now
    l->onTouch = [l] { l->removeFromParent(); };
    touches().queueBegan(1, {});
    touches().queueEnded(1, {});
    frames(1);
    // No end L follows, although the layer claimed the touch: having left the stage, it is no
    // longer a handler when the end is delivered.
    EXPECT_EQ(journal, (Log{"touch L"}));
    EXPECT_EQ(scene->childCount(), 0u);
}

TEST_F(LayerInput, TheBackKeyReachesTheLayersThatSwitchedItOn) {
    engine::Scene* scene = runScene();
    BackLayer* on = layer("on");
    BackLayer* off = layer("off");
    BackLayer* removed = layer("removed");
    // Three of the four layers must stay silent, each for its own reason: off has its switch
    // turned back, removed leaves during the callback of on, and offStage has no scene.
    for (BackLayer* l : {on, off, removed}) {
        l->setBackKeyEnabled(true);
        scene->addChild(l);
    }
    off->setBackKeyEnabled(false);
    on->onBack = [removed] { removed->removeFromParent(); };  // leaves before its turn
    BackLayer* offStage = layer("offStage");
    offStage->setBackKeyEnabled(true);
    touches().queueBackKey();
    frames(1);
    EXPECT_EQ(journal, (Log{"back on"}));
}

}  // namespace
