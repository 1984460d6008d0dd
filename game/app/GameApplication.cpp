/*
 * Launch builds the main menu scene but only keeps it, then asks the host for the video; the scene
 * starts when runKeptScene is called at the video's end. Going to the background halts the
 * director and sound, and coming back resumes the director and the music. Destruction resets the
 * state that outlives the object.
 */
#include "game/app/GameApplication.h"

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

GameApplication::GameApplication() {
    theApplication = this;
}

GameApplication::~GameApplication() {
    // The process-wide pieces of the game belong to this run: the next run starts as a fresh
    // process would.
    dropKeptScene();
    TQUserSingleton::destroyInstance();
    TQHttpSingleton::destroyInstance();
    TQMainLayer::isNeedTest = false;
    // An application built while an older one still exists has already taken the pointer, so the
    // older one's destruction must leave it alone.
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
    keepScene(first);

    // Asked for last: if the video's end were reported before keepScene, runKeptScene would find
    // nothing to run.
    HostCalls::sendMSG_PlayVedio();
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    engine::director().stopAnimation();
    engine::director().pause();
    engine::audio().pauseBackgroundMusic();
    // Effects are stopped, not paused, so the return to the foreground has only music to resume.
    engine::audio().stopAllEffects();
}

void GameApplication::applicationWillEnterForeground() {
    engine::director().resume();
    engine::director().startAnimation();
    engine::audio().resumeBackgroundMusic();
}

void GameApplication::umengEvent(const std::string& /*text*/) {}

}  // namespace pantrio
