/*
 * Fetches one atlas picture from the texture cache in initWithFile and holds on to it; the
 * capacity is only stored and handed back, and limits nothing here.
 */
#include "engine/scene/SpriteBatchNode.h"

#include "engine/resources/Texture.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/SceneContext.h"

namespace engine {

SpriteBatchNode::SpriteBatchNode() = default;

SpriteBatchNode::~SpriteBatchNode() = default;

SpriteBatchNode* SpriteBatchNode::create(const std::string& file, unsigned capacity) {
    return autoreleased(new SpriteBatchNode(),
                        [&](SpriteBatchNode* b) { return b->initWithFile(file, capacity); });
}

bool SpriteBatchNode::initWithFile(const std::string& file, unsigned capacity) {
    if (!Node::init()) {
        return false;
    }
    fileName_ = file;
    capacity_ = capacity;
    // Without an installed context the texture stays null, yet init succeeds and the file name is
    // kept.
    if (SceneContext* c = SceneContext::current()) {
        texture_ = c->textures.addImage(file);
    }
    return true;
}

Texture* SpriteBatchNode::texture() const {
    return texture_.get();
}

}  // namespace engine
