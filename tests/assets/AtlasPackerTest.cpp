#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "AtlasPacker.h"

namespace {

using Sizes = std::vector<std::pair<int, int>>;

// No two rectangles (grown by the padding) share a pixel, and all lie inside the picture.
void expectValid(const Sizes& sizes, const assetgen::Packing& p, int padding) {
    ASSERT_EQ(p.places.size(), sizes.size());
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        EXPECT_GE(p.places[i].x, 0);
        EXPECT_GE(p.places[i].y, 0);
        EXPECT_LE(p.places[i].x + sizes[i].first, p.width) << i;
        EXPECT_LE(p.places[i].y + sizes[i].second, p.height) << i;
        for (std::size_t j = i + 1; j < sizes.size(); ++j) {
            const bool apart = p.places[i].x + sizes[i].first + padding <= p.places[j].x ||
                               p.places[j].x + sizes[j].first + padding <= p.places[i].x ||
                               p.places[i].y + sizes[i].second + padding <= p.places[j].y ||
                               p.places[j].y + sizes[j].second + padding <= p.places[i].y;
            EXPECT_TRUE(apart) << "frames " << i << " and " << j << " touch";
        }
    }
}

TEST(AtlasPacker, PlacesMixedSizesApartAndInside) {
    // The mix of an atlas like the vegetable one: two backgrounds, items, word cards.
    Sizes sizes = {{1024, 768}, {1024, 768}, {380, 110}, {380, 110}};
    for (int i = 0; i < 12; ++i) {
        sizes.emplace_back(80 + (i * 7) % 45, 56 + (i * 13) % 50);
    }
    for (int i = 0; i < 12; ++i) {
        sizes.emplace_back(300, 80);
    }
    const auto packing = assetgen::packRects(sizes, 2);
    ASSERT_TRUE(packing);
    expectValid(sizes, *packing, 2);
    // Near square: the longest side stays well below a stacked column of the backgrounds.
    EXPECT_LT(std::max(packing->width, packing->height), 2048);
}

TEST(AtlasPacker, ExactlyTheLimitFitsAndMoreDoesNot) {
    EXPECT_TRUE(assetgen::packRects({{4096, 4096}}, 2, 4096));
    EXPECT_FALSE(assetgen::packRects({{4097, 10}}, 2, 4096));
    EXPECT_FALSE(assetgen::packRects({{3000, 3000}, {3000, 3000}}, 2, 4096));
}

TEST(AtlasPacker, ManyEqualFramesFillRows) {
    const Sizes sizes(49, {240, 240});  // the lion's frames
    const auto packing = assetgen::packRects(sizes, 2);
    ASSERT_TRUE(packing);
    expectValid(sizes, *packing, 2);
    const long long used = 49LL * 240 * 240;
    EXPECT_LT(static_cast<long long>(packing->width) * packing->height, used * 13 / 10);
}

}  // namespace
