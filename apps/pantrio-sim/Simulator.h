#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "apps/pantrio-sim/Options.h"
#include "engine/core/Geometry.h"

namespace engine {
class Engine;
class HttpTransport;
}  // namespace engine

namespace pantrio::sim {

// Draws the running scene into the picture file `file` (PNG). Returns false and says why in
// `error` when it cannot. A renderer backend provides it; without one, `screenshot` lines are
// skipped with a note on standard error.
//
//   sim->setScreenshotHook([](engine::Engine& e, const std::string& file, std::string& error) {
//       return drawScreenshot(e.director(), e.textures(), file, error);
//   });
using ScreenshotHook =
    std::function<bool(engine::Engine& engine, const std::string& file, std::string& error)>;

// Makes what carries the requests of a run with --network on. The program gives one that loads the
// network library on the first request; in-process users give one of their own.
using TransportFactory = std::function<std::unique_ptr<engine::HttpTransport>()>;

// Where the trace goes and where notes go.
struct Output {
    std::ostream* trace = nullptr;  // the trace lines, if any
    bool recordTrace = false;       // keep the lines in memory as well (Engine::trace().lines())
    std::ostream* notes = nullptr;  // skipped screenshots, wait-net time-outs... (null: standard error)
    TransportFactory transports;    // with --network on (null: every request fails as off line)
};

// The game booted headless the way the Android host boots it, driven by virtual time. One frame is
// `Director::mainLoop(1/60 s)`; every operation below runs whole frames and returns between them,
// which is where the host's callbacks arrive on a device too.
//
//   std::string error;
//   auto sim = Simulator::boot(options, {&std::cout}, error);
//   sim->wait(1.0);
//   sim->tap({640, 384});
//   sim->dump();
class Simulator {
public:
    static constexpr int kFramesPerSecond = 60;

    // Makes the engine (folders, seed, fixed clock, desktop host, trace) and calls the game's
    // native initialisation with the surface size. Null, with `error` set, when the writable folder
    // cannot be made.
    [[nodiscard]] static std::unique_ptr<Simulator> boot(const Options& options, Output output,
                                                         std::string& error);
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    [[nodiscard]] engine::Engine& engine() { return *engine_; }
    [[nodiscard]] const Options& options() const { return options_; }
    // The writable folder in use (the temporary one when none was given).
    [[nodiscard]] const std::string& writableDir() const { return writableDir_; }

    // One frame: a movie end the host owes is reported first, then the director's main loop.
    void frame();
    void frames(long count);
    // round(seconds * 60) frames.
    void wait(double seconds);

    // Touches in design points, with the first finger unless told another. Each queues its event
    // and runs one frame, so the game has seen it when the call returns; a tap is down, one frame,
    // up, one frame.
    void tap(engine::Point at);
    void down(engine::Point at, int finger = 0);
    void move(engine::Point to, int finger = 0);
    void up(engine::Point at, int finger = 0);
    // The touch taken away from the game (as when a dialog of the host comes over it).
    void cancel(engine::Point at);
    // Down at `from` (one frame), then round(seconds * 60) frames (at least one) each with a move a
    // step further along the line, the last one at `to`, then up at `to` (one frame).
    void drag(engine::Point from, engine::Point to, double seconds);
    // The back key, delivered in one frame.
    void back();

    // The app's lifecycle: background and foreground go to the game at once; a lost context calls
    // the native initialisation again with the same surface size.
    void enterBackground();
    void enterForeground();
    void loseContext();

    // Replaces the running scene with one of the game's scene table ("checkout 3 5"), without a
    // transition; false when the words name no scene (see SceneLine.h). Before the game has asked
    // for its first scene (the opening video still playing) the jump waits for it: the first scene
    // would win over it otherwise.
    bool jumpToScene(const std::string& words);
    // Jumps still waiting for the game's first scene, in order.
    [[nodiscard]] const std::vector<std::string>& owedJumps() const { return owedJumps_; }
    // Makes the waiting jumps once the game has its first scene (the host lines call this after
    // reporting to the game; every frame does before it runs).
    void runOwedJumps();

    // Writes the `dump` event: the running scene's node tree and the class of its layer.
    void dump();
    // Takes a picture through the hook (making the file's folder first); false with `error` set
    // when it failed. Without a hook it writes a note and returns true.
    bool screenshot(const std::string& file, std::string& error);
    void setScreenshotHook(ScreenshotHook hook) { screenshotHook_ = std::move(hook); }
    // Called after every frame (the scene checks of the monkey and of --check).
    void setFrameHook(std::function<void()> hook) { frameHook_ = std::move(hook); }

    // Runs frames paced in real time until no HTTP request is in flight, for at most
    // `realSeconds`. Returns false when it gave up with requests still in flight.
    bool waitNet(double realSeconds);

    // The game ended the director (the app closes): nothing more should run.
    [[nodiscard]] bool ended() const;

    // Where notes go (standard error unless the output said otherwise).
    [[nodiscard]] std::ostream& notes() const;

private:
    Simulator(Options options, Output output);
    bool makeWritableDir(std::string& error);
    void makeEngine();
    void touchFrame(void (*queue)(engine::Engine&, engine::Point), engine::Point at);

    Options options_;
    Output output_;
    std::string writableDir_;
    bool removeWritableDir_ = false;
    std::unique_ptr<engine::Engine> engine_;
    ScreenshotHook screenshotHook_;
    std::function<void()> frameHook_;
    std::vector<std::string> owedJumps_;
    bool movieEndOwed_ = false;
};

}  // namespace pantrio::sim
