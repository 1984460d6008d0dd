#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/Ptr.h"
#include "engine/scene/Node.h"

// The dessert counter's lists of nodes (the shelf's, the box's), asked and trimmed by the node.
namespace pantrio::desserts {

template <class T>
[[nodiscard]] bool holds(const std::vector<engine::Ptr<T>>& list, const engine::Node* node) {
    return std::any_of(list.begin(), list.end(),
                       [node](const engine::Ptr<T>& held) { return held.get() == node; });
}

// Takes every entry of the node out of the list.
template <class T>
void eraseFrom(std::vector<engine::Ptr<T>>& list, const engine::Node* node) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [node](const engine::Ptr<T>& held) { return held.get() == node; }),
               list.end());
}

}  // namespace pantrio::desserts
