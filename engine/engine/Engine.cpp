/*
 * Builds the one live engine, ties its subsystems together and takes them apart in a fixed order.
 * The constructor makes the subsystems as one block, then joins them through callbacks: the
 * director reaches actions and HTTP that way, and its uptime feeds the trace. The destructor
 * empties the scene, actions, timers and shutdown tasks while everything still works, and only
 * then destroys the block. The free functions at the end look up the current engine on each call
 * and abort the process when there is none.
 */
#include "engine/engine/Engine.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>

#include "engine/actions/ActionManager.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Notifications.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/RenderThread.h"
#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/jni/HostBackend.h"
#include "engine/jni/HostBridge.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpTransport.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/PackSwitch.h"
#include "engine/resources/PlistCache.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/LiveNodes.h"
#include "engine/scene/SceneContext.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/trace/Trace.h"

namespace engine {

namespace {
// The live engine. One per process at a time, touched only on the rendering thread.
Engine* currentEngine = nullptr;

// Checks with an explicit abort rather than an assert, so a shortcut called too early or too late
// also stops with a message in builds that define NDEBUG.
Engine& live() {
    if (currentEngine == nullptr) {
        std::fprintf(stderr, "engine: used before an Engine was made or after it was destroyed\n");
        std::abort();
    }
    return *currentEngine;
}
}  // namespace

// Declared in construction order; each part only uses those above it.
struct Engine::Parts {
    // Members are destroyed in reverse order, so the trace outlives the parts built on it.
    Trace trace;
    Log log{trace.logSink()};
    NotificationCenter notifications;
    Random random;
    Clock clock;
    AutoreleasePool pool;
    FileUtils files;
    TextureCache textures{files, trace, log};
    SpriteFrameCache frames{files, textures, log};
    PlistCache plists{files, log};
    Scheduler scheduler;
    ActionManager actions;
    TouchDispatcher touches;
    Director director{trace, scheduler, touches, pool};
    AudioEngine audio;
    KeyValueStore store{files, trace, log};
    HostBridge host;
    HttpClient http;
    // What the scene graph takes from this engine (installed while the engine lives).
    SceneContext scene{scheduler, actions, touches, textures, frames,
                       plists,    files,   trace,   log,      [this] { return director.designSize(); }};

    // The config is taken by non-const reference because the three backends are moved out of it:
    // afterwards `Engine::config()` still has the folders and settings, but its backend pointers
    // are null. Members are built in declaration order, not in the order of this list, so `files`
    // is ready before `textures` uses it.
    Parts(EngineConfig& config, Clock::Source clockSource)
        : random(config.seed),
          clock(std::move(clockSource)),
          files(config.assetsDir, config.writableDir),
          audio(files, trace, std::move(config.audio)),
          host(trace, std::move(config.host)),
          http(trace, std::move(config.transport)) {}
};

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
    assert(currentEngine == nullptr && "only one Engine at a time");
    // From here `live()` succeeds, but `parts_` stays null until the whole block is built, so no
    // part's constructor may use the shortcuts.
    currentEngine = this;
    RenderThread::claim();

    Clock::Source clockSource;
    if (config_.fixedClock) {
        // Wall time that advances with simulated time, so a run is repeatable.
        clockSource = [this] {
            // Reads `parts_` when called, so the clock must not be asked for the time during
            // construction. The cast drops the fraction: a start of 1000 and an uptime of 2.9 give
            // 1002.
            return config_.clockStart + static_cast<std::int64_t>(parts_->director.uptime());
        };
    } else {
        clockSource = [] { return Clock::systemNow(); };
    }
    parts_ = std::make_unique<Parts>(config_, std::move(clockSource));

    parts_->trace.setTimeSource([this] { return parts_->director.uptime(); });
    parts_->trace.setOutput(config_.traceOut);
    parts_->trace.setRecording(config_.recordTrace);
    parts_->log.setEchoToStderr(config_.logToStderr);
    // The director is never handed the action manager or the HTTP client; these hooks are its only
    // link to them.
    parts_->director.setActionStepper([this](float dt) { parts_->actions.update(dt); });
    parts_->director.setFrameStart([this] { parts_->actions.beginFrame(); });
    parts_->director.setHttpDelivery([this] { parts_->http.deliver(); });
    if (config_.trackNodes) {
        liveNodes_ = std::make_unique<LiveNodes>();
        parts_->scene.liveNodes = liveNodes_.get();
    }
    SceneContext::install(&parts_->scene);
}

Engine::~Engine() {
    parts_->director.setRenderer(nullptr);
    parts_->director.shutdown();
    // Frees what leaving the stage put in the pool, before the actions and timers are cleared.
    parts_->pool.drain();
    parts_->actions.removeAllActions();
    parts_->scheduler.unscheduleAll();
    parts_->pool.drain();
    while (!shutdownTasks_.empty()) {
        // The task is moved out and popped before it runs, so it may call `atShutdown` itself: if
        // B of A, B adds C, the order is B, C, A.
        auto task = std::move(shutdownTasks_.back());
        shutdownTasks_.pop_back();
        task();
    }
    parts_->pool.drain();
    SceneContext::install(nullptr);
    // Cleared before the parts go, so code running in their destructors sees a null
    // `Engine::current()`.
    currentEngine = nullptr;
    parts_.reset();
    RenderThread::giveUp();
}

void Engine::receiveMemoryWarning() {
    dropUnusedPictures(parts_->textures, parts_->frames);
    parts_->plists.clear();
}

// Returns null instead of aborting, for callers that may run outside an engine's life.
Engine* Engine::current() {
    return currentEngine;
}

Trace& Engine::trace() {
    return parts_->trace;
}
Log& Engine::log() {
    return parts_->log;
}
NotificationCenter& Engine::notifications() {
    return parts_->notifications;
}
Random& Engine::random() {
    return parts_->random;
}
Clock& Engine::clock() {
    return parts_->clock;
}
AutoreleasePool& Engine::pool() {
    return parts_->pool;
}
FileUtils& Engine::files() {
    return parts_->files;
}
TextureCache& Engine::textures() {
    return parts_->textures;
}
SpriteFrameCache& Engine::frames() {
    return parts_->frames;
}
PlistCache& Engine::plists() {
    return parts_->plists;
}
Scheduler& Engine::scheduler() {
    return parts_->scheduler;
}
ActionManager& Engine::actions() {
    return parts_->actions;
}
TouchDispatcher& Engine::touches() {
    return parts_->touches;
}
Director& Engine::director() {
    return parts_->director;
}
AudioEngine& Engine::audio() {
    return parts_->audio;
}
KeyValueStore& Engine::store() {
    return parts_->store;
}
HostBridge& Engine::host() {
    return parts_->host;
}
HttpClient& Engine::http() {
    return parts_->http;
}

Director& director() {
    return live().director();
}
Scheduler& scheduler() {
    return live().scheduler();
}
TouchDispatcher& touches() {
    return live().touches();
}
AudioEngine& audio() {
    return live().audio();
}
FileUtils& files() {
    return live().files();
}
TextureCache& textures() {
    return live().textures();
}
SpriteFrameCache& frames() {
    return live().frames();
}
KeyValueStore& store() {
    return live().store();
}
HostBridge& host() {
    return live().host();
}
HttpClient& http() {
    return live().http();
}
NotificationCenter& notifications() {
    return live().notifications();
}
Random& random() {
    return live().random();
}
Clock& clock() {
    return live().clock();
}
Trace& trace() {
    return live().trace();
}
void log(const std::string& text) {
    live().log().line(text);
}

}  // namespace engine
