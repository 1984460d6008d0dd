/*
 * Draws into one RGBA32 surface whose colours are stored straight, not multiplied by alpha. The
 * curved and polygonal shapes are given as point tests, which fillShape turns into a coverage per
 * pixel and hands to blend; text and drawOver reach blend with coverage taken from a bitmap's
 * alpha. Copying, gradients, scaling, recolouring and settleAlpha write the bytes directly and so
 * do their own clipping or visit just this picture's pixels. The drawing methods use the surface
 * without testing it, so a caller checks surface() once after construction. Fonts keeps the opened
 * font sizes that text() searches through, and text() changes their outline setting while it
 * draws.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace assetgen {

// TTF_Init runs only when the library is not up yet. Opening size 12 proves that the file is a
// usable font, and the probe goes into the cache so that the destructor closes it like the others.
Fonts::Fonts(std::string path) : path_(std::move(path)) {
    ok_ = TTF_WasInit() != 0 || TTF_Init() == 0;
    if (ok_) {
        TTF_Font* probe = TTF_OpenFont(path_.c_str(), 12);
        ok_ = probe != nullptr;
        if (probe != nullptr) {
            fonts_[12] = probe;
        }
    }
}

// Pointers handed out by at() end here. SDL_ttf must still be initialised at this point, so
// TTF_Quit may only be called after this object is gone.
Fonts::~Fonts() {
    for (auto& [size, font] : fonts_) {
        TTF_CloseFont(font);
    }
}

// The font stays owned by this object, so callers must not close it. The result can be null, and
// text() treats that as a size that does not fit.
TTF_Font* Fonts::at(int size) {
    const auto it = fonts_.find(size);
    if (it != fonts_.end()) {
        return it->second;
    }
    TTF_Font* font = TTF_OpenFont(path_.c_str(), size);
    // A failed open is stored as null too, so the same size is not tried again.
    fonts_[size] = font;
    return font;
}

// Moves each channel towards 255 or 0 by the fraction |amount|, capped at 1. A channel of 100
// becomes 100 + 155 * 0.2 = 131 for 0.2, and 100 - 100 * 0.2 = 80 for -0.2. An amount of 0 takes
// the dark target with weight 0 and changes nothing.
Rgba shade(Rgba c, double amount) {
    auto mix = [&](std::uint8_t v) {
        const double target = amount > 0 ? 255.0 : 0.0;
        return static_cast<std::uint8_t>(std::lround(v + (target - v) * std::min(1.0, std::abs(amount))));
    };
    return Rgba{mix(c.r), mix(c.g), mix(c.b), c.a};
}

// The weights add up to 1, so white gives 1 and black 0. They apply to the stored channel values
// as they are, and alpha plays no part.
double luminance(Rgba c) {
    return (0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b) / 255.0;
}

// RGBA32 means the bytes lie in memory as R, G, B, A on any byte order, which the direct x * 4 +
// channel indexing throughout this class relies on. If SDL cannot make the surface, it stays null
// and nothing is cleared.
Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32)) {
    if (surface_ != nullptr) {
        // With blending off, an SDL blit from this surface copies its pixels, alpha included,
        // instead of mixing them with the target.
        SDL_SetSurfaceBlendMode(surface_, SDL_BLENDMODE_NONE);
        clear(Rgba{0, 0, 0, 0});
    }
}

Canvas::~Canvas() {
    SDL_FreeSurface(surface_);
}

void Canvas::clear(Rgba color) {
    verticalGradient(color, color);
}

// Overwrites the pixels, alpha included, without blending. The first row gets exactly `top` and
// the last exactly `bottom`: with 5 rows, row 1 has t = 0.25, so a channel going from 0 to 200 is
// 50 there. A picture one row high takes `top`, which avoids dividing by zero.
void Canvas::verticalGradient(Rgba top, Rgba bottom) {
    for (int y = 0; y < height_; ++y) {
        const double t = height_ > 1 ? static_cast<double>(y) / (height_ - 1) : 0.0;
        auto lerp = [t](std::uint8_t a, std::uint8_t b) {
            return static_cast<std::uint8_t>(std::lround(a + (b - a) * t));
        };
        const Rgba c{lerp(top.r, bottom.r), lerp(top.g, bottom.g), lerp(top.b, bottom.b),
                     lerp(top.a, bottom.a)};
        // Rows are stepped by pitch, since SDL may pad a row beyond width * 4 bytes.
        auto* row = static_cast<std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
        for (int x = 0; x < width_; ++x) {
            row[x * 4 + 0] = c.r;
            row[x * 4 + 1] = c.g;
            row[x * 4 + 2] = c.b;
            row[x * 4 + 3] = c.a;
        }
    }
}

// Source-over for straight alpha: the colours are weighted by their alphas and divided by the
// resulting alpha. White at cover 0.5 over opaque black gives alpha 255 and channels of 128; over
// a transparent pixel it gives alpha 128 and channels that stay 255. Positions outside the picture
// are ignored, so blitText and drawOver need no clipping of their own.
void Canvas::blend(int x, int y, Rgba color, double cover) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || cover <= 0) {
        return;
    }
    auto* p = static_cast<std::uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
    const double sa = color.a / 255.0 * std::min(1.0, cover);
    const double da = p[3] / 255.0;
    const double oa = sa + da * (1 - sa);
    // Both alphas are zero here, and the division below would have no meaning.
    if (oa <= 0) {
        return;
    }
    auto channel = [&](std::uint8_t s, std::uint8_t d) {
        return static_cast<std::uint8_t>(std::lround((s * sa + d * da * (1 - sa)) / oa));
    };
    p[0] = channel(color.r, p[0]);
    p[1] = channel(color.g, p[1]);
    p[2] = channel(color.b, p[2]);
    p[3] = static_cast<std::uint8_t>(std::lround(oa * 255));
}

// The loop bounds are clipped first, so a rectangle far larger than the picture costs no extra
// steps. A width or height of zero or less draws nothing.
void Canvas::fillRect(int x, int y, int w, int h, Rgba color) {
    for (int j = std::max(0, y); j < std::min(height_, y + h); ++j) {
        for (int i = std::max(0, x); i < std::min(width_, x + w); ++i) {
            blend(i, j, color, 1.0);
        }
    }
}

// `inside` gets continuous coordinates in which pixel x spans x to x + 1. The box must enclose the
// whole shape, because nothing outside it is tested; it is widened to whole pixels and clipped to
// the picture.
void Canvas::fillShape(double x0, double y0, double x1, double y1, Rgba color,
                       const std::function<bool(double, double)>& inside) {
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0)));
    const int iy0 = std::max(0, static_cast<int>(std::floor(y0)));
    const int ix1 = std::min(width_, static_cast<int>(std::ceil(x1)));
    const int iy1 = std::min(height_, static_cast<int>(std::ceil(y1)));
    constexpr int kSamples = 3;
    // Most pixels of a shape lie wholly inside or outside it: when the four corners and the centre
    // agree, that answer stands, and only the pixels along the edge take the 3 x 3 samples. Corners
    // are shared by neighbours, so a row of them is worked out once.
    const auto span = static_cast<std::size_t>(std::max(0, ix1 - ix0) + 1);
    // A row of n pixels has n + 1 corners. `upper` holds the answers along the top edge of the
    // current row, `lower` those along its bottom edge.
    std::vector<char> upper(span), lower(span);
    for (int x = ix0; x <= ix1 && ix1 > ix0; ++x) {
        upper[static_cast<std::size_t>(x - ix0)] = inside(x, iy0) ? 1 : 0;
    }
    for (int y = iy0; y < iy1; ++y) {
        for (int x = ix0; x <= ix1 && ix1 > ix0; ++x) {
            lower[static_cast<std::size_t>(x - ix0)] = inside(x, y + 1) ? 1 : 0;
        }
        for (int x = ix0; x < ix1; ++x) {
            const auto i = static_cast<std::size_t>(x - ix0);
            const int corners = upper[i] + upper[i + 1] + lower[i] + lower[i + 1];
            const bool centre = inside(x + 0.5, y + 0.5);
            if (corners == 4 && centre) {
                blend(x, y, color, 1.0);
                continue;
            }
            if (corners == 0 && !centre) {
                continue;
            }
            // The samples sit at 1/6, 1/2 and 5/6 of the pixel in each direction. Four hits out of
            // nine blend the colour with a cover of about 0.44.
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    hits += inside(x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples) ? 1 : 0;
                }
            }
            blend(x, y, color, static_cast<double>(hits) / (kSamples * kSamples));
        }
        // The bottom corners of this row are the top corners of the next; the old top ones are
        // overwritten in full before they are read again.
        std::swap(upper, lower);
    }
}

// A point is inside when it lies within r of the rectangle left after insetting each side by r.
// The radius is cut to half the shorter side, so a 10 x 6 box asked for radius 5 gets 3; this also
// keeps the lower bound of each clamp from passing its upper one.
void Canvas::fillRoundRect(double x, double y, double w, double h, double radius, Rgba color) {
    const double r = std::max(0.0, std::min(radius, std::min(w, h) / 2));
    fillShape(x, y, x + w, y + h, color, [=](double px, double py) {
        const double cx = std::clamp(px, x + r, x + w - r);
        const double cy = std::clamp(py, y + r, y + h - r);
        const double dx = px - cx, dy = py - cy;
        return px >= x && px <= x + w && py >= y && py <= y + h && dx * dx + dy * dy <= r * r;
    });
}

void Canvas::fillEllipse(double cx, double cy, double rx, double ry, Rgba color) {
    if (rx <= 0 || ry <= 0) {
        return;
    }
    fillShape(cx - rx, cy - ry, cx + rx, cy + ry, color, [=](double px, double py) {
        const double dx = (px - cx) / rx, dy = (py - cy) / ry;
        return dx * dx + dy * dy <= 1.0;
    });
}

// The thickness is measured inwards from the outer ellipse: rx 10 with thickness 3 leaves a hole
// of radius 7.
void Canvas::ring(double cx, double cy, double rx, double ry, double thickness, Rgba color) {
    const double irx = rx - thickness, iry = ry - thickness;
    fillShape(cx - rx, cy - ry, cx + rx, cy + ry, color, [=](double px, double py) {
        const double dx = (px - cx) / rx, dy = (py - cy) / ry;
        if (dx * dx + dy * dy > 1.0) {
            return false;
        }
        // The band is as thick as the ellipse here, so there is no hole. This must come before the
        // divisions by the inner radii.
        if (irx <= 0 || iry <= 0) {
            return true;
        }
        const double ix = (px - cx) / irx, iy = (py - cy) / iry;
        return ix * ix + iy * iy > 1.0;
    });
}

// The outline closes itself, from the last point back to the first. Where it crosses itself, areas
// enclosed twice stay empty.
void Canvas::fillPolygon(const std::vector<Point2>& points, Rgba color) {
    if (points.size() < 3) {
        return;
    }
    double x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
    for (const auto& p : points) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    fillShape(x0, y0, x1, y1, color, [&points](double px, double py) {
        bool in = false;  // even-odd rule
        for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const Point2& a = points[i];
            const Point2& b = points[j];
            // Comparing both ends with the same strict test counts a corner shared by two edges
            // consistently, and it skips horizontal edges, whose height would make the division
            // one by zero.
            if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x) {
                in = !in;
            }
        }
        return in;
    });
}

// Draws a rectangle along the segment, with ends cut square at a and b. From (0, 0) to (10, 0)
// with width 4 the corners are (0, 2), (10, 2), (10, -2) and (0, -2). A segment of no length has
// no direction and draws nothing.
void Canvas::thickLine(Point2 a, Point2 b, double width, Rgba color) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len = std::hypot(dx, dy);
    if (len <= 0) {
        return;
    }
    const double nx = -dy / len * width / 2, ny = dx / len * width / 2;
    fillPolygon({{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}},
                color);
}

// Only the alpha of `glyphs` is used, as coverage for `color`; its own colour is ignored, which is
// why text() can render in white for both passes. The converted copy is freed here, while `glyphs`
// stays the caller's.
void Canvas::blitText(SDL_Surface* glyphs, int x, int y, Rgba color) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
    if (argb == nullptr) {
        return;
    }
    for (int j = 0; j < argb->h; ++j) {
        const auto* row = static_cast<const std::uint8_t*>(argb->pixels) + j * argb->pitch;
        for (int i = 0; i < argb->w; ++i) {
            const std::uint8_t a = row[i * 4 + 3];
            if (a != 0) {
                blend(x + i, y + j, color, a / 255.0);
            }
        }
    }
    SDL_FreeSurface(argb);
}

void Canvas::text(Fonts& fonts, const std::string& text, double cx, double cy, double maxWidth,
                  double maxHeight, Rgba color, Rgba outline, int maxSize) {
    if (text.empty() || maxWidth < 4 || maxHeight < 4) {
        return;
    }
    // Recorded before the size search, so a text that turns out to fit at no size is listed as
    // well.
    texts_.push_back(text);
    // Candidate layouts: the whole text on one line, or split at the space nearest the middle.
    std::vector<std::vector<std::string>> layouts = {{text}};
    // For "one two three" the middle is 13 / 2 = 6 and the spaces are at 3 and 7, so the split
    // falls at 7. On a tie the earlier space stays.
    std::size_t best = std::string::npos;
    for (std::size_t i = text.find(' '); i != std::string::npos; i = text.find(' ', i + 1)) {
        if (best == std::string::npos ||
            std::abs(static_cast<long>(i) - static_cast<long>(text.size() / 2)) <
                std::abs(static_cast<long>(best) - static_cast<long>(text.size() / 2))) {
            best = i;
        }
    }
    if (best != std::string::npos) {
        layouts.push_back({text.substr(0, best), text.substr(best + 1)});
    }

    int chosenSize = 0;
    const std::vector<std::string>* chosen = nullptr;
    for (const auto& lines : layouts) {
        // Largest size whose lines fit: sizes grow monotonically, so bisect.
        int lo = 6, hi = std::max(6, std::min(maxSize, static_cast<int>(maxHeight)));
        int fit = 0;
        // `fit` keeps the largest size accepted so far. Between 6 and 40 the first try is 23; if
        // it fits the next is 32, otherwise 14.
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            TTF_Font* font = fonts.at(mid);
            int widest = 0, lineHeight = font != nullptr ? TTF_FontHeight(font) : 0;
            for (const auto& line : lines) {
                int w = 0, h = 0;
                if (font != nullptr && TTF_SizeUTF8(font, line.c_str(), &w, &h) == 0) {
                    widest = std::max(widest, w);
                }
            }
            // The 4 spare pixels leave some room for the outline, which is not part of the
            // measured width. A size whose font cannot be opened counts as too large.
            const bool fits = font != nullptr && widest + 4 <= maxWidth &&
                              lineHeight * static_cast<int>(lines.size()) <= maxHeight;
            if (fits) {
                fit = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        // The comparison is strict and the single line comes first, so the text is split only when
        // that gives a larger size.
        if (fit > chosenSize) {
            chosenSize = fit;
            chosen = &lines;
        }
    }
    if (chosen == nullptr) {
        return;
    }
    TTF_Font* font = fonts.at(chosenSize);
    const int lineHeight = TTF_FontHeight(font);
    // One pixel up to size 27, two from size 28.
    const int outlineWidth = std::max(1, chosenSize / 14);
    double top = cy - lineHeight * static_cast<double>(chosen->size()) / 2;
    for (const auto& line : *chosen) {
        int w = 0, h = 0;
        TTF_SizeUTF8(font, line.c_str(), &w, &h);
        const int x = static_cast<int>(std::lround(cx - w / 2.0));
        const int y = static_cast<int>(std::lround(top));
        const SDL_Color white{255, 255, 255, 255};
        // The outline goes down first so that the letters cover its inner part. Outlined glyphs
        // are larger by outlineWidth on each side, hence the shift up and left by that amount.
        TTF_SetFontOutline(font, outlineWidth);
        if (SDL_Surface* back = TTF_RenderUTF8_Blended(font, line.c_str(), white); back != nullptr) {
            blitText(back, x - outlineWidth, y - outlineWidth, outline);
            SDL_FreeSurface(back);
        }
        // The outline is a setting of the cached font, so it must return to 0 before the letters
        // are drawn and before this size is measured again.
        TTF_SetFontOutline(font, 0);
        if (SDL_Surface* front = TTF_RenderUTF8_Blended(font, line.c_str(), white); front != nullptr) {
            blitText(front, x, y, color);
            SDL_FreeSurface(front);
        }
        top += lineHeight;
    }
}

// Transparent source pixels overwrite too. Each row and column is checked against this picture
// because the bytes are written without going through blend.
void Canvas::copyFrom(const Canvas& other, int x, int y) {
    for (int j = 0; j < other.height_; ++j) {
        if (y + j < 0 || y + j >= height_) {
            continue;
        }
        const auto* src =
            static_cast<const std::uint8_t*>(other.surface_->pixels) + j * other.surface_->pitch;
        auto* dst = static_cast<std::uint8_t*>(surface_->pixels) + (y + j) * surface_->pitch;
        for (int i = 0; i < other.width_; ++i) {
            if (x + i >= 0 && x + i < width_) {
                std::copy_n(src + i * 4, 4, dst + (x + i) * 4);
            }
        }
    }
}

void Canvas::drawOver(const Canvas& other, int x, int y) {
    for (int j = 0; j < other.height_; ++j) {
        const auto* src =
            static_cast<const std::uint8_t*>(other.surface_->pixels) + j * other.surface_->pitch;
        for (int i = 0; i < other.width_; ++i) {
            const std::uint8_t* s = src + i * 4;
            if (s[3] != 0) {
                // The source alpha is passed as the cover with an opaque colour, so that it counts
                // once and not twice.
                blend(x + i, y + j, Rgba{s[0], s[1], s[2], 255}, s[3] / 255.0);
            }
        }
    }
}

namespace {

// The source pixels a destination pixel covers along one axis, with their weights: a box one
// destination pixel wide (at least one source pixel wide) over the source cells. Shrinking, that
// is the area average; growing, the weights are those of linear interpolation.
struct Tap {
    // weights[k] belongs to source pixel first + k.
    int first = 0;
    std::vector<double> weights;
};

// Shrinking 4 to 2, the first box spans 0 to 2 and weighs pixels 0 and 1 by 0.5 each. Growing 2 to
// 4, the second box spans 0.25 to 1.25 and weighs them 0.75 and 0.25. Both sizes must be at least
// 1.
std::vector<Tap> tapsFor(int source, int target) {
    std::vector<Tap> taps(static_cast<std::size_t>(target));
    const double scale = static_cast<double>(source) / target;
    const double width = std::max(1.0, scale);
    for (int d = 0; d < target; ++d) {
        const double centre = (d + 0.5) * scale;
        // Near a border the box is pushed back inside the source rather than cut off, so it keeps
        // its full width.
        const double lo = std::clamp(centre - width / 2, 0.0, static_cast<double>(source) - width);
        const double hi = lo + width;
        Tap& t = taps[static_cast<std::size_t>(d)];
        t.first = static_cast<int>(std::floor(lo));
        double sum = 0;
        for (int s = t.first; s < source && s < hi; ++s) {
            const double w = std::min<double>(s + 1, hi) - std::max<double>(s, lo);
            t.weights.push_back(std::max(0.0, w));
            sum += std::max(0.0, w);
        }
        // Scaled to add up to 1, so that a flat area keeps its value.
        for (double& w : t.weights) {
            w /= sum > 0 ? sum : 1;
        }
    }
    return taps;
}

}  // namespace

// Works in two passes per output row: the source rows it covers are first summed into `line`, then
// the columns of `line` into each pixel. `rgba` must have this class's four-byte layout, as its
// bytes are read directly.
void Canvas::drawScaled(const SDL_Surface* rgba, bool flip) {
    const std::vector<Tap> columns = tapsFor(rgba->w, width_);
    const std::vector<Tap> rows = tapsFor(rgba->h, height_);
    // Weights apply to premultiplied colour, so transparent pixels lend no colour to the edges.
    std::vector<double> line(static_cast<std::size_t>(rgba->w) * 4);
    for (int y = 0; y < height_; ++y) {
        std::fill(line.begin(), line.end(), 0.0);
        const Tap& row = rows[static_cast<std::size_t>(y)];
        for (std::size_t k = 0; k < row.weights.size(); ++k) {
            const auto* src = static_cast<const std::uint8_t*>(rgba->pixels) +
                              (row.first + static_cast<int>(k)) * rgba->pitch;
            for (int x = 0; x < rgba->w; ++x) {
                const double a = src[x * 4 + 3] * row.weights[k];
                double* l = &line[static_cast<std::size_t>(x) * 4];
                l[0] += src[x * 4 + 0] * a;
                l[1] += src[x * 4 + 1] * a;
                l[2] += src[x * 4 + 2] * a;
                l[3] += a;
            }
        }
        auto* out = static_cast<std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
        for (int x = 0; x < width_; ++x) {
            // Mirroring takes the taps of the opposite column: in a picture 10 wide, x = 0 uses
            // those of column 9.
            const Tap& col = columns[static_cast<std::size_t>(flip ? width_ - 1 - x : x)];
            double c[4] = {0, 0, 0, 0};
            for (std::size_t k = 0; k < col.weights.size(); ++k) {
                const double* l = &line[static_cast<std::size_t>(col.first + static_cast<int>(k)) * 4];
                for (int ch = 0; ch < 4; ++ch) {
                    c[ch] += l[ch] * col.weights[k];
                }
            }
            std::uint8_t* p = out + x * 4;
            p[3] = static_cast<std::uint8_t>(std::lround(std::min(255.0, c[3])));
            for (int ch = 0; ch < 3; ++ch) {
                // Dividing by the summed alpha returns to straight colour. Equal parts of opaque
                // red and a transparent pixel give 32512.5 / 127.5 = 255 for red, with alpha 128,
                // so the edge fades without darkening.
                p[ch] = c[3] > 0 ? static_cast<std::uint8_t>(std::lround(std::min(255.0, c[ch] / c[3]))) : 0;
            }
        }
    }
}

// Fully transparent pixels are skipped and `f` is not called for them. The alpha that `f` returns
// is ignored.
void Canvas::recolor(const std::function<Rgba(Rgba, int, int)>& f) {
    for (int y = 0; y < height_; ++y) {
        auto* row = static_cast<std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
        for (int x = 0; x < width_; ++x) {
            std::uint8_t* p = row + x * 4;
            if (p[3] == 0) {
                continue;
            }
            const Rgba c = f(Rgba{p[0], p[1], p[2], p[3]}, x, y);
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
        }
    }
}

// Overlapping soft edges can end just short of opaque: two layers of cover 8/9 leave alpha 252,
// which becomes 255 here. Drawing done afterwards is not covered, so this belongs at the end.
void Canvas::settleAlpha() {
    for (int y = 0; y < height_; ++y) {
        auto* row = static_cast<std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
        for (int x = 0; x < width_; ++x) {
            if (row[x * 4 + 3] >= 250) {
                row[x * 4 + 3] = 255;
            }
        }
    }
}

}  // namespace assetgen
