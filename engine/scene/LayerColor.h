#pragma once

#include "engine/core/Color.h"
#include "engine/scene/Layer.h"

namespace engine {

// A layer filled with one colour: its colour and opacity are the fill (the renderer draws its content
// rectangle).
class LayerColor : public Layer {
public:
    // Covers the whole design area.
    static LayerColor* create(Color4B color);
    static LayerColor* create(Color4B color, float width, float height);

    bool initWithColor(Color4B color, float width, float height);

protected:
    LayerColor() = default;
};

}  // namespace engine
