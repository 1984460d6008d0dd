#pragma once

#include "engine/core/Geometry.h"

namespace engine {

// A node that shows its content only inside a rectangle of its own coordinates, as a scroll view
// shows its container only inside its view. Renderers clip what the node and its whole subtree draw
// to the screen box of that rectangle (clips nest: inner ones are cut by outer ones). A node class
// opts in by deriving from this as well:
//
//   class ScrollView : public Layer, public ClipsChildren {
//       Rect clipRect() const override { return Rect(Point(), viewSize_); }
//   };
class ClipsChildren {
public:
    virtual ~ClipsChildren() = default;
    [[nodiscard]] virtual Rect clipRect() const = 0;
};

}  // namespace engine
