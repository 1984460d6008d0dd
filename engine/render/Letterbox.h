#pragma once

#include <optional>

#include "engine/core/Geometry.h"

namespace engine {

// The design area shown as large as it fits in a window of another shape, centred, with its aspect
// ratio kept: black bars fill the rest (left and right on a wide window, above and below on a tall
// one). Pixels have their origin at the top left with y down, design points at the bottom left with
// y up. A point in the bars is no design point at all.
//
//   Letterbox box({1280, 768}, {1600, 768});   // a wider window: 160-pixel bars left and right
//   box.area();                                 // {160, 0, 1280, 768} in pixels
//   box.pixelToDesign({100, 300});              // nullopt: in a bar
struct Letterbox {
    Size design;
    Size output;

    constexpr Letterbox(Size designSize, Size outputSize) : design(designSize), output(outputSize) {}

    // Pixels per design point, the same on both axes.
    [[nodiscard]] constexpr float scale() const {
        if (design.width <= 0 || design.height <= 0) {
            return 0;
        }
        const float sx = output.width / design.width;
        const float sy = output.height / design.height;
        return sx < sy ? sx : sy;
    }

    // Where the design area is drawn, in pixels (top-left origin).
    [[nodiscard]] constexpr Rect area() const {
        const float w = design.width * scale();
        const float h = design.height * scale();
        return {(output.width - w) / 2, (output.height - h) / 2, w, h};
    }

    [[nodiscard]] constexpr Point designToPixel(Point p) const {
        const Rect a = area();
        return {a.origin.x + p.x * scale(), a.origin.y + a.size.height - p.y * scale()};
    }

    // The design point under a pixel, or nothing when the pixel lies in a bar (or the output has no
    // size, as a minimized window).
    [[nodiscard]] constexpr std::optional<Point> pixelToDesign(Point px) const {
        const float s = scale();
        if (s <= 0) {
            return std::nullopt;
        }
        const Rect a = area();
        if (px.x < a.minX() || px.x > a.maxX() || px.y < a.minY() || px.y > a.maxY()) {
            return std::nullopt;
        }
        return Point((px.x - a.origin.x) / s, (a.maxY() - px.y) / s);
    }
};

}  // namespace engine
