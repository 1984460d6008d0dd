#include "apps/pantrio-sim/Simulator.h"

#include <stdlib.h>  // mkdtemp

#include <chrono>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <system_error>
#include <thread>

#include "apps/pantrio-sim/InputFiles.h"
#include "apps/pantrio-sim/SceneLine.h"
#include "apps/pantrio-sim/SoundWords.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Clock.h"
#include "engine/director/Director.h"
#include "engine/engine/Engine.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/jni/DesktopHost.h"
#include "engine/jni/HostBridge.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpTransport.h"
#include "engine/scene/NodeDump.h"
#include "engine/trace/Trace.h"
#include "game/app/NativeEntry.h"
#include "game/host/HostMethods.h"

#ifndef PANTRIO_DEFAULT_ASSETS_DIR
#define PANTRIO_DEFAULT_ASSETS_DIR ""
#endif

namespace pantrio::sim {
namespace {

constexpr float kFrameSeconds = 1.0f / Simulator::kFramesPerSecond;
// The finger of taps and drags, as Android numbers a first finger.
constexpr int kFinger = 0;

long framesFor(double seconds) {
    return std::lround(seconds * Simulator::kFramesPerSecond);
}

// A default seed and clock are the only things the simulator takes from the real time, and only at
// boot: they decide the run, they are not read during it.
std::uint32_t seedFromTime() {
    const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
    return static_cast<std::uint32_t>(ticks) ^ static_cast<std::uint32_t>(ticks >> 32);
}

}  // namespace

Simulator::Simulator(Options options, Output output)
    : options_(std::move(options)), output_(std::move(output)) {}

std::unique_ptr<Simulator> Simulator::boot(const Options& options, Output output, std::string& error) {
    const std::string assets = options.assetsDir.empty() ? PANTRIO_DEFAULT_ASSETS_DIR : options.assetsDir;
    if (std::string problem = assetPackProblem(assets); !problem.empty()) {
        // Without its pictures the game would run on silently with nothing to show.
        error = std::move(problem);
        return nullptr;
    }
    std::unique_ptr<Simulator> sim(new Simulator(options, std::move(output)));
    if (!sim->makeWritableDir(error)) {
        return nullptr;
    }
    sim->makeEngine();
    pantrio::nativeInit(sim->options_.surfaceWidth, sim->options_.surfaceHeight);
    return sim;
}

Simulator::~Simulator() {
    // The engine goes first: it may still write the store into the writable folder.
    engine_.reset();
    if (removeWritableDir_) {
        std::error_code ignored;
        std::filesystem::remove_all(writableDir_, ignored);
    }
}

bool Simulator::makeWritableDir(std::string& error) {
    if (!options_.writableDir.empty()) {
        std::error_code code;
        std::filesystem::create_directories(options_.writableDir, code);
        if (code || !std::filesystem::is_directory(options_.writableDir)) {
            error = "cannot make the writable folder '" + options_.writableDir + "': " + code.message();
            return false;
        }
        writableDir_ = options_.writableDir;
        return true;
    }
    std::error_code code;
    std::filesystem::path base = std::filesystem::temp_directory_path(code);
    if (code) {
        base = "/tmp";
    }
    std::string pattern = (base / "pantrio-sim-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        error = "cannot make a temporary writable folder in '" + base.string() + "'";
        return false;
    }
    writableDir_ = pattern;
    removeWritableDir_ = true;
    return true;
}

void Simulator::makeEngine() {
    engine::EngineConfig config;
    config.assetsDir = options_.assetsDir.empty() ? PANTRIO_DEFAULT_ASSETS_DIR : options_.assetsDir;
    config.writableDir = writableDir_;
    config.seed = options_.seed.value_or(seedFromTime());
    config.fixedClock = true;
    config.clockStart = options_.clock.value_or(engine::Clock::systemNow());
    config.traceOut = output_.trace;
    config.recordTrace = output_.recordTrace;
    config.logToStderr = options_.verbose;
    config.trackNodes = options_.checks;
    if (!options_.goodsUrl.empty()) {
        config.settings["goods-url"] = options_.goodsUrl;
    }

    auto host = std::make_unique<engine::DesktopHost>(kHostMethods, options_.network);
    // The Android host plays the opening video and then reports its end; here the video is over
    // at once and the end arrives before the next frame, as a queued event would on the device.
    host->setOnCall([this](const std::string& method, const std::vector<engine::HostArg>&) {
        if (method == "sendMSG_PlayVedio" && options_.autoMovieEnd) {
            movieEndOwed_ = true;
        }
    });
    config.host = std::move(host);
    // Off line, every request fails at once (and the run stays deterministic); on line, requests go
    // to the real network and their answers arrive whenever it gives them.
    if (options_.network && output_.transports) {
        config.transport = output_.transports();
    }
    engine_ = std::make_unique<engine::Engine>(std::move(config));
    engine_->director().setScreenMetrics({options_.dotsPerInch, options_.screenScale});
    // With --verbose the sounds show too: a silent run (and the listening quiz) can be followed.
    if (options_.verbose) {
        engine_->audio().setListener([this](const std::string& name, bool music) {
            notes() << "pantrio-sim: " << soundLine(engine_->director().uptime(), name, music) << '\n';
        });
    }
}

void Simulator::frame() {
    if (movieEndOwed_) {
        movieEndOwed_ = false;
        pantrio::nativePlayMovieEnd();
    }
    runOwedJumps();
    engine_->director().mainLoop(kFrameSeconds);
    if (frameHook_) {
        frameHook_();
    }
}

void Simulator::frames(long count) {
    for (long i = 0; i < count && !ended(); ++i) {
        frame();
    }
}

void Simulator::wait(double seconds) {
    frames(framesFor(seconds));
}

void Simulator::tap(engine::Point at) {
    down(at, kFinger);
    up(at, kFinger);
}

void Simulator::down(engine::Point at, int finger) {
    engine_->touches().queueBegan(finger, at);
    frame();
}

void Simulator::move(engine::Point to, int finger) {
    engine_->touches().queueMoved(finger, to);
    frame();
}

void Simulator::up(engine::Point at, int finger) {
    engine_->touches().queueEnded(finger, at);
    frame();
}

void Simulator::cancel(engine::Point at) {
    engine_->touches().queueCancelled(kFinger, at);
    frame();
}

bool Simulator::jumpToScene(const std::string& words) {
    std::string error;
    if (!checkSceneWords(words, error)) {
        return false;
    }
    owedJumps_.push_back(words);
    runOwedJumps();
    return true;
}

void Simulator::runOwedJumps() {
    if (owedJumps_.empty() || !engine_->director().hasScene()) {
        return;
    }
    for (const std::string& words : owedJumps_) {
        runSceneWords(words);
    }
    owedJumps_.clear();
}

void Simulator::drag(engine::Point from, engine::Point to, double seconds) {
    down(from, kFinger);
    const long steps = std::max(1L, framesFor(seconds));
    for (long i = 1; i <= steps; ++i) {
        // Computed from the ends each time, so the last move lands exactly on `to`.
        const float f = static_cast<float>(i) / static_cast<float>(steps);
        move(i == steps ? to : engine::Point(from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f),
             kFinger);
    }
    up(to, kFinger);
}

void Simulator::back() {
    engine_->touches().queueBackKey();
    frame();
}

void Simulator::enterBackground() {
    pantrio::applicationDidEnterBackground();
}

void Simulator::enterForeground() {
    pantrio::applicationWillEnterForeground();
}

void Simulator::loseContext() {
    pantrio::nativeInit(options_.surfaceWidth, options_.surfaceHeight);
}

void Simulator::dump() {
    engine::traceDump(engine_->trace(), engine_->director().runningScene());
}

bool Simulator::screenshot(const std::string& file, std::string& error) {
    if (!screenshotHook_) {
        notes() << "pantrio-sim: no renderer is built into this simulator; screenshot '" << file
                << "' skipped\n";
        return true;
    }
    // A script names where its pictures go; the folders on the way are made for it.
    const std::filesystem::path folder = std::filesystem::path(file).parent_path();
    if (!folder.empty()) {
        std::error_code ignored;  // if it cannot be made, the hook says so when it writes
        std::filesystem::create_directories(folder, ignored);
    }
    return screenshotHook_(*engine_, file, error);
}

bool Simulator::waitNet(double realSeconds) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto limit =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(realSeconds));
    const auto frameTime =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrameSeconds));
    long count = 0;
    while (engine_->http().inFlight() > 0 && !ended()) {
        if (Clock::now() >= limit) {
            return false;
        }
        frame();
        ++count;
        std::this_thread::sleep_until(start + frameTime * count);
    }
    return true;
}

bool Simulator::ended() const {
    return engine_->director().hasEnded();
}

std::ostream& Simulator::notes() const {
    return output_.notes != nullptr ? *output_.notes : std::cerr;
}

}  // namespace pantrio::sim
