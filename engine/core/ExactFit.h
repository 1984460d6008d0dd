#pragma once

#include "engine/core/Geometry.h"

namespace engine {

// The exact-fit mapping between the design area and an output of pixels: the design area is
// stretched on each axis to fill the output (no borders, no cropping; the aspect ratio may change).
// Design points have their origin at the bottom left with y up; pixels have theirs at the top left
// with y down. Touches travel the other way through `pixelToDesign`.
//
//   ExactFit fit({1280, 768}, {640, 480});
//   fit.designToPixel({1280, 0});  // (640, 480): the bottom-right corner
struct ExactFit {
    Size design;
    Size output;

    constexpr ExactFit(Size designSize, Size outputSize) : design(designSize), output(outputSize) {}

    [[nodiscard]] constexpr float scaleX() const {
        return design.width > 0 ? output.width / design.width : 0;
    }
    [[nodiscard]] constexpr float scaleY() const {
        return design.height > 0 ? output.height / design.height : 0;
    }

    [[nodiscard]] constexpr Point designToPixel(Point p) const {
        return {p.x * scaleX(), output.height - p.y * scaleY()};
    }

    // An output of zero size (a minimized window) maps every pixel to the design origin.
    [[nodiscard]] constexpr Point pixelToDesign(Point px) const {
        if (output.width <= 0 || output.height <= 0) {
            return {};
        }
        return {px.x * design.width / output.width, (output.height - px.y) * design.height / output.height};
    }

    // A design-space rectangle as the pixel rectangle it covers (top-left origin).
    [[nodiscard]] constexpr Rect designToPixel(const Rect& r) const {
        const Point topLeft = designToPixel(Point(r.minX(), r.maxY()));
        return {topLeft, Size(r.size.width * scaleX(), r.size.height * scaleY())};
    }
};

}  // namespace engine
