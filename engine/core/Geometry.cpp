#include "engine/core/Geometry.h"

#include <algorithm>
#include <limits>
#include <numbers>

namespace engine {

AffineTransform AffineTransform::rotation(float degrees) {
    const float radians = -degrees * std::numbers::pi_v<float> / 180.0f;
    const float cs = std::cos(radians);
    const float sn = std::sin(radians);
    return {cs, sn, -sn, cs, 0, 0};
}

Rect AffineTransform::apply(const Rect& r) const {
    const Point corners[4] = {apply(Point(r.minX(), r.minY())), apply(Point(r.maxX(), r.minY())),
                              apply(Point(r.minX(), r.maxY())), apply(Point(r.maxX(), r.maxY()))};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Point& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

AffineTransform AffineTransform::inverted() const {
    const float det = a * d - b * c;
    if (det == 0) {
        // Something squashed flat covers no area, so no point maps back into it. Not-a-number
        // coordinates say so: no rectangle contains them (the identity would take every point as
        // its own and let a node shrunk to nothing catch touches all over the screen).
        const float none = std::numeric_limits<float>::quiet_NaN();
        return {none, none, none, none, none, none};
    }
    const float k = 1.0f / det;
    return {k * d, -k * b, -k * c, k * a, k * (c * ty - d * tx), k * (b * tx - a * ty)};
}

}  // namespace engine
