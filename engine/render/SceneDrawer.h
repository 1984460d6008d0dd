#pragma once

#include "engine/core/ExactFit.h"
#include "engine/core/Geometry.h"
#include "engine/render/DrawList.h"

namespace engine {

class Director;
class Node;

// Turns the node tree into a DrawList, knowing nodes but no graphics library. Nodes are visited in
// drawing order (children with z < 0, the node, the other children) with their full transform,
// displayed opacity and colour; invisible subtrees are skipped. Sprites draw their frame (atlas
// rectangle, trim offset, flip), colour layers their rectangle, particle systems their particles,
// nodes that clip (ClipsChildren, a scroll view) cut their subtree to their rectangle. The design
// area fills the output exactly.
class SceneDrawer {
public:
    // The running scene of `director` and, during a fade, the colour over it.
    void build(Director& director, Size output, DrawList& out);
    // One tree as it would show in a running scene of `design` size (no fade).
    void buildTree(const Node& root, const ExactFit& fit, DrawList& out);
};

}  // namespace engine
