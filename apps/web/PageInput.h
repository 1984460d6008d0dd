#pragma once

#include "engine/core/Geometry.h"

namespace engine {
class Engine;
}

namespace pantrio::web {

// The page's one way into the game's input: the canvas's mouse and touch events and a scripted
// run both come through here, so a script plays exactly what a hand would. Points are design points
// (origin bottom left); the canvas callbacks convert from the letterboxed canvas first.
class PageInput {
public:
    enum class Phase { Began, Moved, Ended, Cancelled };

    explicit PageInput(engine::Engine& engine) : engine_(engine) {}

    void touch(Phase phase, int finger, engine::Point design);
    void backKey();

private:
    engine::Engine& engine_;
};

}  // namespace pantrio::web
