/*
 * Collects quads into shared vertex and index arrays, cut into batches of equal state. addQuad
 * extends the batch that batchFor picks or opens under the innermost clip, so a clip must be
 * pushed before the quads it limits.
 */
#include "engine/render/DrawList.h"

#include <algorithm>

namespace engine {

namespace {

Rect intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.minX(), b.minX());
    const float y0 = std::max(a.minY(), b.minY());
    const float x1 = std::min(a.maxX(), b.maxX());
    const float y1 = std::min(a.maxY(), b.maxY());
    // Rectangles that do not meet get size zero, not a negative one: x ranges 0 to 10 and 20 to 30
    // give x 20, width 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

void DrawList::clear() {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    clips_.clear();
}

DrawBatch& DrawList::batchFor(const Texture* texture, BlendMode blend) {
    const bool clipped = !clips_.empty();
    const Rect clip = clipped ? clips_.back() : Rect();
    if (!batches_.empty()) {
        DrawBatch& last = batches_.back();
        // Only the last batch may grow; joining an earlier one would change the drawing order and
        // break its contiguous vertex range.
        if (last.texture == texture && last.blend == blend && last.clipped == clipped &&
            (!clipped || last.clip == clip)) {
            return last;
        }
    }
    DrawBatch batch;
    batch.texture = texture;
    batch.blend = blend;
    batch.clipped = clipped;
    batch.clip = clip;
    batch.firstVertex = vertices_.size();
    batch.firstIndex = indices_.size();
    return batches_.emplace_back(batch);
}

void DrawList::addQuad(const Texture* texture, const Quad& corners, const Quad& uv, Color4B color,
                       BlendMode blend) {
    if (color.a == 0) {
        return;
    }
    DrawBatch& batch = batchFor(texture, blend);
    // The second quad of a batch gets base 4 and adds the indices 4, 5, 6, 4, 6, 7.
    const int base = static_cast<int>(batch.vertexCount);
    for (std::size_t i = 0; i < 4; ++i) {
        vertices_.push_back({corners[i].x, corners[i].y, color, uv[i].x, uv[i].y});
    }
    for (int i : {0, 1, 2, 0, 2, 3}) {
        indices_.push_back(base + i);
    }
    batch.vertexCount += 4;
    batch.indexCount += 6;
}

void DrawList::pushClip(const Rect& pixels) {
    // Storing the intersection lets popClip restore the outer clip by dropping one entry.
    clips_.push_back(clips_.empty() ? pixels : intersection(clips_.back(), pixels));
}

void DrawList::popClip() {
    if (!clips_.empty()) {
        clips_.pop_back();
    }
}

}  // namespace engine
