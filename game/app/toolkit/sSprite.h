#pragma once

#include <string>

#include "engine/core/Geometry.h"
#include "engine/scene/Sprite.h"

namespace pantrio {

// A sprite that remembers a home point (in its parent's coordinates), where the scene can send it
// back later.
class sSprite : public engine::Sprite {
public:
    // A sprite showing the cached frame; null when no loaded atlas holds it.
    static sSprite* createWithSpriteFrameName(const std::string& frameName);
    // An empty one.
    static sSprite* create();

    engine::Point homePoint;
};

}  // namespace pantrio
