#include "apps/web/WebGame.h"

#include <filesystem>
#include <iostream>
#include <system_error>

#include "engine/audio/web/WebAudioBackend.h"
#include "engine/director/Director.h"
#include "engine/engine/Engine.h"
#include "engine/jni/DesktopHost.h"
#include "engine/net/web/FetchTransport.h"
#include "game/app/NativeEntry.h"
#include "game/host/HostMethods.h"

namespace pantrio::web {
namespace {

constexpr float kFrameSeconds = 1.0f / WebGame::kFramesPerSecond;

}  // namespace

WebGame::WebGame(const WebOptions& options, HostListener listener) : options_(options) {
    std::error_code ignored;  // a folder that cannot be made shows as a store that does not save
    std::filesystem::create_directories(options_.writableDir, ignored);

    engine::EngineConfig config;
    config.assetsDir = options_.assetsDir;
    config.writableDir = options_.writableDir;
    config.seed = options_.seed;
    config.fixedClock = true;
    config.clockStart = options_.clock;
    config.traceOut = options_.trace ? &std::cout : nullptr;
    if (options_.sound) {
        config.audio = std::make_unique<engine::WebAudioBackend>();
    }

    if (!options_.goodsUrl.empty()) {
        config.settings["goods-url"] = options_.goodsUrl;
    }
    // Off line by default, as the simulator is: the host says so and every request fails at once.
    if (options_.network) {
        engine::FetchTransport::Options limits;
        if (options_.netTimeoutSeconds > 0) {
            limits.timeoutMilliseconds = options_.netTimeoutSeconds * 1000UL;
        }
        config.transport = std::make_unique<engine::FetchTransport>(limits);
    }
    auto host = std::make_unique<engine::DesktopHost>(kHostMethods, options_.network);
    host->setOnCall([this, listener = std::move(listener)](const std::string& method,
                                                           const std::vector<engine::HostArg>& args) {
        // The page shows a title card for the video; the game hears of its end before the next
        // frame, as the simulator's host reports it.
        if (method == "sendMSG_PlayVedio") {
            movieEndOwed_ = true;
        }
        if (listener) {
            listener(method, args);
        }
    });
    config.host = std::move(host);
    engine_ = std::make_unique<engine::Engine>(std::move(config));
    engine_->director().setScreenMetrics({160, 1});  // the simulator's default screen
    pantrio::nativeInit(options_.surfaceWidth, options_.surfaceHeight);
}

WebGame::~WebGame() = default;

void WebGame::frame() {
    if (movieEndOwed_) {
        movieEndOwed_ = false;
        pantrio::nativePlayMovieEnd();
    }
    engine_->director().mainLoop(kFrameSeconds);
}

bool WebGame::ended() const {
    return engine_->director().hasEnded();
}

}  // namespace pantrio::web
