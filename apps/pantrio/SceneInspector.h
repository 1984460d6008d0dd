#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {
class Node;
}

namespace pantrio::player {

// What the player's overlay and node inspector read from the running scene. They only look.
struct SceneCounts {
    std::size_t nodes = 0;    // every node of the tree, the scene included (as a dump lists them)
    std::size_t actions = 0;  // actions running on those nodes
};
[[nodiscard]] SceneCounts countNodes(const engine::Node& root);

// The class of the scene's layer (its first child), as the trace's scene and dump events name it;
// "-" without one.
[[nodiscard]] std::string layerName(const engine::Node* scene);

// The node a maker points at: of the visible nodes that draw a picture (sprites with a texture)
// and whose own rectangle covers the world point, the smallest on the screen (the one drawn later
// when two are as large), or the last one drawn over it that is at most six times its size (a toy
// over its shadow). A layer, or a node that draws nothing, only when no picture covers the point:
// then the last drawn one covering it. Null when nothing does.
[[nodiscard]] engine::Node* nodeAt(engine::Node& root, engine::Point world);

// The corners of a node's own rectangle in world points (bottom left, bottom right, top right, top
// left).
[[nodiscard]] std::array<engine::Point, 4> worldCorners(const engine::Node& node);

// Lines that say what a node is: its class, tag and z, its frame or picture file, where it stands
// and the path to it from the scene.
[[nodiscard]] std::vector<std::string> describeNode(const engine::Node& node);

}  // namespace pantrio::player
