#include "Drawings.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string_view>
#include <vector>

#include "Canvas.h"

namespace assetgen {

namespace {

constexpr int kWidth = 136, kHeight = 128;  // a glyph's bitmap in the colour font

// The points of a shell's rim: half an ellipse from its right end over the top (up) or under the
// bottom (down) to its left end, bulging a little at each of its ribs (every `kRibStep` points).
constexpr int kRimSteps = 48, kRibStep = 6;
std::vector<Point2> shellRim(Point2 centre, double rx, double ry, bool up) {
    std::vector<Point2> points;
    for (int i = 0; i <= kRimSteps; ++i) {
        const double t = std::numbers::pi * i / kRimSteps;
        const double bulge = 1 + 0.035 * std::cos(2 * std::numbers::pi * (i - 1) / kRibStep);
        points.push_back(
            {centre.x + rx * bulge * std::cos(t), centre.y + (up ? -ry : ry) * bulge * std::sin(t)});
    }
    return points;
}

// The points turned by `degrees` about `pivot`, upwards for a positive angle (y grows downwards).
std::vector<Point2> turned(std::vector<Point2> points, Point2 pivot, double degrees) {
    const double a = degrees * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a);
    for (Point2& p : points) {
        const double dx = p.x - pivot.x, dy = p.y - pivot.y;
        p = {pivot.x + dx * c + dy * s, pivot.y - dx * s + dy * c};
    }
    return points;
}

// The points moved `by` pixels away from `centre`: an outline drawn under a shape.
std::vector<Point2> grown(std::vector<Point2> points, Point2 centre, double by) {
    for (Point2& p : points) {
        const double dx = p.x - centre.x, dy = p.y - centre.y, d = std::hypot(dx, dy);
        if (d > 0) {
            p = {p.x + dx / d * by, p.y + dy / d * by};
        }
    }
    return points;
}

// One shell of the clam: a half ellipse from the hinge, with ribs fanning out from the hinge to
// its rim and a dark outline.
void shell(Canvas& c, const std::vector<Point2>& rim, Point2 hinge, Point2 middle, Rgba fill, Rgba rib,
           Rgba outline) {
    c.fillPolygon(grown(rim, middle, 2.5), outline);
    c.fillPolygon(rim, fill);
    // Ribs end a little inside the rim, so that the outline stays whole.
    for (std::size_t i = kRibStep + 1; i + kRibStep / 2 < rim.size(); i += kRibStep) {
        const Point2 end{hinge.x + (rim[i].x - hinge.x) * 0.9, hinge.y + (rim[i].y - hinge.y) * 0.9};
        c.thickLine(hinge, end, 2.6, rib);
    }
}

// A clam seen from the side, a little open: two ribbed shells hinged at the left, the soft inside
// showing between their lips. Not an oyster: no pearl, and both shells alike.
void drawClam(Canvas& c) {
    const Rgba shellColour{232, 186, 128, 255}, upperColour{241, 202, 148, 255};
    const Rgba ribColour{176, 122, 69, 255}, outlineColour{124, 82, 44, 255};
    const Point2 hinge{18, 78}, middle{68, 78};
    const double openDegrees = 17;
    const std::vector<Point2> lower = shellRim(middle, 50, 34, false);
    const std::vector<Point2> upper = turned(shellRim(middle, 50, 38, true), hinge, openDegrees);
    // The inside between the lips: dark, with the soft body in front.
    const Point2 lowerLip = lower.front(), upperLip = upper.front();
    c.fillPolygon({hinge, lowerLip, upperLip}, Rgba{110, 52, 52, 255});
    c.fillEllipse(80, 71, 26, 6, Rgba{244, 160, 160, 255});
    shell(c, lower, hinge, middle, shellColour, ribColour, outlineColour);
    shell(c, upper, hinge, turned({middle}, hinge, openDegrees).front(), upperColour, ribColour,
          outlineColour);
    // The hinge itself, and a light on the upper shell.
    c.fillEllipse(hinge.x + 5, hinge.y - 1, 7, 7, outlineColour);
    c.fillEllipse(hinge.x + 5, hinge.y - 1, 4.5, 4.5, ribColour);
    c.fillEllipse(58, 40, 13, 5, Rgba{255, 236, 205, 150});
}

// A coin purse: a pink pouch round at the bottom, a gold frame along its top and the two gold
// balls of its clasp.
void drawPurse(Canvas& c) {
    const Rgba pink{236, 95, 142, 255}, deep{196, 58, 108, 255}, outline{150, 34, 80, 255};
    const Rgba gold{246, 194, 51, 255}, goldEdge{196, 142, 24, 255};
    // Outline first, the body over it.
    c.fillRoundRect(19, 37, 98, 52, 14, outline);
    c.fillEllipse(68, 84, 55, 37, outline);
    c.fillRoundRect(22, 40, 92, 48, 12, pink);
    c.fillEllipse(68, 84, 52, 34, pink);
    c.fillEllipse(68, 98, 46, 20, Rgba{deep.r, deep.g, deep.b, 60});
    // The pleats under the frame.
    for (const auto& [from, to] :
         std::array{std::pair{Point2{58, 50}, Point2{50, 70}}, std::pair{Point2{68, 50}, Point2{68, 76}},
                    std::pair{Point2{78, 50}, Point2{86, 70}}}) {
        c.thickLine(from, to, 4.5, deep);
    }
    // The frame, over the top edge and a little down the sides.
    for (const auto& [width, colour] : std::array{std::pair{11.0, goldEdge}, std::pair{8.0, gold}}) {
        c.thickLine({24, 42}, {112, 42}, width, colour);
        c.thickLine({25, 42}, {23, 64}, width - 1, colour);
        c.thickLine({111, 42}, {113, 64}, width - 1, colour);
        for (const double x : {24.0, 112.0}) {
            c.fillEllipse(x, 42, width / 2, width / 2, colour);
        }
    }
    for (const double x : {60.0, 76.0}) {
        c.fillEllipse(x, 30, 9.5, 9.5, goldEdge);
        c.fillEllipse(x, 30, 8, 8, gold);
        c.fillEllipse(x - 2.5, 27, 3, 2.5, Rgba{255, 243, 190, 220});
    }
}

struct Drawing {
    std::string_view name;
    void (*draw)(Canvas&);
};
constexpr Drawing kDrawings[] = {
    {"clam", drawClam},
    {"purse", drawPurse},
};

const Drawing* find(const std::string& name) {
    for (const Drawing& d : kDrawings) {
        if (d.name == name) {
            return &d;
        }
    }
    return nullptr;
}

}  // namespace

bool hasDrawing(const std::string& name) {
    return find(name) != nullptr;
}

SDL_Surface* drawDrawing(const std::string& name) {
    const Drawing* drawing = find(name);
    if (drawing == nullptr) {
        return nullptr;
    }
    Canvas canvas(kWidth, kHeight);
    if (canvas.surface() == nullptr) {
        return nullptr;
    }
    drawing->draw(canvas);
    canvas.settleAlpha();
    return SDL_ConvertSurfaceFormat(canvas.surface(), SDL_PIXELFORMAT_RGBA32, 0);
}

}  // namespace assetgen
