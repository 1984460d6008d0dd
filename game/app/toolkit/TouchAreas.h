#pragma once

#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {
class Node;
}

namespace pantrio {

// A place of a scene that means something to a touch: where a tap picks or presses, where a drop
// lands. In the layer's own coordinates (design points for the game's full-screen layers).
struct TouchArea {
    enum class Kind { Tap, Drop };
    std::string name;  // "cell 2", "scale"
    engine::Rect rect;
    Kind kind = Kind::Tap;
};

// The touch and drop areas a scene's rules test, stated once as data: the layer that derives from
// this hands out the same rectangles its hit tests read, so that what the player's F4 draws over
// the picture is what the rules and the tests use. Buttons (menu items) need not be listed: the
// player draws every enabled one by itself.
//
//   void touchAreas(std::vector<TouchArea>& out) const override {
//       out.push_back({"scale", data().scaleArea, TouchArea::Kind::Drop});
//   }
class TouchAreas {
public:
    virtual ~TouchAreas() = default;
    // Appends the areas as they are now (a sold-out cell may be gone).
    virtual void touchAreas(std::vector<TouchArea>& out) const = 0;

protected:
    // A rectangle of a node's own coordinates (a picture inside a frame the rule converts the touch
    // into), as it lies in the layer's: the bounds of its corners.
    [[nodiscard]] static engine::Rect inLayer(const engine::Node& layer, const engine::Node& node,
                                              engine::Rect r);

    TouchAreas() = default;
    TouchAreas(const TouchAreas&) = default;
    TouchAreas& operator=(const TouchAreas&) = default;
};

}  // namespace pantrio
