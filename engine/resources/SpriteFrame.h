#pragma once

#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Ptr.h"
#include "engine/core/Ref.h"

namespace engine {

class Texture;

// A named piece of a texture: the rectangle (in texture pixels) that holds the picture, whether it
// is stored turned 90 degrees clockwise in the atlas, the offset of the trimmed picture's centre from
// the untrimmed one's centre, and the untrimmed size (the sprite's content size).
class SpriteFrame : public Ref {
public:
    static SpriteFrame* create(Texture* texture, Rect rectInPixels, bool rotated, Point offset,
                               Size originalSize);
    // The whole texture, untrimmed.
    static SpriteFrame* create(Texture* texture, Rect rectInPixels);
    ~SpriteFrame() override;

    [[nodiscard]] Texture* texture() const;
    [[nodiscard]] Rect rect() const { return rect_; }
    [[nodiscard]] bool rotated() const { return rotated_; }
    [[nodiscard]] Point offset() const { return offset_; }
    [[nodiscard]] Size originalSize() const { return originalSize_; }
    // The name the sprite-frame cache knows it by (empty for a frame made by hand).
    [[nodiscard]] const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

private:
    SpriteFrame(Texture* texture, Rect rect, bool rotated, Point offset, Size originalSize);

    Ptr<Texture> texture_;
    Rect rect_;
    bool rotated_;
    Point offset_;
    Size originalSize_;
    std::string name_;
};

}  // namespace engine
