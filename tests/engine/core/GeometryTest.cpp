/*
 * Checks rectangles and affine transforms against points worked out by hand, with a small
 * tolerance where transforms bring in rounding.
 */
#include <gtest/gtest.h>

#include "engine/core/Geometry.h"

namespace {

using engine::AffineTransform;
using engine::Point;
using engine::Rect;

void expectNear(Point actual, Point expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4);
    EXPECT_NEAR(actual.y, expected.y, 1e-4);
}

TEST(Geometry, RectContainsItsEdges) {
    const Rect r(10, 20, 30, 40);
    EXPECT_TRUE(r.containsPoint({10, 20}));
    // The far corner is origin plus size: 10 + 30 = 40 and 20 + 40 = 60.
    EXPECT_TRUE(r.containsPoint({40, 60}));
    EXPECT_FALSE(r.containsPoint({40.01f, 60}));
    EXPECT_FALSE(r.containsPoint({9.99f, 30}));
}

TEST(Geometry, RotationTurnsClockwise) {
    // A node turned by 90 degrees shows its right-hand side at the bottom.
    expectNear(AffineTransform::rotation(90).apply(Point(1, 0)), {0, -1});
    expectNear(AffineTransform::rotation(-90).apply(Point(1, 0)), {0, 1});
}

TEST(Geometry, ComposeAndInvert) {
    // The transform given to after() is applied first, so a point is scaled, then rotated, then
    // moved. The origin is therefore changed by the translation alone.
    const AffineTransform t = AffineTransform::translation(5, 7)
                                  .after(AffineTransform::rotation(30))
                                  .after(AffineTransform::scaling(2, 3));
    const Point p(1.5f, -2);
    expectNear(t.inverted().apply(t.apply(p)), p);
    expectNear(t.apply(Point(0, 0)), {5, 7});
}

TEST(Geometry, TransformedRectIsTheBoxAroundIt) {
    const Rect box = AffineTransform::rotation(45).apply(Rect(-1, -1, 2, 2));
    // A square of side 2 turned by 45 degrees is as wide as its diagonal, about 2.83.
    EXPECT_NEAR(box.size.width, 2 * std::sqrt(2.0f), 1e-4);
    EXPECT_NEAR(box.midX(), 0, 1e-4);
}

}  // namespace
