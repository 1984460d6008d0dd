/*
 * Runs the director frame by frame on the engine test fixture and checks what becomes of scenes,
 * fades, touches, actions and timers. Probe layers and callbacks write short notes into a shared
 * journal, and the tests compare that journal with the expected order. Scene requests and queued
 * touches take effect when a frame runs, so a test queues something, calls frames(n) and then
 * reads the journal. A frame is 1/60 s here, which is where the frame counts come from: a 0.5 s
 * fade lasts 30 frames.
 */
#include <string>
#include <vector>

#include "engine/actions/Composite.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/director/Application.h"
#include "engine/director/Renderer.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Layer.h"
#include "tests/engine/scene/EngineFixture.h"

namespace {

using engine::FadeTransition;
using engine::Scene;
constexpr engine::Color3B kYellow{252, 204, 80};

// A layer that notes its lifecycle and the touches it gets (it claims every touch).
class ProbeLayer : public engine::Layer {
public:
    // Returns an autoreleased layer, so a scene must take it with addChild before the pool drains.
    // The log is a plain pointer that the destructor still writes to, so it has to outlive the
    // layer.
    static ProbeLayer* create(std::string name, std::vector<std::string>* log) {
        auto* layer = new ProbeLayer(std::move(name), log);
        return engine::autoreleased(layer, [](ProbeLayer* l) { return l->init(); });
    }
    ~ProbeLayer() override { note("dtor"); }
    bool init() override {
        if (!Layer::init()) {
            return false;
        }
        // Only turns the switch on. Touches arrive once the layer is on stage and the dispatcher
        // is enabled.
        setTouchEnabled(true);
        return true;
    }
    // The note is written before the base class acts, so the journal shows the order in which the
    // calls arrive.
    void onEnter() override {
        note("enter");
        Layer::onEnter();
    }
    void onExit() override {
        note("exit");
        Layer::onExit();
    }
    // Claiming the touch is what makes this layer receive a cancel later, when a fade switches
    // touches off.
    bool onTouchBegan(engine::Touch*) override {
        note("touch");
        return true;
    }
    void onTouchCancelled(engine::Touch*) override { note("cancel"); }

private:
    ProbeLayer(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}
    void note(const std::string& what) { log_->push_back(what + " " + name_); }
    std::string name_;
    std::vector<std::string>* log_;
};

class DirectorTest : public enginetest::EngineTest {
protected:
    Scene* sceneOf(const std::string& name) {
        Scene* scene = Scene::create();
        scene->addChild(ProbeLayer::create(name, &journal));
        return scene;
    }
    // Queues a whole tap but delivers nothing; the layers hear of it in the next frame that
    // dispatches touches.
    void tap() {
        engine().touches().queueBegan(1, {100, 100});
        engine().touches().queueEnded(1, {100, 100});
    }
    // Empties the journal as it returns it, so the next check sees only what was noted since.
    std::vector<std::string> take() { return std::exchange(journal, {}); }
};

using Log = std::vector<std::string>;

// A request only stores the scene: nothing is running until a frame passes. At the swap the old
// scene exits and is destroyed before the new one enters, so two scenes are never on stage
// together.
TEST_F(DirectorTest, ReplacementWithoutFadeSwapsOnTheNextFrameOldExitThenDestroyedThenNewEnter) {
    director().runWithScene(sceneOf("A"));
    EXPECT_EQ(director().runningScene(), nullptr);
    frames(1);
    EXPECT_EQ(take(), (Log{"enter A"}));

    director().replaceScene(sceneOf("B"));
    EXPECT_TRUE(take().empty());
    frames(1);
    EXPECT_EQ(take(), (Log{"exit A", "dtor A", "enter B"}));

    const auto scenes = events("scene");
    ASSERT_EQ(scenes.size(), 2u);
    // The time is 0 because the event is written at the request, before the first frame has moved
    // time on. The layer field names the class of the scene's layer, not the scene.
    EXPECT_EQ(scenes[0], R"({"t":0,"ev":"scene","op":"run","layer":"ProbeLayer","transition":"none"})");
    EXPECT_NE(scenes[1].find(R"("op":"replace","layer":"ProbeLayer","transition":"none"})"),
              std::string::npos);
}

TEST_F(DirectorTest, AFadeSwapsAtItsMiddleAndKeepsTouchesOffForItsWholeDuration) {
    Scene* a = sceneOf("A");
    director().runWithScene(a);
    // Actions and timers of the old scene do not keep it alive past the swap.
    a->runAction(engine::RepeatForever::create(engine::RotateBy::create(1, 90)));
    // Together with the endless rotation this gives the old scene an action and a timer that never
    // finish. If either held a reference past the swap, dtor A would be missing from the notes of
    // frame 15.
    a->schedule("tick", [](float) {});
    frames(1);
    engine().touches().queueBegan(7, {10, 10});  // A claims a finger that is still down at the fade
    frames(1);
    take();

    director().replaceScene(sceneOf("B"), FadeTransition{0.5f, kYellow});
    EXPECT_NE(
        events("scene").back().find(
            R"("op":"replace","layer":"ProbeLayer","transition":"fade","color":[252,204,80],"duration":0.5})"),
        std::string::npos)
        << events("scene").back();
    // At 60 frames a second 0.5 s is 30 frames. Alpha climbs by 1/15 a frame to 1 at frame 15,
    // where the scenes change behind the full colour, then falls: frame 20 gives 2 - 20/15, about
    // 0.67. On frame 30 the fade is already over, so its state is checked after the loop.
    for (int frame = 1; frame <= 30; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        if (frame == 20) {
            tap();  // in the fade: dropped
        }
        frames(1);
        const auto state = director().transitionState();
        if (frame < 30) {
            EXPECT_TRUE(director().isTransitioning());
            EXPECT_TRUE(state.active);
            EXPECT_EQ(state.color, kYellow);
            EXPECT_FALSE(engine().touches().isEnabled());
            const float rising = static_cast<float>(frame) / 15;
            EXPECT_NEAR(state.alpha, frame <= 15 ? rising : 2 - rising, 1e-3);
        }
        if (frame == 1) {
            // The finger A claimed before the fade is cancelled by now, since touches are off
            // until the fade ends and its lifting could not be delivered.
            EXPECT_EQ(take(), (Log{"cancel A"}));
        } else if (frame == 15) {
            EXPECT_EQ(take(), (Log{"exit A", "dtor A", "enter B"}));
        } else {
            EXPECT_TRUE(take().empty());
        }
    }
    EXPECT_FALSE(director().isTransitioning());
    EXPECT_FALSE(director().transitionState().active);
    EXPECT_TRUE(engine().touches().isEnabled());
    tap();
    frames(1);
    EXPECT_EQ(take(), (Log{"touch B"}));
}

// C is replaced by D while both wait, so it is destroyed without ever entering, even before the
// swap to B at frame 6. D does not cut the fade short: 3 + 9 frames finish it, and the frame after
// that brings D on.
TEST_F(DirectorTest, ARequestDuringAFadeWaitsForItsEndAndTheNewestWins) {
    director().runWithScene(sceneOf("A"));
    frames(1);
    director().replaceScene(sceneOf("B"), FadeTransition{0.2f, engine::colors::white});  // 12 frames
    frames(3);
    director().replaceScene(sceneOf("C"));
    director().replaceScene(sceneOf("D"));
    frames(9);
    EXPECT_FALSE(director().isTransitioning());
    EXPECT_EQ(take(), (Log{"enter A", "dtor C", "exit A", "dtor A", "enter B"}));
    frames(1);
    EXPECT_EQ(take(), (Log{"exit B", "dtor B", "enter D"}));
}

TEST_F(DirectorTest, PausedTimeStopsActionsTimersAndFadesButNotTouches) {
    Scene* a = sceneOf("A");
    director().runWithScene(a);
    frames(1);
    engine::Node* mover = engine::Node::create();
    a->addChild(mover);
    mover->runAction(engine::MoveBy::create(1, {60, 0}));
    int ticks = 0;
    mover->schedule("tick", [&](float) { ++ticks; });
    director().replaceScene(sceneOf("B"), FadeTransition{0.5f, engine::colors::white});
    // One running frame sets the values the pause must preserve: the mover goes 60/60 = 1 unit,
    // the timer ticks once and alpha becomes 1/15.
    frames(1);
    take();

    director().pause();
    const double before = director().uptime();
    const float alpha = director().transitionState().alpha;
    frames(30);
    // Uptime runs on during a pause, 30 frames being 0.5 s, while the position, the tick count and
    // the alpha keep their values.
    EXPECT_NEAR(director().uptime() - before, 0.5, 1e-4);
    EXPECT_NEAR(mover->position().x, 1, 1e-3);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(director().transitionState().alpha, alpha);
    EXPECT_TRUE(take().empty());  // not even the swap

    director().resume();
    // One fade frame passed before the pause, so 14 more reach the middle at frame 15 and the next
    // 15 finish the fade. The mover goes away with scene A at the swap and must not be read after
    // it.
    frames(14);
    EXPECT_EQ(take(), (Log{"exit A", "dtor A", "enter B"}));
    frames(15);
    tap();
    frames(1);
    EXPECT_EQ(take(), (Log{"touch B"}));
    // Touches are still delivered while paused; only the things driven by scene time stand still.
    director().pause();
    tap();
    frames(1);
    EXPECT_EQ(take(), (Log{"touch B"}));
}

TEST_F(DirectorTest, AStoppedFrameLoopOnlyCountsTime) {
    Scene* a = sceneOf("A");
    director().runWithScene(a);
    frames(1);
    int ticks = 0;
    a->schedule("tick", [&](float) { ++ticks; });
    const auto framesBefore = director().frameCount();
    // Stronger than a pause: frames are not counted and touches are not dispatched either, so the
    // tap below stays in the queue until the loop starts again.
    director().stopAnimation();
    tap();
    frames(10);
    EXPECT_EQ(director().frameCount(), framesBefore);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(take(), (Log{"enter A"}));
    director().startAnimation();
    frames(1);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(take(), (Log{"touch A"}));  // the queued tap was kept for the next frame that runs
}

TEST_F(DirectorTest, EndingReleasesTheSceneOnTheNextFrameAndIgnoresLaterRequests) {
    director().runWithScene(sceneOf("A"));
    frames(1);
    // Like a scene request, the end waits for the next frame, so code that calls it can finish
    // while its scene is still there.
    director().end();
    EXPECT_FALSE(director().hasEnded());
    frames(1);
    EXPECT_TRUE(director().hasEnded());
    EXPECT_EQ(director().runningScene(), nullptr);
    // The request is dropped after the end: B never enters and is destroyed once its autorelease
    // reference goes. No scene event is written for it, which leaves just the one from the run.
    director().replaceScene(sceneOf("B"));
    frames(2);
    EXPECT_EQ(take(), (Log{"enter A", "exit A", "dtor A", "dtor B"}));
    EXPECT_EQ(events("scene").size(), 1u);
}

TEST_F(DirectorTest, ShuttingTheEngineDownTakesTheRunningSceneOffStage) {
    director().runWithScene(sceneOf("A"));
    frames(1);
    shutDown();
    // The journal belongs to the fixture, not to the engine, so it can still be read after the
    // shutdown and holds the notes made during it.
    EXPECT_EQ(journal, (Log{"enter A", "exit A", "dtor A"}));
}

// Notes when it draws, to place drawing in the frame.
class NotingRenderer : public engine::Renderer {
public:
    explicit NotingRenderer(std::vector<std::string>* log) : log_(log) {}
    void drawFrame(engine::Director&) override { log_->push_back("draw"); }

private:
    std::vector<std::string>* log_;
};

TEST_F(DirectorTest, AFrameDeliversTouchesThenStepsActionsThenTimersThenDraws) {
    Scene* a = sceneOf("A");
    director().runWithScene(a);
    frames(1);
    take();
    NotingRenderer renderer(&journal);
    director().setRenderer(&renderer);
    // The action, the timer and the touch are set up in a different order from the one expected,
    // so the journal shows the order of the frame's phases and not the order of these calls. A
    // delay of 0 makes the timer due in the very next frame.
    a->runAction(engine::CallFunc::create([this] { journal.push_back("action"); }));
    a->scheduleOnce(
        "timer", [this](float) { journal.push_back("timer"); }, 0);
    engine().touches().queueBegan(1, {5, 5});
    frames(1);
    // The renderer is a local object and the fixture's director outlives it, so it is taken out
    // before the test returns.
    director().setRenderer(nullptr);
    EXPECT_EQ(journal, (Log{"touch A", "action", "timer", "draw"}));
}

TEST_F(DirectorTest, PixelsMapToTheDesignAreaByExactFit) {
    director().setFrameSize({640, 480});
    EXPECT_TRUE(director().hasView());
    EXPECT_EQ(director().winSize(), (engine::Size{1280, 768}));
    // The axes scale separately, 1280/640 = 2 and 768/480 = 1.6, and y is flipped because pixels
    // count down from the top while the design area counts up from the bottom. Pixel (320, 240)
    // becomes (640, 768 - 384) = (640, 384).
    const auto topLeft = director().pixelToDesign({0, 0});
    const auto bottomRight = director().pixelToDesign({640, 480});
    const auto middle = director().pixelToDesign({320, 240});
    EXPECT_EQ(topLeft, (engine::Point{0, 768}));
    EXPECT_EQ(bottomRight, (engine::Point{1280, 0}));
    EXPECT_EQ(middle, (engine::Point{640, 384}));
}

class Launcher : public engine::Application {
public:
    // Succeeds for the first launch only, so the true that run() returns below comes from this
    // result.
    bool applicationDidFinishLaunching() override { return ++launches == 1; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    int launches = 0;
};

TEST(Application, TheOneApplicationIsKnownWhileItLives) {
    EXPECT_EQ(engine::Application::instance(), nullptr);
    {
        Launcher app;
        EXPECT_EQ(engine::Application::instance(), &app);
        EXPECT_TRUE(app.run());
        EXPECT_EQ(app.launches, 1);
    }
    EXPECT_EQ(engine::Application::instance(), nullptr);
}

}  // namespace

// A layer that starts a delayed call and a one-shot timer, both of `delay`, when touched, and notes
// the simulated time at which each goes off.
class DelayOnTouchLayer : public engine::Layer {
public:
    static DelayOnTouchLayer* create(std::vector<double>* fired) {
        return engine::autoreleased(new DelayOnTouchLayer(fired), [](DelayOnTouchLayer* l) {
            if (!l->init()) {
                return false;
            }
            l->setTouchEnabled(true);
            return true;
        });
    }
    bool onTouchBegan(engine::Touch*) override {
        // Uptime at the touch is the base for both delays: the action and the timer start in the
        // same callback with the same length, so they must go off at the same time.
        touchedAt = engine::director().uptime();
        runAction(engine::Sequence::create({engine::DelayTime::create(0.3f), engine::CallFunc::create([this] {
                                                fired_->push_back(engine::director().uptime());
                                            })}));
        scheduleOnce(
            "once", [this](float) { fired_->push_back(engine::director().uptime()); }, 0.3f);
        return true;
    }
    // Stays -1 until a touch arrives.
    double touchedAt = -1;

private:
    explicit DelayOnTouchLayer(std::vector<double>* fired) : fired_(fired) {}
    std::vector<double>* fired_;
};

TEST_F(DirectorTest, TimeStartedByATouchOrAnEnteringSceneCountsFromTheNextFrame) {
    // The frame a touch arrives in carries the time that passed before it: a 0.3 s delay started
    // then must end 0.3 s after the touch, not a frame sooner.
    std::vector<double> fired;
    Scene* scene = Scene::create();
    auto* layer = DelayOnTouchLayer::create(&fired);
    scene->addChild(layer);
    // Started while the scene is being made, before it runs: counts from the frame after it enters.
    double enteredAt = -1;
    // Runs on the scene itself before it is on stage, so the time until it enters must not be
    // counted against the 0.5 s.
    scene->runAction(engine::Sequence::create({engine::DelayTime::create(0.5f), engine::CallFunc::create([&] {
                                                   fired.push_back(director().uptime());
                                               })}));
    director().runWithScene(scene);
    frames(1);
    enteredAt = director().uptime();
    frames(9);
    engine().touches().queueBegan(1, {100, 100});
    // The touch arrives in the 11th frame, so its 0.3 s, or 18 frames, end in the 29th. The scene
    // entered in the 1st, so its 30 frames end in the 31st. That fixes the order of the three
    // entries, and 50 frames in all leave room for them.
    frames(40);
    ASSERT_EQ(fired.size(), 3u);
    EXPECT_NEAR(fired[0], layer->touchedAt + 0.3, 1e-6);
    EXPECT_NEAR(fired[1], layer->touchedAt + 0.3, 1e-6);
    EXPECT_NEAR(fired[2], enteredAt + 0.5, 1e-6);
}
