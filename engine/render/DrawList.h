#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"

namespace engine {

class Texture;

enum class BlendMode : std::uint8_t { normal, additive };

// One vertex in output pixels (origin top left), with its texture coordinates in 0..1.
struct DrawVertex {
    float x = 0, y = 0;
    Color4B color;
    float u = 0, v = 0;
};

// A run of triangles that share a texture, a clip rectangle and a blend mode. Indices count from
// the batch's own first vertex.
struct DrawBatch {
    const Texture* texture = nullptr;  // null: plain colour
    BlendMode blend = BlendMode::normal;
    bool clipped = false;
    Rect clip;  // output pixels, top-left origin, when clipped
    std::size_t firstVertex = 0, vertexCount = 0;
    std::size_t firstIndex = 0, indexCount = 0;
};

// What one frame draws, in drawing order, independent of any graphics library: the scene walk fills
// it, a backend submits it. Consecutive quads with the same state merge into one batch.
class DrawList {
public:
    using Quad = std::array<Point, 4>;  // corners in order: bottom left, bottom right, top right, top left

    void clear();

    // `corners` in output pixels; `uv` the texture coordinates of the same corners.
    void addQuad(const Texture* texture, const Quad& corners, const Quad& uv, Color4B color,
                 BlendMode blend = BlendMode::normal);
    void addColorQuad(const Quad& corners, Color4B color) { addQuad(nullptr, corners, Quad{}, color); }

    // Clips what follows to `pixels` (intersected with any clip already in force) until `popClip`.
    void pushClip(const Rect& pixels);
    void popClip();

    [[nodiscard]] const std::vector<DrawVertex>& vertices() const { return vertices_; }
    [[nodiscard]] const std::vector<int>& indices() const { return indices_; }
    [[nodiscard]] const std::vector<DrawBatch>& batches() const { return batches_; }

private:
    DrawBatch& batchFor(const Texture* texture, BlendMode blend);

    std::vector<DrawVertex> vertices_;
    std::vector<int> indices_;
    std::vector<DrawBatch> batches_;
    std::vector<Rect> clips_;
};

}  // namespace engine
