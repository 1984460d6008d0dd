#include "apps/jni/JniApp.h"

#include <chrono>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Clock.h"
#include "engine/director/Director.h"
#include "engine/engine/Engine.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/jni/JniHost.h"
#include "engine/net/curl/CurlTransport.h"
#include "game/app/NativeEntry.h"

namespace pantrio::jniapp {
namespace {

struct Settings {
    std::string assetsDir = "assets";
    std::string writableDir = ".";
    std::string traceFile;
    std::string goodsUrl;
};

// The library's own state: touched only on the host's rendering thread.
struct Library {
    Settings settings;
    std::unique_ptr<std::ofstream> trace;
    std::unique_ptr<engine::Engine> engine;
};

// Never destroyed: the host may end the process (System.exit) with the game running, and static
// destructors would then tear the engine down on the JVM's exit thread, long after anything it
// needs is gone. Only the host's explicit shutdown ends a run.
Library& library() {
    static auto* instance = new Library();
    return *instance;
}

// Every run on a device draws its own random choices (stock, words, places); only the start of a run
// takes from the real time.
std::uint32_t seedFromTime() {
    const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
    return static_cast<std::uint32_t>(ticks) ^ static_cast<std::uint32_t>(ticks >> 32);
}

void makeEngine() {
    Library& lib = library();
    engine::EngineConfig config;
    config.assetsDir = lib.settings.assetsDir;
    config.writableDir = lib.settings.writableDir;
    config.logToStderr = true;
    if (!lib.settings.traceFile.empty()) {
        lib.trace = std::make_unique<std::ofstream>(lib.settings.traceFile, std::ios::out | std::ios::trunc);
        // Each line is on disk when the call that wrote it returns, so the host can read it.
        lib.trace->setf(std::ios::unitbuf);
        config.traceOut = lib.trace.get();
    }
    config.seed = seedFromTime();
    config.host = std::make_unique<engine::JniHost>(engine::javaVM());
    // The same transport as the desktop player: whether the device is on line is the host's
    // answer to the network check, which the icon feed asks before any request.
    config.transport = std::make_unique<engine::CurlTransport>();
    if (!lib.settings.goodsUrl.empty()) {
        config.settings["goods-url"] = lib.settings.goodsUrl;
    }
    lib.engine = std::make_unique<engine::Engine>(std::move(config));
    // What a bug report needs to replay the run's random choices in the simulator.
    engine::log("pantrio: this run is --seed " + std::to_string(lib.engine->config().seed) + " --clock " +
                std::to_string(engine::clock().now()));
}

engine::Engine* running() {
    return library().engine.get();
}

engine::Point toDesign(float x, float y) {
    return engine::director().pixelToDesign({x, y});
}

}  // namespace

void configure(std::string assetsDir, std::string writableDir, std::string traceFile) {
    Settings& s = library().settings;
    s.assetsDir = std::move(assetsDir);
    s.writableDir = std::move(writableDir);
    s.traceFile = std::move(traceFile);
}

void configureGoodsUrl(std::string url) {
    library().settings.goodsUrl = std::move(url);
}

void init(int widthPixels, int heightPixels) {
    if (running() == nullptr) {
        makeEngine();
    }
    engine::Director& director = engine::director();
    const bool hadView = director.hasView();
    pantrio::nativeInit(widthPixels, heightPixels);
    // A later call is a changed surface (a lost context, a turned or resized screen): touches come
    // in pixels of the new size, so the view takes it. A first surface of zero size (a device still
    // laying out) would otherwise map every touch of the run to one point.
    if (hadView && widthPixels > 0 && heightPixels > 0) {
        director.setFrameSize({static_cast<float>(widthPixels), static_cast<float>(heightPixels)});
    }
}

void renderFrame() {
    if (running() == nullptr) {
        return;
    }
    engine::director().mainLoop(static_cast<float>(engine::director().frameInterval()));
}

void touchBegan(int id, float x, float y) {
    if (running() != nullptr) {
        engine::Engine::current()->touches().queueBegan(id, toDesign(x, y));
    }
}

void touchMoved(int id, float x, float y) {
    if (running() != nullptr) {
        engine::Engine::current()->touches().queueMoved(id, toDesign(x, y));
    }
}

void touchEnded(int id, float x, float y) {
    if (running() != nullptr) {
        engine::Engine::current()->touches().queueEnded(id, toDesign(x, y));
    }
}

void touchCancelled(int id, float x, float y) {
    if (running() != nullptr) {
        engine::Engine::current()->touches().queueCancelled(id, toDesign(x, y));
    }
}

void backKey() {
    if (running() != nullptr) {
        engine::Engine::current()->touches().queueBackKey();
    }
}

void pause() {
    if (running() != nullptr) {
        pantrio::applicationDidEnterBackground();
    }
}

void resume() {
    if (running() != nullptr) {
        pantrio::applicationWillEnterForeground();
    }
}

void shutdown() {
    Library& lib = library();
    lib.engine.reset();
    lib.trace.reset();
}

}  // namespace pantrio::jniapp
