/*
 * Finds nodes in a scene and writes the script lines that act on them. A player can pick a node
 * with findNode and a matcher, turn it into a point with worldMiddle and pass that to tapLine, as
 * the shelf counter does with its pay button. Nothing here keeps state, and nodes are only read.
 */
#include <charconv>
#include <cstdio>

#include "apps/pantrio-sim/goals/GoalPlayer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace pantrio::sim {
namespace {

std::string number(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

}  // namespace

engine::Rect worldBox(const engine::Node& node) {
    const engine::Size size = node.contentSize();
    return node.nodeToWorldTransform().apply(engine::Rect(0, 0, size.width, size.height));
}

engine::Point worldMiddle(const engine::Node& node) {
    const engine::Rect box = worldBox(node);
    return {box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
}

const engine::Node* findNode(const engine::Node& root, bool (*match)(const engine::Node&, std::string_view),
                             std::string_view key) {
    // A hidden node ends the search for its whole subtree, so a visible child under a hidden
    // parent is not found.
    if (!root.isVisible()) {
        return nullptr;
    }
    if (match(root, key)) {
        return &root;
    }
    for (const auto& child : root.children()) {
        if (const engine::Node* found = findNode(*child, match, key)) {
            return found;
        }
    }
    return nullptr;
}

bool showsPicture(const engine::Node& node, std::string_view name) {
    const auto* sprite = dynamic_cast<const engine::Sprite*>(&node);
    return sprite != nullptr && (sprite->frameName() == name || sprite->fileName() == name);
}

bool hasTag(const engine::Node& node, std::string_view key) {
    int tag = 0;
    // The whole key must parse: "998" matches tag 998, while "998x" and an empty key match no
    // node.
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), tag);
    return error == std::errc() && end == key.data() + key.size() && node.tag() == tag;
}

std::string tapLine(engine::Point at) {
    return "tap " + number(at.x, 1) + " " + number(at.y, 1);
}

std::string dragLine(engine::Point from, engine::Point to, double seconds) {
    return "drag " + number(from.x, 1) + " " + number(from.y, 1) + " " + number(to.x, 1) + " " +
           number(to.y, 1) + " " + number(seconds, 2);
}

std::string waitLine(double seconds) {
    // Two decimals: 1.2 gives "wait 1.20", and anything under 0.005 rounds to "0.00".
    return "wait " + number(seconds, 2);
}

}  // namespace pantrio::sim
