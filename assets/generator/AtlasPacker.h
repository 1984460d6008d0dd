#pragma once

#include <optional>
#include <vector>

namespace assetgen {

struct PackedRect {
    int x = 0, y = 0;  // top-left corner in the atlas picture
};

struct Packing {
    int width = 0, height = 0;
    std::vector<PackedRect> places;  // one per input size, in input order
};

// Places rectangles of the given sizes without overlap into one picture of at most maxSide x maxSide,
// with `padding` empty pixels between neighbours (so that filtering never bleeds one frame into the
// next). Rows of similar height, trying several widths and keeping the one with the shortest longest
// side (then the smallest area). Nothing when the sizes do not fit.
std::optional<Packing> packRects(const std::vector<std::pair<int, int>>& sizes, int padding = 2,
                                 int maxSide = 4096);

}  // namespace assetgen
