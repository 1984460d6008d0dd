/*
 * Maps a node's rectangle into layer coordinates by way of world space, using two opposite
 * corners.
 */
#include "game/app/toolkit/TouchAreas.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace pantrio {

engine::Rect TouchAreas::inLayer(const engine::Node& layer, const engine::Node& node, engine::Rect r) {
    const engine::Point low = layer.convertToNodeSpace(node.convertToWorldSpace({r.minX(), r.minY()}));
    const engine::Point high = layer.convertToNodeSpace(node.convertToWorldSpace({r.maxX(), r.maxY()}));
    // A mirrored node swaps the corners, so the smaller coordinate becomes the origin and the
    // sizes stay positive.
    return {std::min(low.x, high.x), std::min(low.y, high.y), std::abs(high.x - low.x),
            std::abs(high.y - low.y)};
}

}  // namespace pantrio
