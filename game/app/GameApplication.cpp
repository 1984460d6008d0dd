/*
 * Sets up a run of the game and holds its first scene back until it is told to start.
 * applicationDidFinishLaunching configures the director, builds the scene into keptScene_ and asks
 * the host for the video; runKeptScene later hands that scene to the director. The lifecycle
 * callbacks pause and resume frames and music, and refill does the work of the list setters.
 */
#include "game/app/GameApplication.h"

#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/engine/Engine.h"
#include "engine/scene/Scene.h"
#include "game/host/HostCalls.h"
#include "game/host/TQUserSingleton.h"
#include "game/scenes/TQMainLayer.h"
#include "game/services/TQHttpSingleton.h"

namespace pantrio {
namespace {

GameApplication* theApplication = nullptr;

constexpr engine::Size kDesignSize{1280, 768};
constexpr double kFrameInterval = 1.0 / 60;

}  // namespace

GameApplication::GameApplication()
    : food_(engine::Ptr<engine::RefArray>(engine::RefArray::create())),
      vegetable_(engine::Ptr<engine::RefArray>(engine::RefArray::create())),
      fruits_(engine::Ptr<engine::RefArray>(engine::RefArray::create())) {
    theApplication = this;
}

GameApplication::~GameApplication() {
    // The process-wide pieces of the game belong to this run: the next run starts as a fresh
    // process would.
    keptScene_.reset();
    TQUserSingleton::destroyInstance();
    TQHttpSingleton::destroyInstance();
    TQMainLayer::isNeedTest = false;
    // The pointer is cleared only by the object it names, so an older one destroyed late does not
    // unregister a newer one.
    if (theApplication == this) {
        theApplication = nullptr;
    }
}

GameApplication* GameApplication::sharedApplication() {
    return theApplication;
}

bool GameApplication::applicationDidFinishLaunching() {
    engine::Director& director = engine::director();
    director.setDesignResolution(kDesignSize, engine::ResolutionPolicy::ExactFit);
    director.setStatsDisplay(false);
    director.setFrameInterval(kFrameInterval);

    engine::Scene* first = TQMainLayer::scene(false);
    engine::audio().setEffectsVolume(1.0f);
    engine::audio().setBackgroundMusicVolume(1.0f);
    // Held before the host is asked, so that a report of the video's end finds a scene to run.
    keptScene_ = first;

    HostCalls::sendMSG_PlayVedio();
    return true;
}

bool GameApplication::runKeptScene() {
    if (!keptScene_) {
        return false;
    }
    // Moved out first: the slot is empty again before the scene starts.
    engine::Ptr<engine::Scene> scene = std::move(keptScene_);
    engine::director().runWithScene(scene.get());
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    engine::director().stopAnimation();
    engine::director().pause();
    engine::audio().pauseBackgroundMusic();
    // Effects are stopped, not paused, so applicationWillEnterForeground brings back only the
    // music.
    engine::audio().stopAllEffects();
}

void GameApplication::applicationWillEnterForeground() {
    engine::director().resume();
    engine::director().startAnimation();
    engine::audio().resumeBackgroundMusic();
}

void GameApplication::umengEvent(const std::string& /*text*/) {}

void GameApplication::refill(engine::RefArray& held, const engine::RefArray* list) {
    // Copied first, so that handing back the held list itself keeps its contents.
    std::vector<engine::Ptr<engine::Ref>> entries;
    if (list != nullptr) {
        for (engine::Ref* entry : *list) {
            entries.emplace_back(entry);
        }
    }
    // The Ptr entries keep the objects alive through this call even if the list was their last
    // owner.
    held.removeAll();
    for (const auto& entry : entries) {
        held.add(entry.get());
    }
}

}  // namespace pantrio
