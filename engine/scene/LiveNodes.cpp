/*
 * Maps node addresses to serials from a counter that only rises.
 */
#include "engine/scene/LiveNodes.h"

namespace engine {

void LiveNodes::add(const Node* node) {
    nodes_[node] = next_++;
}

void LiveNodes::remove(const Node* node) {
    nodes_.erase(node);
}

std::uint64_t LiveNodes::serial(const Node* node) const {
    const auto it = nodes_.find(node);
    return it == nodes_.end() ? 0 : it->second;
}

bool LiveNodes::alive(const Node* node, std::uint64_t serial) const {
    // Without the zero test, serial 0 would match any absent node.
    return serial != 0 && this->serial(node) == serial;
}

}  // namespace engine
