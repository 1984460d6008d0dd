#include <functional>
#include <string>
#include <vector>

#include "engine/actions/IntervalActions.h"
#include "engine/core/Ptr.h"
#include "engine/scene/Node.h"
#include "engine/scheduler/Scheduler.h"
#include "tests/engine/scene/EngineFixture.h"

namespace {

using engine::Scheduler;
constexpr unsigned kForever = Scheduler::kRepeatForever;
constexpr float kFrame = 1.0f / 60;

// The frames (counted from 1) on which a timer fires.
// With `scheduler`'s timer "t" removed afterwards, for the next to take its room.
std::vector<int> fireFrames(Scheduler& scheduler, float interval, unsigned repeat, float delay,
                            const std::vector<float>& deltas) {
    int target = 0;
    int frame = 0;
    std::vector<int> fired;
    scheduler.schedule(
        &target, "t", [&](float) { fired.push_back(frame); }, interval, repeat, delay, false);
    for (float dt : deltas) {
        ++frame;
        scheduler.update(dt);
    }
    scheduler.unschedule(&target, "t");
    return fired;
}

std::vector<int> fireFrames(float interval, unsigned repeat, float delay, const std::vector<float>& deltas) {
    Scheduler scheduler;
    return fireFrames(scheduler, interval, repeat, delay, deltas);
}

std::vector<float> steady(int count, float dt = kFrame) {
    return std::vector<float>(count, dt);
}

std::vector<int> everyNth(int n, int upTo) {
    std::vector<int> out;
    for (int f = n; f <= upTo; f += n) {
        out.push_back(f);
    }
    return out;
}

struct TimerCase {
    std::string name;
    float interval;
    unsigned repeat;
    float delay;
    std::vector<float> deltas;
    std::vector<int> expected;
};

TEST(Scheduler, TimersFireOnTheFramesTheirIntervalRepeatAndDelaySay) {
    const std::vector<TimerCase> cases = {
        {"every 0.1 s for ever", 0.1f, kForever, 0, steady(20), {6, 12, 18}},
        {"repeat 2 fires three times", 0.1f, 2, 0, steady(40), {6, 12, 18}},
        {"a delay comes before the first firing", 0.25f, 1, 0.5f, steady(60), {30, 45}},
        {"interval 0 fires every frame", 0, 2, 0, steady(10), {1, 2, 3}},
        {"once after a delay", 0, 0, 0.3f, steady(40), {18}},
        {"a second on the 60 Hz grid does not drift", 1.0f, kForever, 0, steady(600), everyNth(60, 600)},
        // 0.07 s frames: 0.14 fires (0.04 left), 0.11 fires, 0.08, 0.15 fires, 0.12 fires.
        {"left-over time carries into the next period", 0.1f, kForever, 0, steady(6, 0.07f), {2, 3, 5, 6}},
        {"a long frame fires as often as it covers", 0.1f, kForever, 0, {0.35f, 0.05f}, {1, 1, 1, 2}},
        {"a long frame still honours the repeat count", 0.1f, 1, 0, {0.5f, 0.5f}, {1, 1}},
    };
    for (const TimerCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fireFrames(c.interval, c.repeat, c.delay, c.deltas), c.expected);
    }
    // Again in one scheduler, each timer taking the room of the one before (ended or removed): it
    // keeps nothing of it (count of firings, time left over, freshness).
    Scheduler reused;
    for (const TimerCase& c : cases) {
        SCOPED_TRACE("reused: " + c.name);
        EXPECT_EQ(fireFrames(reused, c.interval, c.repeat, c.delay, c.deltas), c.expected);
    }
}

TEST(Scheduler, APausedTargetKeepsItsTimeUntilResumed) {
    Scheduler scheduler;
    int target = 0;
    int frame = 0;
    std::vector<int> fired;
    scheduler.schedule(
        &target, "t", [&](float) { fired.push_back(frame); }, 0.1f, kForever, 0, false);
    const auto run = [&](int count) {
        for (int i = 0; i < count; ++i) {
            ++frame;
            scheduler.update(kFrame);
        }
    };
    run(3);
    scheduler.pauseTarget(&target);
    // Scheduling more while paused does not wake the target.
    scheduler.schedule(
        &target, "other", [&](float) { fired.push_back(-frame); }, 0, kForever, 0, false);
    run(10);
    EXPECT_TRUE(fired.empty());
    scheduler.resumeTarget(&target);
    run(3);
    EXPECT_EQ(fired, (std::vector<int>{-14, -15, 16, -16}));
}

TEST(Scheduler, CallbacksMayChangeTheScheduleSafely) {
    Scheduler scheduler;
    int target = 0;
    std::vector<std::string> log;
    int frame = 0;
    const auto note = [&](const std::string& what) { log.push_back(std::to_string(frame) + " " + what); };

    // Unschedules itself: fires once.
    scheduler.schedule(
        &target, "self",
        [&](float) {
            note("self");
            scheduler.unschedule(&target, "self");
        },
        0, kForever, 0, false);
    // Unschedules a later timer that is due in the same frame: that one does not fire.
    scheduler.schedule(
        &target, "killer",
        [&](float) {
            note("killer");
            scheduler.unschedule(&target, "victim");
        },
        0, 0, 0, false);
    scheduler.schedule(
        &target, "victim", [&](float) { note("victim"); }, 0, kForever, 0, false);
    // Adds a timer: it counts time from the next frame.
    scheduler.schedule(
        &target, "adder",
        [&](float) {
            note("adder");
            scheduler.schedule(
                &target, "added", [&](float) { note("added"); }, 0, 0, 0, false);
        },
        0, 0, 0, false);
    // Replaces itself with a slower timer under the same key.
    scheduler.schedule(
        &target, "swap",
        [&](float) {
            note("swap");
            scheduler.schedule(
                &target, "swap", [&](float) { note("slow swap"); }, 2 * kFrame, 0, 0, false);
        },
        0, 0, 0, false);

    for (frame = 1; frame <= 4; ++frame) {
        scheduler.update(kFrame);
    }
    EXPECT_EQ(
        log, (std::vector<std::string>{"1 self", "1 killer", "1 adder", "1 swap", "2 added", "3 slow swap"}));
    EXPECT_EQ(scheduler.timerCount(&target), 0u);
}

class NodeTimers : public enginetest::EngineTest {};

// Notes each update with its name.
class Ticker : public engine::Node {
public:
    Ticker(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}
    void update(float) override {
        log_->push_back(name_);
        if (onUpdate) {
            onUpdate();
        }
    }
    std::function<void()> onUpdate;

private:
    std::string name_;
    std::vector<std::string>* log_;
};

TEST_F(NodeTimers, UpdatesRunByPriorityThenOrderBeforeTimers) {
    engine::Scene* scene = runScene();
    auto* a = engine::autoreleased(new Ticker("a", &journal));
    auto* b = engine::autoreleased(new Ticker("b", &journal));
    auto* first = engine::autoreleased(new Ticker("first", &journal));
    scene->addChild(a);
    scene->addChild(b);
    scene->addChild(first);
    a->schedule("timer", [this](float) { journal.push_back("timer"); });
    a->scheduleUpdate();
    b->scheduleUpdate();
    engine().scheduler().scheduleUpdate(first, -1, false);
    frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "a", "b", "timer"}));
}

TEST_F(NodeTimers, ANodeMayRemoveItselfInItsOwnUpdateAndLeavesNoTimersBehind) {
    engine::Scene* scene = runScene();
    auto* quitter = engine::autoreleased(new Ticker("quitter", &journal));
    scene->addChild(quitter);
    quitter->scheduleUpdate();
    quitter->schedule(
        "later", [this](float) { journal.push_back("later"); }, 0.5f);
    quitter->onUpdate = [quitter] { quitter->removeFromParent(); };
    frames(1);  // the pool lets go too: the node is destroyed in this frame
    EXPECT_EQ(scene->childCount(), 0u);
    frames(60);
    EXPECT_EQ(journal, (std::vector<std::string>{"quitter"}));
    EXPECT_EQ(engine().scheduler().timerCount(quitter), 0u);
}

TEST_F(NodeTimers, PausingANodeStopsItsTimersAndActionsUntilResumed) {
    engine::Scene* scene = runScene();
    engine::Node* node = engine::Node::create();
    scene->addChild(node);
    int fired = 0;
    node->schedule(
        "tick", [&](float) { ++fired; }, 0);
    frames(2);
    node->pauseSchedulerAndActions();
    frames(5);
    EXPECT_EQ(fired, 2);
    node->resumeSchedulerAndActions();
    frames(1);
    EXPECT_EQ(fired, 3);
    node->unscheduleAllTimers();
    frames(3);
    EXPECT_EQ(fired, 3);
    EXPECT_FALSE(node->isScheduled("tick"));
}

// Unscheduling destroys the callback and what it owned. A node kept only by another timer's callback
// goes then, and its destructor unschedules its own timers while the list is being tidied; the
// scheduler must come out of that whole.
TEST_F(NodeTimers, ATimerCallbackMayHoldTheLastReferenceToANodeWithTimers) {
    struct Mortal : engine::Node {
        explicit Mortal(std::vector<std::string>* log) : log_(log) {}
        ~Mortal() override { log_->push_back("gone"); }
        std::vector<std::string>* log_;
    };
    engine::Scene* scene = runScene();
    engine::Node* holder = engine::Node::create();
    scene->addChild(holder);
    {
        engine::Ptr<engine::Node> held(engine::autoreleased(new Mortal(&journal)));
        holder->schedule(
            "keep", [held](float) {}, 1.0f);
        // Behind the holder's timer in the list, so that removing it moves these.
        for (const char* key : {"a", "b", "c"}) {
            held->schedule(
                key, [](float) {}, 1.0f);
        }
        held->scheduleUpdate();
    }
    holder->schedule("tick", [this](float) { journal.push_back("tick"); });
    frames(1);  // the pool lets go: the callback is the held node's only owner
    journal.clear();
    holder->unschedule("keep");
    EXPECT_EQ(journal, (std::vector<std::string>{"gone"}));
    frames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"gone", "tick", "tick"}));
    EXPECT_EQ(engine().scheduler().timerCount(holder), 1u);
}

// A node paused on stage stays paused when its actions are stopped, as when its timers are: a new
// action waits for the resume like the timers do.
TEST_F(NodeTimers, StoppingAPausedNodesActionsLeavesItPaused) {
    engine::Scene* scene = runScene();
    engine::Node* node = engine::Node::create();
    scene->addChild(node);
    int fired = 0;
    node->schedule("tick", [&](float) { ++fired; });
    node->runAction(engine::MoveBy::create(1, {100, 0}));
    node->pauseSchedulerAndActions();
    node->stopAllActions();
    node->runAction(engine::MoveBy::create(0.5f, {100, 0}));
    frames(30);
    EXPECT_EQ(node->position().x, 0);
    EXPECT_EQ(fired, 0);
    node->resumeSchedulerAndActions();
    frames(30);
    EXPECT_FLOAT_EQ(node->position().x, 100);
    EXPECT_EQ(fired, 30);
}

}  // namespace
