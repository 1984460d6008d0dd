/*
 * Builds a layer, then gives it a colour, an opacity and a size. The one-argument create only
 * works out the size and passes it on.
 */
#include "engine/scene/LayerColor.h"

#include "engine/scene/SceneContext.h"

namespace engine {

LayerColor* LayerColor::create(Color4B color) {
    Size size;
    if (SceneContext* c = SceneContext::current(); c != nullptr && c->designSize) {
        size = c->designSize();
    }
    return create(color, size.width, size.height);
}

LayerColor* LayerColor::create(Color4B color, float width, float height) {
    return autoreleased(new LayerColor(),
                        [&](LayerColor* l) { return l->initWithColor(color, width, height); });
}

bool LayerColor::initWithColor(Color4B color, float width, float height) {
    if (!Layer::init()) {
        return false;
    }
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    // Must follow Layer::init, which may already have set the design size.
    setContentSize({width, height});
    return true;
}

}  // namespace engine
