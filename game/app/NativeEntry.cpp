#include "game/app/NativeEntry.h"

#include <memory>
#include <string>

#include "engine/core/Notifications.h"
#include "engine/director/Director.h"
#include "engine/engine/Engine.h"
#include "engine/resources/PackSwitch.h"
#include "game/app/GameApplication.h"
#include "game/host/TQUserSingleton.h"
#include "game/scenes/TQMainLayer.h"

namespace pantrio {
namespace {

// The application object of the running game. It is made by the first native initialisation of an
// engine and goes with that engine, so a process that boots the game again starts clean.
// Never destroyed at process exit: the engine's shutdown resets it, and a host that exits with the
// game running must not have the application torn down under it.
std::unique_ptr<GameApplication>& applicationSlot() {
    static auto* slot = new std::unique_ptr<GameApplication>();
    return *slot;
}

GameApplication* application() {
    return GameApplication::sharedApplication();
}

// The director of the running engine, or null: the host may answer a dialog or a plug-in request
// before the library has started the game or after it has shut it down.
engine::Director* liveDirector() {
    engine::Engine* current = engine::Engine::current();
    return current != nullptr ? &current->director() : nullptr;
}

}  // namespace

void nativeInit(int widthPixels, int heightPixels) {
    engine::Engine* current = engine::Engine::current();
    if (current == nullptr) {
        return;
    }
    engine::Director& director = current->director();
    if (!director.hasView()) {
        director.setFrameSize({static_cast<float>(widthPixels), static_cast<float>(heightPixels)});
        applicationSlot() = std::make_unique<GameApplication>();
        current->atShutdown([] { applicationSlot().reset(); });
        applicationSlot()->run();
        return;
    }
    // The rendering context was lost and made again: the scene graph and the application stay; the
    // textures come back (only what the scenes hold) and whoever keeps GL state hears about it.
    engine::reloadPictures(current->textures(), current->frames());
    current->notifications().post("event_come_to_foreground");
    // The trace shows where the context came back: a host or a page that never gives it back shows
    // as this line missing.
    engine::log("nativeInit: the rendering context was made again (" + std::to_string(widthPixels) + "x" +
                std::to_string(heightPixels) + "), textures reloaded");
}

void applicationDidEnterBackground() {
    if (GameApplication* app = application()) {
        app->applicationDidEnterBackground();
    }
}

void applicationWillEnterForeground() {
    if (GameApplication* app = application()) {
        app->applicationWillEnterForeground();
    }
}

void nativePlayMovieEnd() {
    if (GameApplication* app = application()) {
        app->runKeptScene();
    }
}

void nativeCloseApp() {
    if (engine::Director* director = liveDirector()) {
        director->end();
    }
}

void nativeCancleCloseApp() {
    if (engine::Director* director = liveDirector()) {
        director->resume();
    }
}

void nativeUmengAnalytics(const std::string& text) {
    if (GameApplication* app = application()) {
        app->umengEvent(text);
    }
}

void nativecloseApp() {
    nativeCloseApp();
}

void nativecancleCloseApp() {}

void nativeToStarGame() {
    TQMainLayer::isNeedTest = true;
}

void nativeOpenLevel(int level) {
    if (liveDirector() != nullptr) {
        TQUserSingleton::jniCallBack_openTheLevel(level);
    }
}

void nativeLevelsAboutApp(const std::string& text) {
    if (liveDirector() != nullptr) {
        TQUserSingleton::jniCallBack_levelsAboutApp(text);
    }
}

}  // namespace pantrio
