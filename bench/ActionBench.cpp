// How long the action manager takes to step sprites that each run a repeating move and a repeating
// turn, side by side with a hand-written loop that does the same arithmetic on the same nodes: the
// difference is what the manager itself costs. Numbers and what they mean: bench/REPORT.md.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/actions/Composite.h"
#include "engine/actions/IntervalActions.h"
#include "engine/core/Ptr.h"
#include "engine/engine/Engine.h"
#include "engine/scene/Node.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr float kMoveSeconds = 1.5f;
constexpr float kTurnSeconds = 2.0f;
constexpr engine::Point kMoveBy{40, 10};
constexpr float kTurnBy = 90;

std::unique_ptr<engine::Engine> headlessEngine() {
    engine::EngineConfig config;
    config.assetsDir = std::filesystem::temp_directory_path().string() + "/";
    config.writableDir = config.assetsDir;
    return std::make_unique<engine::Engine>(std::move(config));
}

std::vector<engine::Ptr<engine::Node>> makeNodes(long count) {
    std::vector<engine::Ptr<engine::Node>> nodes;
    nodes.reserve(static_cast<std::size_t>(count));
    for (long i = 0; i < count; ++i) {
        engine::Node* node = engine::Node::create();
        node->setPosition(static_cast<float>(i % 1280), static_cast<float>(i % 768));
        nodes.emplace_back(node);
    }
    return nodes;
}

// Every sprite: a repeating move and a repeating turn, on the engine's action manager.
void runMoveAndTurn(engine::Engine& engine, const std::vector<engine::Ptr<engine::Node>>& nodes) {
    for (const auto& node : nodes) {
        engine.actions().addAction(
            engine::RepeatForever::create(engine::MoveBy::create(kMoveSeconds, kMoveBy)), node.get(), false);
        engine.actions().addAction(
            engine::RepeatForever::create(engine::RotateBy::create(kTurnSeconds, kTurnBy)), node.get(),
            false);
    }
}

void actionManager(benchmark::State& state) {
    auto engine = headlessEngine();
    auto nodes = makeNodes(state.range(0));
    runMoveAndTurn(*engine, nodes);
    for (auto _ : state) {
        engine->actions().update(kFrame);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));  // items: sprites stepped
    engine->actions().removeAllActions();
}

// The shape the game's scenes use: a repeat of a sequence (there and back again, as a board that
// sways), stepped by the action manager. No hand-written twin: what it shows is the composite's
// own cost beside the plain repeat above.
void repeatedSequence(benchmark::State& state) {
    auto engine = headlessEngine();
    auto nodes = makeNodes(state.range(0));
    for (auto& node : nodes) {
        engine->actions().addAction(engine::RepeatForever::create(engine::Sequence::create(
                                        {engine::MoveBy::create(kMoveSeconds, kMoveBy),
                                         engine::MoveBy::create(kMoveSeconds, -kMoveBy)})),
                                    node.get(), false);
    }
    for (auto _ : state) {
        engine->actions().update(kFrame);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    engine->actions().removeAllActions();
}

// The same actions stepped straight from a plain list, without the manager: what the actions
// themselves cost.
void actionsAlone(benchmark::State& state) {
    auto engine = headlessEngine();
    auto nodes = makeNodes(state.range(0));
    std::vector<engine::Ptr<engine::Action>> actions;
    for (auto& node : nodes) {
        engine::Action* move = engine::RepeatForever::create(engine::MoveBy::create(kMoveSeconds, kMoveBy));
        engine::Action* turn = engine::RepeatForever::create(engine::RotateBy::create(kTurnSeconds, kTurnBy));
        for (engine::Action* action : {move, turn}) {
            actions.emplace_back(action);
            action->startWithTarget(node.get());
        }
    }
    for (auto _ : state) {
        for (const auto& action : actions) {
            action->step(kFrame);
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    for (const auto& action : actions) {
        action->stop();
    }
}

// The same moves and turns, written out: each sprite's two clocks, their round ends, and the node's
// position and rotation set from them, with the very arithmetic of the actions (double clocks, the
// round's end a hair early, the move's path following moves made by others), so that it leaves
// every node exactly where the actions do. `twinsAgree` checks that before anything is timed.
struct Motion {
    double moveElapsed = 0;
    double turnElapsed = 0;
    engine::Point from, last;
    float turnFrom = 0;
};

constexpr double kMoveLength = kMoveSeconds;
constexpr double kTurnLength = kTurnSeconds;

void moveTo(Motion& m, engine::Node& node, double t) {
    m.from = m.from + (node.position() - m.last);
    m.last = m.from + engine::Point{static_cast<float>(kMoveBy.x * t), static_cast<float>(kMoveBy.y * t)};
    node.setPosition(m.last);
}

void turnTo(const Motion& m, engine::Node& node, double t) {
    node.setRotation(static_cast<float>(m.turnFrom + kTurnBy * t));
}

void startMotions(std::vector<Motion>& motions, const std::vector<engine::Ptr<engine::Node>>& nodes) {
    motions.assign(nodes.size(), Motion{});
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        motions[i].from = motions[i].last = nodes[i]->position();
        motions[i].turnFrom = nodes[i]->rotation();
    }
}

[[gnu::noinline]] void stepMotions(std::vector<Motion>& motions,
                                   const std::vector<engine::Ptr<engine::Node>>& nodes) {
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        Motion& m = motions[i];
        engine::Node& node = *nodes[i];
        m.moveElapsed += static_cast<double>(kFrame);
        if (m.moveElapsed >= kMoveLength - engine::kTimeEpsilon) {
            moveTo(m, node, 1.0);
            m.from = m.last = node.position();
            m.moveElapsed -= kMoveLength;
        }
        moveTo(m, node, (m.moveElapsed > 0 ? m.moveElapsed : 0.0) / kMoveLength);
        m.turnElapsed += static_cast<double>(kFrame);
        if (m.turnElapsed >= kTurnLength - engine::kTimeEpsilon) {
            turnTo(m, node, 1.0);
            m.turnFrom = node.rotation();
            m.turnElapsed -= kTurnLength;
        }
        turnTo(m, node, (m.turnElapsed > 0 ? m.turnElapsed : 0.0) / kTurnLength);
    }
}

// Both ways over a few rounds of both motions: every position and rotation bit for bit the same.
bool twinsAgree() {
    constexpr long kSprites = 50;
    constexpr int kFrames = 500;
    auto engine = headlessEngine();
    auto byActions = makeNodes(kSprites);
    auto byHand = makeNodes(kSprites);
    runMoveAndTurn(*engine, byActions);
    std::vector<Motion> motions;
    startMotions(motions, byHand);
    for (int frame = 0; frame < kFrames; ++frame) {
        engine->actions().update(kFrame);
        stepMotions(motions, byHand);
    }
    engine->actions().removeAllActions();
    for (std::size_t i = 0; i < byHand.size(); ++i) {
        if (byHand[i]->position() != byActions[i]->position() ||
            byHand[i]->rotation() != byActions[i]->rotation()) {
            return false;
        }
    }
    return true;
}

void handWrittenLoop(benchmark::State& state) {
    static const bool agree = twinsAgree();  // once: the benchmark runs this function several times
    if (!agree) {
        state.SkipWithError("the hand-written loop does not leave the nodes where the actions do");
        return;
    }
    auto engine = headlessEngine();
    auto nodes = makeNodes(state.range(0));
    std::vector<Motion> motions;
    startMotions(motions, nodes);
    for (auto _ : state) {
        stepMotions(motions, nodes);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));  // items: sprites stepped
}

BENCHMARK(actionManager)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(repeatedSequence)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(actionsAlone)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(handWrittenLoop)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
