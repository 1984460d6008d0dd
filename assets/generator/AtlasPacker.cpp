#include "AtlasPacker.h"

#include <algorithm>
#include <numeric>

namespace assetgen {

namespace {

// Shelf packing at a fixed width: tallest first, left to right, a new row when a rectangle does not
// fit. Returns the height used, or nothing when a rectangle is wider than the picture.
std::optional<int> shelfPack(const std::vector<std::pair<int, int>>& sizes,
                             const std::vector<std::size_t>& order, int width, int padding,
                             std::vector<PackedRect>& places) {
    int x = 0, y = 0, rowHeight = 0;
    for (const std::size_t i : order) {
        const auto [w, h] = sizes[i];
        if (w > width) {
            return std::nullopt;
        }
        if (x > 0 && x + w > width) {
            y += rowHeight + padding;
            x = 0;
            rowHeight = 0;
        }
        places[i] = PackedRect{x, y};
        x += w + padding;
        rowHeight = std::max(rowHeight, h);
    }
    return y + rowHeight;
}

}  // namespace

std::optional<Packing> packRects(const std::vector<std::pair<int, int>>& sizes, int padding, int maxSide) {
    if (sizes.empty()) {
        return Packing{1, 1, {}};
    }
    std::vector<std::size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return sizes[a].second != sizes[b].second ? sizes[a].second > sizes[b].second
                                                  : sizes[a].first > sizes[b].first;
    });
    std::optional<Packing> best;
    for (int width = 64; width <= maxSide; width += 64) {
        std::vector<PackedRect> places(sizes.size());
        const std::optional<int> height = shelfPack(sizes, order, width, padding, places);
        if (!height || *height > maxSide) {
            continue;
        }
        const int usedWidth = [&] {
            int right = 0;
            for (std::size_t i = 0; i < sizes.size(); ++i) {
                right = std::max(right, places[i].x + sizes[i].first);
            }
            return right;
        }();
        // The longest side decides (it is what a texture size limit bites on), then the area.
        const auto longest = [](int w, int h) { return std::max(w, h); };
        const long long area = static_cast<long long>(usedWidth) * *height;
        const bool better = !best || longest(usedWidth, *height) < longest(best->width, best->height) ||
                            (longest(usedWidth, *height) == longest(best->width, best->height) &&
                             area < static_cast<long long>(best->width) * best->height);
        if (better) {
            best = Packing{usedWidth, *height, places};
        }
    }
    return best;
}

}  // namespace assetgen
