#pragma once

#include <cstddef>
#include <vector>

#include "apps/pantrio-sim/Script.h"
#include "engine/core/Geometry.h"

namespace pantrio::web {

class PageInput;
class WebGame;

// A simulator script played in the page, one frame at a time, through the page's input: the lines
// are cut into the frames the simulator would run for them (a tap is down and a frame, up and a
// frame; `wait 1.5` is 90 frames), so the page's trace of a script is the simulator's.
// A screenshot line sends the canvas to the page's server under the line's file name (the page has
// no files of its own to write); wait-net lines are skipped (the page is off line). `app context-lost`
// really loses the canvas's WebGL context (the browser's WEBGL_lose_context) and holds the frames
// until the browser gives it back and the page has run the renderer initialisation, which is the
// simulator's line at the same frame.
class ScriptFeed {
public:
    explicit ScriptFeed(const std::vector<sim::Command>& commands);

    enum class Next {
        Frame,  // run the next frame
        Hold,   // no frame yet: the WebGL context is lost and not back
        Over,   // the script is over: no frame is owed
    };
    // Runs what the script does before the next frame: lines that take no frame (host, app, scene,
    // dump) and the input of the next frame.
    Next beforeFrame(WebGame& game, PageInput& input);
    // The page got its WebGL context back and ran the renderer initialisation: the script goes on.
    void contextBack() { holding_ = false; }
    [[nodiscard]] bool done() const { return next_ >= steps_.size(); }

private:
    struct Step {
        enum class What { Frame, Began, Moved, Ended, Cancelled, Back, Instant };
        What what = What::Frame;
        engine::Point at;
        int finger = 0;
        const sim::Command* command = nullptr;  // Instant: the line to run
    };
    void add(Step::What what, engine::Point at = {}, int finger = 0);

    std::vector<sim::Command> commands_;
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    bool holding_ = false;
};

}  // namespace pantrio::web
