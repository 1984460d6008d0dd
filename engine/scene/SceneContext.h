#pragma once

#include <functional>

#include "engine/core/Geometry.h"

namespace engine {

class FileUtils;
class LiveNodes;
class Log;
class NodeActions;
class PlistCache;
class Scheduler;
class SpriteFrameCache;
class TextureCache;
class TouchDispatcher;
class Trace;

// What the scene graph takes from the engine it runs in. The engine sits above the scene graph, so
// it installs its own context when it starts and removes it before its subsystems go; a node released
// after that finds none and skips its engine clean-up. Rendering thread only.
//
//   if (SceneContext* c = SceneContext::current()) {
//       texture = c->textures.addImage(file);
//   }
struct SceneContext {
    Scheduler& scheduler;
    NodeActions& actions;
    TouchDispatcher& touches;
    TextureCache& textures;
    SpriteFrameCache& frames;
    PlistCache& plists;
    FileUtils& files;
    Trace& trace;
    Log& log;
    std::function<Size()> designSize;  // the director's, which may change while the engine runs
    LiveNodes* liveNodes = nullptr;    // the registry of live nodes, when the engine keeps one

    // The installed context, or null when no engine runs.
    static SceneContext* current();
    // Installs a context (null removes it). The caller keeps it alive while it is installed.
    static void install(SceneContext* context);
};

}  // namespace engine
