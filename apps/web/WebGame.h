#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/jni/HostBackend.h"

namespace engine {
class Engine;
}

namespace pantrio::web {

// What the page's address chooses (docs/web.md): the same seed and clock as the simulator's
// --seed and --clock, and whether the trace goes to the console.
struct WebOptions {
    std::uint32_t seed = 1;
    std::int64_t clock = 0;  // seconds since 1970 at boot
    bool trace = false;
    bool sound = true;               // Web Audio; the trace is the same without it
    bool network = false;            // what the host answers to the network check; on, requests go to fetch
    std::string goodsUrl;            // empty: the game's own address
    unsigned netTimeoutSeconds = 0;  // a request's time limit; 0: the transport's own, as on a device
    int surfaceWidth = 1280;
    int surfaceHeight = 768;
    std::string assetsDir = "/assets";
    std::string writableDir = "/save";
};

// The game booted in the page the way the simulator boots it (fixed clock, the desktop host's
// answers), so that the same input on the same frames gives the simulator's trace. One frame is
// `Director::mainLoop(1/60 s)`; the page decides when frames run, never how long they are.
class WebGame {
public:
    static constexpr int kFramesPerSecond = 60;
    // Tells the page about every host call it accepted (the page's stand-in shows or logs it).
    using HostListener = std::function<void(const std::string& method, const std::vector<engine::HostArg>&)>;

    WebGame(const WebOptions& options, HostListener listener);
    ~WebGame();
    WebGame(const WebGame&) = delete;
    WebGame& operator=(const WebGame&) = delete;

    [[nodiscard]] engine::Engine& engine() { return *engine_; }
    [[nodiscard]] const WebOptions& options() const { return options_; }

    // One frame: a movie end the host owes is reported first, as in the simulator.
    void frame();
    // The game ended the director (the exit was confirmed): no more frames should run.
    [[nodiscard]] bool ended() const;

private:
    WebOptions options_;
    std::unique_ptr<engine::Engine> engine_;
    bool movieEndOwed_ = false;
};

}  // namespace pantrio::web
