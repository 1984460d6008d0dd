#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/engine/Engine.h"
#include "engine/scene/Node.h"

namespace engine::test {

// A headless engine whose action manager the tests step by hand, one 1/60 s frame at a time.
// Nodes are made through the engine (so that a node's own stop/cleanup calls reach the same
// manager) but stay off stage; `run` starts actions unpaused as a running node would.
class ActionTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;

    ActionTest() : engine_(config()) {}

    static EngineConfig config() {
        EngineConfig c;
        c.assetsDir = ::testing::TempDir();
        c.writableDir = ::testing::TempDir();
        return c;
    }

    ActionManager& actions() { return engine_.actions(); }

    Action* run(Node* node, Action* action) {
        actions().addAction(action, node, false);
        return action;
    }

    // Steps `count` frames; `frame_` is the number of the frame being stepped (1 for the first).
    void frames(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i) {
            ++frame_;
            actions().update(dt);
        }
    }

    // Steps until the node has no action left; the number of frames that took (at most `limit`).
    int framesUntilIdle(Node* node, float dt = kFrame, int limit = 100000) {
        int steps = 0;
        while (actions().runningActionCount(node) > 0 && steps < limit) {
            frames(1, dt);
            ++steps;
        }
        return steps;
    }

    Engine engine_;
    int frame_ = 0;
};

}  // namespace engine::test
