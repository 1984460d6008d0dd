#pragma once

#include <string>

// The game's native entry points as plain C++ functions. The JNI library wraps each of them in its
// exported Java_... symbol; the simulator and the desktop player call them directly. All of them run
// on the rendering thread, with the engine (engine::Engine) already made by the app.
namespace pantrio {

// The host renderer's native initialisation with the surface size in pixels. The first call builds
// the application and launches the game; a later call means the rendering context was lost and made
// again (textures reload, "event_come_to_foreground" is posted, no second application).
void nativeInit(int widthPixels, int heightPixels);

// The app's lifecycle, as the platform reports it.
void applicationDidEnterBackground();
void applicationWillEnterForeground();

// Host callbacks (the answers to the host calls of the game).
void nativePlayMovieEnd();                           // AndroidToolsForNative
void nativeCloseApp();                               // AndroidToolsForNative
void nativeCancleCloseApp();                         // AndroidToolsForNative
void nativeUmengAnalytics(const std::string& text);  // AndroidToolsForNative
void nativecloseApp();                               // Pantrio
void nativecancleCloseApp();                         // Pantrio
void nativeToStarGame();                             // TQCreditsActivity
void nativeOpenLevel(int level);                     // TQCreditsActivity
void nativeLevelsAboutApp(const std::string& text);  // TQCreditsActivity

}  // namespace pantrio
