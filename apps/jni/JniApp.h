#pragma once

#include <string>

// What the JNI library does for the host's renderer: it owns the engine inside the Android (or
// desktop Java) process and drives it frame by frame. The exported Java_... functions are thin
// wrappers over these.
namespace pantrio::jniapp {

// Folders and an optional trace file (empty: none), taken when the engine is made at the first
// `init`. Without a call the asset pack is "assets" and the writable folder "." (both relative).
void configure(std::string assetsDir, std::string writableDir, std::string traceFile);
// The goods-list service's address for the next run's icon feed (empty: the build's setting).
void configureGoodsUrl(std::string url);

// The renderer's initialisation: makes the engine on the first call, then the game's native
// initialisation (a later call means a lost rendering context).
void init(int widthPixels, int heightPixels);

// One frame of the director's main loop, one frame interval long.
void renderFrame();

// Touches with the host's pointer id and a point in surface pixels (origin top left).
void touchBegan(int id, float x, float y);
void touchMoved(int id, float x, float y);
void touchEnded(int id, float x, float y);
void touchCancelled(int id, float x, float y);
void backKey();

// The activity's pause and resume: the app goes to the background and comes back.
void pause();
void resume();

// Ends the game run and destroys the engine (a later `init` starts a fresh run).
void shutdown();

}  // namespace pantrio::jniapp
