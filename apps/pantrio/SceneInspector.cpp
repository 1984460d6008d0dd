#include "apps/pantrio/SceneInspector.h"

#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "engine/core/TypeName.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"

namespace pantrio::player {
namespace {

// snprintf keeps to the buffer, so extremely large coordinates come out cut short.
std::string point(engine::Point p) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.1f, %.1f)", static_cast<double>(p.x), static_cast<double>(p.y));
    return text;
}

// A sprite's frame name wins over its file name. An empty result means there is nothing to name,
// and describeNode() then leaves the line out.
std::string pictureOf(const engine::Node& node) {
    if (const auto* sprite = dynamic_cast<const engine::Sprite*>(&node)) {
        if (!sprite->frameName().empty()) {
            return "frame " + sprite->frameName();
        }
        return sprite->fileName().empty() ? std::string() : "file " + sprite->fileName();
    }
    if (const auto* batch = dynamic_cast<const engine::SpriteBatchNode*>(&node)) {
        return "file " + batch->fileName();
    }
    if (const auto* particles = dynamic_cast<const engine::ParticleSystem*>(&node)) {
        return "file " + particles->fileName();
    }
    return {};
}

// One link of the path: the class, with "#7" added for tag 7 and nothing for an untagged node.
std::string step(const engine::Node& node) {
    std::string s = engine::typeName(node);
    if (node.tag() != engine::Node::kNoTag) {
        s += "#" + std::to_string(node.tag());
    }
    return s;
}

bool covers(const engine::Node& node, engine::Point world) {
    const engine::Size size = node.contentSize();
    // Without this test a node of no size would still match at its origin, because the comparison
    // below includes the edges.
    if (size.width <= 0 || size.height <= 0) {
        return false;
    }
    // Testing in the node's own space lets a plain rectangle check work for turned or scaled nodes
    // too.
    const engine::Point local = node.convertToNodeSpace(world);
    return local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height;
}

// The area a node's own rectangle covers on the screen (a turned or skewed one too).
float worldArea(const engine::Node& node) {
    const engine::Size s = node.contentSize();
    const engine::Point o = node.convertToWorldSpace({0, 0});
    const engine::Point a = node.convertToWorldSpace({s.width, 0});
    const engine::Point b = node.convertToWorldSpace({0, s.height});
    return std::fabs((a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x));
}

bool drawsPicture(const engine::Node& node) {
    const auto* sprite = dynamic_cast<const engine::Sprite*>(&node);
    return sprite != nullptr && sprite->texture() != nullptr && sprite->displayedOpacity() > 0;
}

// A picture drawn over the smallest one at the point is what the eye sees there (a toy over its
// shadow, a cover over its dessert), unless it is many times larger: a backdrop's foreground, a
// panel, a net's whole box, see-through where the smaller one shows.
constexpr float kOverTheSmallest = 6;

struct Pick {
    std::vector<std::pair<engine::Node*, float>> pictures;  // in drawing order, with their areas
    engine::Node* other = nullptr;                          // the last drawn node of any kind
};

// In drawing order (children below zero, the node, the other children), so that a later candidate
// is one drawn over the earlier ones.
void visitForPick(engine::Node& node, engine::Point world, Pick& pick) {
    if (!node.isVisible()) {
        return;
    }
    const auto& children = node.children();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->zOrder() < 0; ++i) {
        visitForPick(*children[i], world, pick);
    }
    if (covers(node, world)) {
        pick.other = &node;
        if (drawsPicture(node)) {
            pick.pictures.emplace_back(&node, worldArea(node));
        }
    }
    for (; i < children.size(); ++i) {
        visitForPick(*children[i], world, pick);
    }
}

}  // namespace

// Counts the node itself plus everything below it: a root with three childless children gives 4.
// Hidden nodes count as well.
SceneCounts countNodes(const engine::Node& root) {
    SceneCounts counts{1, root.runningActionCount()};
    for (const auto& child : root.children()) {
        const SceneCounts below = countNodes(*child);
        counts.nodes += below.nodes;
        counts.actions += below.actions;
    }
    return counts;
}

std::string layerName(const engine::Node* scene) {
    if (scene == nullptr || scene->children().empty()) {
        return "-";
    }
    return engine::typeName(*scene->children().front());
}

engine::Node* nodeAt(engine::Node& root, engine::Point world) {
    Pick pick;
    visitForPick(root, world, pick);
    if (pick.pictures.empty()) {
        return pick.other;
    }
    std::size_t smallest = 0;
    for (std::size_t i = 1; i < pick.pictures.size(); ++i) {
        // The later of two as large: the one drawn over the other.
        if (pick.pictures[i].second <= pick.pictures[smallest].second) {
            smallest = i;
        }
    }
    std::size_t picked = smallest;
    for (std::size_t i = smallest + 1; i < pick.pictures.size(); ++i) {
        if (pick.pictures[i].second <= kOverTheSmallest * pick.pictures[smallest].second) {
            picked = i;
        }
    }
    return pick.pictures[picked].first;
}

// Each corner is converted separately, so a rotated node yields its turned outline and not a box
// around it. The order runs round the edge, ready to be joined up.
std::array<engine::Point, 4> worldCorners(const engine::Node& node) {
    const engine::Size s = node.contentSize();
    return {node.convertToWorldSpace({0, 0}), node.convertToWorldSpace({s.width, 0}),
            node.convertToWorldSpace({s.width, s.height}), node.convertToWorldSpace({0, s.height})};
}

std::vector<std::string> describeNode(const engine::Node& node) {
    std::vector<std::string> lines;
    std::string head = engine::typeName(node) + "   tag " + std::to_string(node.tag()) + "   z " +
                       std::to_string(node.zOrder());
    lines.push_back(head);
    if (std::string picture = pictureOf(node); !picture.empty()) {
        lines.push_back(picture);
    }
    // A position is given in the parent's space, so the parent converts it. A root's position is
    // used as it is.
    const engine::Point world =
        node.parent() != nullptr ? node.parent()->convertToWorldSpace(node.position()) : node.position();
    lines.push_back("pos " + point(node.position()) + "   world " + point(world));
    if (node.userText() != nullptr) {
        lines.push_back("user \"" + *node.userText() + "\"");
    }
    std::string path;
    // Walks up from the node and puts each parent in front, so the path reads from the root down,
    // as in "Scene > Layer#2 > Sprite#7".
    for (const engine::Node* n = &node; n != nullptr; n = n->parent()) {
        path = path.empty() ? step(*n) : step(*n) + " > " + path;
    }
    lines.push_back(path);
    return lines;
}

}  // namespace pantrio::player
