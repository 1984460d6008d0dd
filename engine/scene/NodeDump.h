#pragma once

#include "engine/trace/Json.h"

namespace engine {

class Node;

// The node tree as JSON, for the simulator's `dump` and for tests. Each node is an object with, in
// this order: type (its class, no namespace), tag, z, pos (in its parent), wpos (world), anchor, size
// (content size), box ([x, y, w, h] bounding box in its parent), scale ([x, y]), rot, visible, opacity,
// frame (sprite-frame name or null), file (picture file or null), flipX, user (the user text or null),
// children (in drawing order). Numbers are rounded to a thousandth of a point so that the text does
// not carry float noise.
[[nodiscard]] Json dumpNode(const Node& node);

class Scene;
class Trace;

// Writes the trace's `dump` event: `layer` (the class of the running scene's first child) and
// `scene` (its tree), both null when no scene runs.
//
//   traceDump(engine.trace(), engine.director().runningScene());
void traceDump(Trace& trace, const Scene* scene);

}  // namespace engine
