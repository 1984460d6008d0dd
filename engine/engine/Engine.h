#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// The backend interfaces, so that an EngineConfig can be made and destroyed anywhere.
#include "engine/audio/AudioBackend.h"
#include "engine/jni/HostBackend.h"
#include "engine/net/HttpTransport.h"

namespace engine {

class ActionManager;
class AudioEngine;
class AutoreleasePool;
class Clock;
class Director;
class FileUtils;
class HostBridge;
class HttpClient;
class KeyValueStore;
class LiveNodes;
class Log;
class NotificationCenter;
class PlistCache;
class Random;
class Scheduler;
class SpriteFrameCache;
class TextureCache;
class TouchDispatcher;
class Trace;

// What the app that starts the engine chooses: folders, seeds and the backends. Everything that
// differs between the simulator, the desktop player and the Android host is decided here.
struct EngineConfig {
    std::string assetsDir;    // the asset pack (read-only)
    std::string writableDir;  // the key-value store and downloaded files
    std::uint32_t seed = 1;   // the uniform random source
    // Seconds since 1970 when the engine starts; the engine's clock then advances with simulated
    // time. Leave unset to follow the real wall clock (desktop player, Android host).
    bool fixedClock = false;
    std::int64_t clockStart = 0;

    // Named settings the app hands to the game ("goods-url": the goods-list service's address).
    std::map<std::string, std::string> settings;

    std::ostream* traceOut = nullptr;  // the trace, when wanted
    bool recordTrace = false;          // keep trace lines in memory (tests)
    bool logToStderr = false;
    // Keep the registry of live nodes (`liveNodes()`): for the scene checks and the monkey.
    bool trackNodes = false;

    std::unique_ptr<AudioBackend> audio;       // null: headless (trace only)
    std::unique_ptr<HostBackend> host;         // null: a host that knows no method
    std::unique_ptr<HttpTransport> transport;  // null: every request fails at once
};

// The engine of the process: owns every subsystem and the autorelease pool. Exactly one exists at a
// time; game code reaches it through `Engine::current()` or the shortcuts below.
//
// Shutdown order: the running scene leaves the stage and is released, the pool drains, every action
// and timer stops (releasing what they kept), the pool drains again, the `atShutdown` tasks run
// (and the pool drains once more), and only then do the subsystems go. Objects released after the engine is
// gone skip their engine clean-up.
//
//   EngineConfig config;
//   config.assetsDir = "...";
//   Engine engine(std::move(config));
//   engine.director().runWithScene(scene);
//   engine.director().mainLoop(1.0f / 60);
class Engine {
public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The live engine, or null before one is made and after it is gone.
    static Engine* current();

    [[nodiscard]] const EngineConfig& config() const { return config_; }

    // Work for the shutdown, run once the scenes, actions and timers are gone but while every
    // subsystem still works: the app's own objects that hold nodes or call the engine go here
    // (the newest task runs first).
    void atShutdown(std::function<void()> task) { shutdownTasks_.push_back(std::move(task)); }

    Trace& trace();
    Log& log();
    NotificationCenter& notifications();
    Random& random();
    Clock& clock();
    AutoreleasePool& pool();
    FileUtils& files();
    TextureCache& textures();
    SpriteFrameCache& frames();
    PlistCache& plists();
    Scheduler& scheduler();
    ActionManager& actions();
    TouchDispatcher& touches();
    Director& director();
    AudioEngine& audio();
    KeyValueStore& store();
    HostBridge& host();
    HttpClient& http();
    // The registry of live nodes; null unless the config asked for it.
    [[nodiscard]] LiveNodes* liveNodes() { return liveNodes_.get(); }

    // The platform is short of memory: what only the caches hold goes (the atlases kept for later
    // visits, the pictures no node shows, the property lists read before); what the running scene
    // holds stays. The next scene that needs any of it reads it again.
    void receiveMemoryWarning();

private:
    struct Parts;
    EngineConfig config_;
    std::unique_ptr<LiveNodes> liveNodes_;  // outlives the parts: their nodes go before it
    std::unique_ptr<Parts> parts_;
    std::vector<std::function<void()>> shutdownTasks_;
};

// Shortcuts for game code: the subsystems of the current engine.
Director& director();
Scheduler& scheduler();
TouchDispatcher& touches();
AudioEngine& audio();
FileUtils& files();
TextureCache& textures();
SpriteFrameCache& frames();
KeyValueStore& store();
HostBridge& host();
HttpClient& http();
NotificationCenter& notifications();
Random& random();
Clock& clock();
Trace& trace();
// Writes one line to the platform log (the trace's `log` event, and stderr when asked).
void log(const std::string& text);

}  // namespace engine
