#include "game/app/toolkit/SceneAtlases.h"

#include <algorithm>

#include "engine/engine/Engine.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Node.h"
#include "game/app/toolkit/PersonalApi.h"

namespace pantrio {

SceneAtlases::~SceneAtlases() {
    // Without an engine (process teardown) the caches are already gone.
    if (engine::Engine::current() != nullptr) {
        release();
    }
}

void SceneAtlases::release() {
    if (released_) {
        return;
    }
    released_ = true;
    // At destruction the layer's own destructor has run; its node part is still whole. Its children
    // would only go after this member, still holding the textures the clean-up is meant to drop.
    if (owner_ != nullptr) {
        owner_->removeAllChildren();
    }
    // A scene that follows with the same atlas (a new quiz after the quiz) still holds it.
    for (const std::string& name : names_) {
        engine::frames().releaseFramesFromFile(name + ".plist");
    }
    engine::textures().trimUnusedTextures();
}

engine::SpriteBatchNode* SceneAtlases::add(const std::string& name, engine::Node* layer) {
    addFrames(name);
    return PersonalApi::addBatchNode(name, layer);
}

void SceneAtlases::addFrames(const std::string& name) {
    if (std::find(names_.begin(), names_.end(), name) == names_.end()) {
        names_.push_back(name);
        engine::frames().acquireFramesFromFile(name + ".plist");
    }
}

}  // namespace pantrio
