#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Manifest.h"

namespace assetgen {

// Fonts by pixel size, opened on first use (SDL_ttf needs no SDL_Init).
class Fonts {
public:
    explicit Fonts(std::string path);
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    [[nodiscard]] bool ok() const { return ok_; }
    TTF_Font* at(int size);

private:
    std::string path_;
    bool ok_ = false;
    std::map<int, TTF_Font*> fonts_;
};

struct Point2 {
    double x = 0, y = 0;
};

// An RGBA picture drawn with anti-aliased shapes. Coordinates are pixels with the origin at the
// TOP left (the picture's own orientation); callers that think in design points flip y themselves.
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] SDL_Surface* surface() const { return surface_; }

    void clear(Rgba color);
    void verticalGradient(Rgba top, Rgba bottom);
    // Pixel-exact rectangle, blended over what is there.
    void fillRect(int x, int y, int w, int h, Rgba color);
    void fillRoundRect(double x, double y, double w, double h, double radius, Rgba color);
    void fillEllipse(double cx, double cy, double rx, double ry, Rgba color);
    void ring(double cx, double cy, double rx, double ry, double thickness, Rgba color);
    void fillPolygon(const std::vector<Point2>& points, Rgba color);
    void thickLine(Point2 a, Point2 b, double width, Rgba color);

    // Writes a line of text centred at (cx, cy), in the largest size up to `maxSize` that fits
    // `maxWidth` x `maxHeight`; two lines when that reads larger. A thin outline keeps it legible on
    // any colour.
    void text(Fonts& fonts, const std::string& text, double cx, double cy, double maxWidth, double maxHeight,
              Rgba color, Rgba outline, int maxSize = 200);
    // Every text written on this picture, in order (the tests compare the looks by it).
    [[nodiscard]] const std::vector<std::string>& texts() const { return texts_; }

    // Copies `other` to (x, y), replacing the pixels (no blending): used to fill atlases.
    void copyFrom(const Canvas& other, int x, int y);
    // Blends `other` over this picture at (x, y).
    void drawOver(const Canvas& other, int x, int y);
    // Replaces the whole picture with an RGBA32 surface scaled smoothly to this size (an area
    // average when shrinking, linear when growing), mirrored left to right when `flip`.
    void drawScaled(const SDL_Surface* rgba, bool flip);
    // Every pixel through `f`, which may change its colour but not its alpha.
    void recolor(const std::function<Rgba(Rgba, int x, int y)>& f);

    // Alpha exactly 255 wherever it is at least 250, so opaque areas stay opaque after blending.
    void settleAlpha();

private:
    // Blends `color` with coverage `cover` (0..1) into pixel (x, y).
    void blend(int x, int y, Rgba color, double cover);
    // Fills the pixels of a box whose coverage `inside` reports, sampled 3 x 3 per pixel.
    void fillShape(double x0, double y0, double x1, double y1, Rgba color,
                   const std::function<bool(double, double)>& inside);
    void blitText(SDL_Surface* glyphs, int x, int y, Rgba color);

    int width_, height_;
    SDL_Surface* surface_;
    std::vector<std::string> texts_;
};

// A colour made lighter (amount > 0) or darker (amount < 0), keeping its alpha.
Rgba shade(Rgba c, double amount);
// Relative luminance 0..1 (for choosing a text colour that reads on it).
double luminance(Rgba c);

}  // namespace assetgen
