#include "engine/render/SceneDrawer.h"

#include <algorithm>

#include "engine/director/Director.h"
#include "engine/resources/Texture.h"
#include "engine/scene/ClipsChildren.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {

using Quad = DrawList::Quad;

Color4B displayedColor4(const Node& node) {
    const Color3B c = node.displayedColor();
    return {c.r, c.g, c.b, node.displayedOpacity()};
}

// The four corners of a rectangle in local coordinates, in DrawList order (bottom left, bottom
// right, top right, top left), carried to output pixels.
Quad pixelCorners(const AffineTransform& world, const ExactFit& fit, const Rect& local) {
    const Point corners[4] = {{local.minX(), local.minY()},
                              {local.maxX(), local.minY()},
                              {local.maxX(), local.maxY()},
                              {local.minX(), local.maxY()}};
    Quad out;
    for (std::size_t i = 0; i < 4; ++i) {
        out[i] = fit.designToPixel(world.apply(corners[i]));
    }
    return out;
}

// Texture coordinates of the shown picture's corners (same order). A rotated frame is stored turned
// 90 degrees clockwise: its region in the texture is rect.h wide and rect.w tall, and the picture's
// top-left corner sits at the region's top-right.
Quad textureCorners(const Texture& texture, const Rect& rect, bool rotated) {
    const float tw = static_cast<float>(std::max(1, texture.width()));
    const float th = static_cast<float>(std::max(1, texture.height()));
    const float x0 = rect.minX() / tw;
    const float y0 = rect.minY() / th;
    if (!rotated) {
        const float x1 = rect.maxX() / tw;
        const float y1 = rect.maxY() / th;
        return {Point(x0, y1), Point(x1, y1), Point(x1, y0), Point(x0, y0)};
    }
    const float x1 = (rect.minX() + rect.size.height) / tw;
    const float y1 = (rect.minY() + rect.size.width) / th;
    return {Point(x0, y0), Point(x0, y1), Point(x1, y1), Point(x1, y0)};
}

void drawSprite(const Sprite& sprite, const AffineTransform& world, const ExactFit& fit, DrawList& out) {
    const Texture* texture = sprite.texture();
    if (texture == nullptr) {
        return;
    }
    const Rect rect = sprite.textureRect();
    const Size content = sprite.contentSize();
    // The trimmed picture sits centred in the untrimmed content, moved by the frame's offset.
    const Point offset = sprite.frameOffset();
    Rect local(Point((content.width - rect.size.width) / 2 + offset.x,
                     (content.height - rect.size.height) / 2 + offset.y),
               rect.size);
    Quad uv = textureCorners(*texture, rect, sprite.isTextureRectRotated());
    // Flipping mirrors the whole untrimmed picture within the content rectangle.
    if (sprite.isFlipX()) {
        local.origin.x = content.width - local.maxX();
        std::swap(uv[0], uv[1]);
        std::swap(uv[2], uv[3]);
    }
    if (sprite.isFlipY()) {
        local.origin.y = content.height - local.maxY();
        std::swap(uv[0], uv[3]);
        std::swap(uv[1], uv[2]);
    }
    out.addQuad(texture, pixelCorners(world, fit, local), uv, displayedColor4(sprite));
}

std::uint8_t unitToByte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f);
}

// Each particle is a square of its size, turned by its rotation, tinted by its colour times the
// node's displayed colour; with no picture it is a plain square.
void drawParticles(const ParticleSystem& system, const AffineTransform& world, const ExactFit& fit,
                   DrawList& out) {
    const Texture* texture = system.texture();
    const Color4B tint = displayedColor4(system);
    const Quad uv = {Point(0, 1), Point(1, 1), Point(1, 0), Point(0, 0)};
    const BlendMode blend = system.isBlendAdditive() ? BlendMode::additive : BlendMode::normal;
    for (const ParticleSystem::Particle& p : system.particles()) {
        const float half = p.size / 2;
        const AffineTransform place = world.after(AffineTransform::translation(p.position.x, p.position.y))
                                          .after(AffineTransform::rotation(p.rotation));
        const Color4B color = {unitToByte(p.color.r * tint.r / 255), unitToByte(p.color.g * tint.g / 255),
                               unitToByte(p.color.b * tint.b / 255), unitToByte(p.color.a * tint.a / 255)};
        out.addQuad(texture, pixelCorners(place, fit, Rect(-half, -half, p.size, p.size)), uv, color, blend);
    }
}

void drawOwnContent(const Node& node, const AffineTransform& world, const ExactFit& fit, DrawList& out) {
    if (const auto* sprite = dynamic_cast<const Sprite*>(&node)) {
        drawSprite(*sprite, world, fit, out);
    } else if (dynamic_cast<const LayerColor*>(&node) != nullptr) {
        out.addColorQuad(pixelCorners(world, fit, Rect(Point(), node.contentSize())), displayedColor4(node));
    } else if (const auto* particles = dynamic_cast<const ParticleSystem*>(&node)) {
        drawParticles(*particles, world, fit, out);
    }
}

void visit(const Node& node, const AffineTransform& parentWorld, const ExactFit& fit, DrawList& out,
           bool top = false) {
    if (!node.isVisible()) {
        return;
    }
    // Kept from the last frame unless the node or a parent changed since (Node::walkTransform).
    const AffineTransform& world = node.walkTransform(parentWorld, top);
    const auto* clipper = dynamic_cast<const ClipsChildren*>(&node);
    if (clipper != nullptr) {
        // The box of the turned rectangle: clipping is axis-aligned on screen.
        const Rect box = world.apply(clipper->clipRect());
        out.pushClip(fit.designToPixel(box));
    }
    const auto& children = node.children();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->zOrder() < 0; ++i) {
        visit(*children[i], world, fit, out);
    }
    drawOwnContent(node, world, fit, out);
    for (; i < children.size(); ++i) {
        visit(*children[i], world, fit, out);
    }
    if (clipper != nullptr) {
        out.popClip();
    }
}

}  // namespace

void SceneDrawer::buildTree(const Node& root, const ExactFit& fit, DrawList& out) {
    const Node* parent = root.parent();
    // A tree drawn from inside another starts from its parent's whole transform, not from a walk.
    if (parent != nullptr) {
        visit(root, parent->nodeToWorldTransform(), fit, out, true);
    } else {
        visit(root, AffineTransform::identity(), fit, out);
    }
}

void SceneDrawer::build(Director& director, Size output, DrawList& out) {
    const ExactFit fit(director.designSize(), output);
    if (const Scene* scene = director.runningScene()) {
        buildTree(*scene, fit, out);
    }
    const auto fade = director.transitionState();
    if (fade.active) {
        const Size design = director.designSize();
        const Quad corners = {fit.designToPixel(Point(0, 0)), fit.designToPixel(Point(design.width, 0)),
                              fit.designToPixel(Point(design.width, design.height)),
                              fit.designToPixel(Point(0, design.height))};
        out.addColorQuad(corners, {fade.color.r, fade.color.g, fade.color.b, unitToByte(fade.alpha)});
    }
}

}  // namespace engine
