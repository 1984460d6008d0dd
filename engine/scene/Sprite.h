#pragma once

#include <string>

#include "engine/core/Ptr.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture;

// A node that shows a picture: a whole texture, a rectangle of it, or a sprite frame. Anchor (0.5, 0.5);
// content size is the frame's untrimmed size (or the texture rectangle's size).
//
// A file or frame that cannot be found gives an empty sprite (no texture, size 0), never null, and one
// trace event `missing` ({"what":"file"} from the texture cache, {"what":"frame"} from here). The
// sprite still remembers the name it was asked for (`fileName()` / `frameName()`).
//
//   Sprite* lion = Sprite::createWithFrameName("s92LionWait_.png");
//   Sprite* back = Sprite::create("mainBj.png");
class Sprite : public Node {
public:
    static Sprite* create();
    static Sprite* create(const std::string& file);
    static Sprite* createWithFrameName(const std::string& frameName);
    static Sprite* createWithFrame(SpriteFrame* frame);
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, Rect rect);
    ~Sprite() override;

    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithFrameName(const std::string& frameName);
    bool initWithFrame(SpriteFrame* frame);
    bool initWithTexture(Texture* texture);
    bool initWithTexture(Texture* texture, Rect rect);

    // Shows the frame (its texture, rectangle, rotation) and takes its untrimmed size as content size.
    // A null frame leaves the sprite as it is.
    void setDisplayFrame(SpriteFrame* frame);
    [[nodiscard]] SpriteFrame* displayFrame() const;
    [[nodiscard]] bool isFrameDisplayed(const SpriteFrame* frame) const;
    // The name of the frame shown (or asked for), empty when the sprite was not made from a frame.
    [[nodiscard]] const std::string& frameName() const { return frameName_; }
    // The picture file shown (or asked for), empty when none.
    [[nodiscard]] const std::string& fileName() const { return fileName_; }

    // The rectangle of the texture shown, in texture pixels; setting it also sets the content size.
    void setTextureRect(Rect rect);
    // Shows another picture through the same rectangle and size (set the rectangle after it to show
    // more or less of the new picture).
    void setTexture(Texture* texture);
    [[nodiscard]] Rect textureRect() const { return textureRect_; }
    [[nodiscard]] bool isTextureRectRotated() const { return rectRotated_; }
    [[nodiscard]] Texture* texture() const;
    // The trimmed picture's offset from the centre of the content (from the frame).
    [[nodiscard]] Point frameOffset() const { return frameOffset_; }

    void setFlipX(bool flip) { flipX_ = flip; }
    [[nodiscard]] bool isFlipX() const { return flipX_; }
    void setFlipY(bool flip) { flipY_ = flip; }
    [[nodiscard]] bool isFlipY() const { return flipY_; }

protected:
    Sprite();

private:
    Ptr<Texture> texture_;
    Ptr<SpriteFrame> frame_;
    Rect textureRect_;
    bool rectRotated_ = false;
    Point frameOffset_;
    std::string frameName_;
    std::string fileName_;
    bool flipX_ = false;
    bool flipY_ = false;
};

}  // namespace engine
