/*
 * Turns a node and its subtree into nested JSON and emits a scene's tree as one trace event.
 * dumpNode reads each node through its getters, rounds the floats and calls itself for the
 * children, which keeps them in drawing order. The tree itself is not changed.
 */
#include "engine/scene/NodeDump.h"

#include <cmath>

#include "engine/core/TypeName.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/trace/Trace.h"

namespace engine {

namespace {

Json number(float v) {
    // Rounds to three decimals, in double so that the float's own error does not show: 0.1f is
    // written as 0.1, and 1.23456f as 1.235.
    return Json(std::round(static_cast<double>(v) * 1000.0) / 1000.0);
}

Json pair(float a, float b) {
    return Json::array({number(a), number(b)});
}

Json textOrNull(const std::string& text) {
    return text.empty() ? Json() : Json(text);
}

// An unset frame or file stays an empty Json, the same value textOrNull gives for an empty name.
struct Picture {
    Json frame;
    Json file;
    bool flipX = false;
};

// Only a few node kinds show a picture of their own; the rest dump nulls.
Picture pictureOf(const Node& node) {
    // The casts match derived classes too, so a subclass of Sprite reports its picture as well.
    if (const auto* sprite = dynamic_cast<const Sprite*>(&node)) {
        return {textOrNull(sprite->frameName()), textOrNull(sprite->fileName()), sprite->isFlipX()};
    }
    if (const auto* batch = dynamic_cast<const SpriteBatchNode*>(&node)) {
        return {Json(), textOrNull(batch->fileName()), false};
    }
    if (const auto* particles = dynamic_cast<const ParticleSystem*>(&node)) {
        return {Json(), textOrNull(particles->fileName()), false};
    }
    return {};
}

}  // namespace

Json dumpNode(const Node& node) {
    const Point pos = node.position();
    // A position is in the parent's coordinates, so the parent converts it; a root's position is
    // taken as it is.
    const Point world = node.parent() != nullptr ? node.parent()->convertToWorldSpace(pos) : pos;
    const Rect box = node.boundingBox();
    Picture picture = pictureOf(node);

    Json children = Json::array();
    for (const auto& child : node.children()) {
        children.push(dumpNode(*child));
    }

    Json out = Json::object();
    out.set("type", typeName(node));
    out.set("tag", node.tag());
    out.set("z", node.zOrder());
    out.set("pos", pair(pos.x, pos.y));
    out.set("wpos", pair(world.x, world.y));
    out.set("anchor", pair(node.anchorPoint().x, node.anchorPoint().y));
    out.set("size", pair(node.contentSize().width, node.contentSize().height));
    out.set("box", Json::array({number(box.origin.x), number(box.origin.y), number(box.size.width),
                                number(box.size.height)}));
    out.set("scale", pair(node.scaleX(), node.scaleY()));
    out.set("rot", number(node.rotation()));
    out.set("visible", node.isVisible());
    // The node's own opacity, without what its parents cascade. The cast passes a number rather
    // than a character type.
    out.set("opacity", static_cast<int>(node.opacity()));
    out.set("frame", std::move(picture.frame));
    out.set("file", std::move(picture.file));
    out.set("flipX", picture.flipX);
    out.set("user", node.userText() != nullptr ? Json(*node.userText()) : Json());
    out.set("children", std::move(children));
    return out;
}

void traceDump(Trace& trace, const Scene* scene) {
    Json layer;
    Json tree;
    if (scene != nullptr) {
        if (!scene->children().empty()) {
            // The front child is the one drawn first, so this names the child with the lowest z.
            // With no scene, both fields stay empty.
            layer = typeName(*scene->children().front());
        }
        tree = dumpNode(*scene);
    }
    trace.emit("dump", {{"layer", std::move(layer)}, {"scene", std::move(tree)}});
}

}  // namespace engine
