/*
 * Keeps what a sprite shows: texture, rectangle, rotation, trim offset and names. The init
 * variants run init() first, then end in setDisplayFrame for frames or setTextureRect for
 * textures, and these two set the content size. Files and frame names are looked up through the
 * installed SceneContext; without one the sprite is still created, but empty.
 */
#include "engine/scene/Sprite.h"

#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/Texture.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/SceneContext.h"
#include "engine/trace/Trace.h"

namespace engine {

Sprite::Sprite() = default;

Sprite::~Sprite() = default;

Sprite* Sprite::create() {
    return autoreleased(new Sprite(), [](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& file) {
    return autoreleased(new Sprite(), [&](Sprite* s) { return s->initWithFile(file); });
}

Sprite* Sprite::createWithFrameName(const std::string& frameName) {
    return autoreleased(new Sprite(), [&](Sprite* s) { return s->initWithFrameName(frameName); });
}

Sprite* Sprite::createWithFrame(SpriteFrame* frame) {
    return autoreleased(new Sprite(), [&](Sprite* s) { return s->initWithFrame(frame); });
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    return autoreleased(new Sprite(), [&](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture* texture, Rect rect) {
    return autoreleased(new Sprite(), [&](Sprite* s) { return s->initWithTexture(texture, rect); });
}

bool Sprite::init() {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    Texture* texture = nullptr;
    if (SceneContext* c = SceneContext::current()) {
        texture = c->textures.addImage(file);  // reports a missing file itself
    }
    if (!initWithTexture(texture)) {
        return false;
    }
    // Set last, because initWithTexture stores the texture's own name when there is one and
    // nothing when there is none. Either way the sprite keeps the name it was asked for.
    fileName_ = file;
    return true;
}

bool Sprite::initWithFrameName(const std::string& frameName) {
    SpriteFrame* frame = nullptr;
    if (SceneContext* c = SceneContext::current()) {
        frame = c->frames.frameByName(frameName);
        if (frame == nullptr) {
            c->trace.emit("missing", {{"what", "frame"}, {"name", frameName}});
        }
    }
    if (!initWithFrame(frame)) {
        return false;
    }
    // For a missing frame setDisplayFrame returns at once and stores no name, so the requested one
    // is recorded here.
    frameName_ = frameName;
    return true;
}

bool Sprite::initWithFrame(SpriteFrame* frame) {
    if (!init()) {
        return false;
    }
    setDisplayFrame(frame);
    return true;
}

bool Sprite::initWithTexture(Texture* texture) {
    // No texture gives an empty rectangle, and so a content size of 0.
    const Rect whole = texture != nullptr ? Rect(0, 0, static_cast<float>(texture->width()),
                                                 static_cast<float>(texture->height()))
                                          : Rect();
    return initWithTexture(texture, whole);
}

bool Sprite::initWithTexture(Texture* texture, Rect rect) {
    if (!init()) {
        return false;
    }
    texture_ = texture;
    if (texture != nullptr) {
        fileName_ = texture->name();
    }
    setTextureRect(rect);
    return true;
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (frame == nullptr) {
        return;
    }
    frame_ = frame;
    texture_ = frame->texture();
    textureRect_ = frame->rect();
    rectRotated_ = frame->rotated();
    frameOffset_ = frame->offset();
    frameName_ = frame->name();
    // The picture now comes from a frame, so an earlier file name no longer applies; setTexture
    // clears the frame name in turn.
    fileName_.clear();
    // The untrimmed size, not the rectangle's: a 40 x 30 picture trimmed from 64 x 64 still gives
    // 64 x 64, so layout does not depend on the trimming.
    setContentSize(frame->originalSize());
}

SpriteFrame* Sprite::displayFrame() const {
    return frame_.get();
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    if (frame == nullptr || !frame_) {
        return false;
    }
    // A different frame object also matches when it shows the same area of the same texture with
    // the same rotation; names are not compared.
    return frame_.get() == frame || (frame_->texture() == frame->texture() && textureRect_ == frame->rect() &&
                                     rectRotated_ == frame->rotated());
}

void Sprite::setTexture(Texture* texture) {
    texture_ = texture;
    fileName_ = texture != nullptr ? texture->name() : std::string();
    frameName_.clear();
}

void Sprite::setTextureRect(Rect rect) {
    textureRect_ = rect;
    // A plain rectangle is neither rotated nor trimmed, so what an earlier frame set must be
    // reset.
    rectRotated_ = false;
    frameOffset_ = {};
    setContentSize(rect.size);
}

Texture* Sprite::texture() const {
    return texture_.get();
}

}  // namespace engine
