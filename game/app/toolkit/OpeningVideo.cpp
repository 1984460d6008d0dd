/*
 * Holds one built scene until the video ends. Running it empties the slot, so a repeated end
 * report does nothing.
 */
#include "game/app/toolkit/OpeningVideo.h"

#include <utility>

#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/engine/Engine.h"
#include "engine/scene/Scene.h"

namespace pantrio {

OpeningVideo::OpeningVideo() = default;

// Defined here, where Scene is a complete type for keptScene_; the header only declares it.
OpeningVideo::~OpeningVideo() = default;

OpeningVideo* OpeningVideo::shared() {
    // A cast across to a sibling base, hence dynamic; no application gives null.
    return dynamic_cast<OpeningVideo*>(engine::Application::instance());
}

bool OpeningVideo::runKeptScene() {
    if (!keptScene_) {
        return false;
    }
    // Moved out first: the slot is empty again before the scene starts.
    engine::Ptr<engine::Scene> scene = std::move(keptScene_);
    engine::director().runWithScene(scene.get());
    return true;
}

void OpeningVideo::keepScene(engine::Scene* scene) {
    keptScene_ = scene;
}

void OpeningVideo::dropKeptScene() {
    keptScene_.reset();
}

}  // namespace pantrio
