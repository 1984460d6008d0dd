/*
 * Supplies glyph pictures and lays them on a canvas. SymbolFont opens its font when first needed,
 * renders a text or a named drawing, trims it to the pixels that show and keeps the surface in
 * glyphs_ by name and turn. It owns these surfaces, so a pointer from glyph() is valid only while
 * the SymbolFont lives. drawGlyph scales the kept surface onto a small canvas of its own and tints
 * it there, which leaves the kept one unchanged for the next use.
 */
#include "Symbols.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "Drawings.h"

namespace assetgen {

namespace {

constexpr int kBitmapSize = 109;  // the one size the colour font holds

// The box of the pixels a surface draws (alpha above a trace); empty when it draws none.
SDL_Rect drawnArea(const SDL_Surface* s) {
    // The box starts inside out, so x1 is still -1 when no pixel counts. Both ends are inclusive,
    // hence the + 1: columns 3 to 7 are 5 wide. Alpha is read as the fourth byte, so the surface
    // must be RGBA32.
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            if (row[x * 4 + 3] > 8) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
    }
    return x1 < 0 ? SDL_Rect{0, 0, 0, 0} : SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// Spoilt food: the colours pulled toward a dull brown and darkened, keeping the light and shade
// that make the shape readable, with two dark spots where the glyph is solid.
Rgba spoilt(Rgba c, int x, int y, int w, int h) {
    const double light = luminance(c);
    // Lighter pixels get more brown, which keeps the shading. White has light 1 and level 1.2, so
    // its red becomes (255 * 0.35 + 150 * 1.2 * 0.65) * 0.85, about 175.
    const double level = 0.45 + 0.75 * light;
    auto mix = [&](std::uint8_t v, double brown) {
        return static_cast<std::uint8_t>(
            std::lround(std::clamp((v * 0.35 + brown * level * 0.65) * 0.85, 0.0, 255.0)));
    };
    Rgba out{mix(c.r, 150), mix(c.g, 100), mix(c.b, 55), c.a};
    struct Spot {
        double cx, cy, r;
    };
    constexpr Spot kSpots[] = {{0.64, 0.40, 0.10}, {0.40, 0.62, 0.07}};
    for (const Spot& s : kSpots) {
        // Distances are in shares of the picture's sides, so the spots scale with it and turn oval
        // when it is not square. The alpha test keeps them off the soft edges.
        const double dx = (x + 0.5 - s.cx * w) / (s.r * w), dy = (y + 0.5 - s.cy * h) / (s.r * h);
        if (c.a > 160 && dx * dx + dy * dy <= 1.0) {
            out = Rgba{72, 46, 26, c.a};
        }
    }
    return out;
}

// A colour laid over the glyph's light and shade: a pixel as light as the glyph's average takes the
// colour itself, lighter and darker ones follow ("#c62828" makes a custard a red jelly).
Rgba colored(Rgba c, Rgba to, double averageLight) {
    // With an average of 0.6, a pixel of light 0.8 gets level 1.3 and turns a channel of 100 into
    // 130. The limits keep very dark and very light pixels from losing the colour.
    const double level = std::clamp(1.0 + 1.5 * (luminance(c) - averageLight), 0.3, 1.5);
    auto scale = [&](std::uint8_t v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v * level, 0.0, 255.0)));
    };
    return Rgba{scale(to.r), scale(to.g), scale(to.b), c.a};
}

// The average light of a picture's pixels, weighted by their alpha.
double averageLight(Canvas& c) {
    double sum = 0, weight = 0;
    // recolor serves as a plain walk over the pixels here: the callback hands each one back
    // unchanged.
    c.recolor([&](Rgba p, int, int) {
        sum += luminance(p) * p.a;
        weight += p.a;
        return p;
    });
    // A picture with no visible pixel has no weight to divide by and counts as middle light.
    return weight > 0 ? sum / weight : 0.5;
}

// Expects "#rrggbb": the offsets step over the first character, so "#c62828" gives 198, 40, 40.
// Text that is too short or not hexadecimal makes substr or stoul throw.
Rgba hexColor(const std::string& text) {
    auto byte = [&](std::size_t at) {
        return static_cast<std::uint8_t>(std::stoul(text.substr(at, 2), nullptr, 16));
    };
    return Rgba{byte(1), byte(3), byte(5), 255};
}

// The surface turned counter-clockwise by `quarters` quarter turns (1 to 3).
SDL_Surface* quarterTurns(const SDL_Surface* s, int quarters) {
    const bool sideways = quarters % 2 == 1;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, sideways ? s->h : s->w, sideways ? s->w : s->h, 32,
                                                      SDL_PIXELFORMAT_RGBA32);
    if (out == nullptr) {
        return nullptr;
    }
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            int tx = x, ty = y;
            // For one turn of a picture 4 wide and 2 high, the top right pixel (3, 0) lands at (0,
            // 0) of a result 2 wide and 4 high.
            if (quarters == 1) {
                tx = y;
                ty = s->w - 1 - x;
            } else if (quarters == 2) {
                tx = s->w - 1 - x;
                ty = s->h - 1 - y;
            } else {
                tx = s->h - 1 - y;
                ty = x;
            }
            std::copy_n(row + x * 4, 4, static_cast<std::uint8_t*>(out->pixels) + ty * out->pitch + tx * 4);
        }
    }
    return out;
}

// The part of an RGBA32 surface that draws, as a new surface; null when it draws nothing.
SDL_Surface* trimmedCopy(SDL_Surface* rgba) {
    const SDL_Rect area = drawnArea(rgba);
    if (area.w == 0) {
        return nullptr;
    }
    SDL_Surface* trimmed = SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 32, SDL_PIXELFORMAT_RGBA32);
    if (trimmed != nullptr) {
        // Without this the blit would blend into the empty surface and darken half-transparent
        // edges; now colour and alpha are copied as they are.
        SDL_SetSurfaceBlendMode(rgba, SDL_BLENDMODE_NONE);
        SDL_Rect from = area;
        SDL_BlitSurface(rgba, &from, trimmed, nullptr);
    }
    return trimmed;
}

}  // namespace

SymbolFont::SymbolFont(std::string path) : path_(std::move(path)) {}

SymbolFont::~SymbolFont() {
    for (auto& [text, surface] : glyphs_) {
        // Entries may be null, for glyphs that could not be made, and SDL_FreeSurface accepts
        // that.
        SDL_FreeSurface(surface);
    }
    if (font_ != nullptr) {
        TTF_CloseFont(font_);
    }
}

bool SymbolFont::open() {
    // One attempt only: a font that failed to open stays closed, and later calls return false at
    // once.
    if (!tried_) {
        tried_ = true;
        if (TTF_WasInit() != 0 || TTF_Init() == 0) {
            font_ = TTF_OpenFont(path_.c_str(), kBitmapSize);
        }
    }
    return font_ != nullptr;
}

std::optional<std::string> SymbolFont::lacks(const Glyph& glyph) {
    std::stringstream words(glyph.codePoints);
    std::string word;
    while (words >> word) {
        const auto cp = static_cast<Uint32>(std::stoul(word, nullptr, 16));
        // Variation selectors only choose how the character before them is shown, so the font
        // needs no glyph for them. If the font cannot be opened, the first other code point is
        // reported as lacking.
        const bool selector = cp >= 0xFE00 && cp <= 0xFE0F;
        if (!selector && (!open() || TTF_GlyphIsProvided32(font_, cp) == 0)) {
            char name[16];
            std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(cp));
            return std::string(name);
        }
    }
    return std::nullopt;
}

const SDL_Surface* SymbolFont::glyph(const Glyph& glyph) {
    // A drawing has no code points: its name keys it, apart from any text.
    const auto key = std::pair{glyph.drawing.empty() ? glyph.text : "drawn:" + glyph.drawing, glyph.turn};
    // A null found here counts as an answer too, so a glyph that failed is not tried again.
    if (const auto it = glyphs_.find(key); it != glyphs_.end()) {
        return it->second;
    }
    // Goes through the upright glyph, which is thereby kept as well and shared by the other turns.
    // The turn must be 90, 180 or 270, as quarterTurns takes 1 to 3.
    if (glyph.turn != 0) {
        Glyph upright = glyph;
        upright.turn = 0;
        const SDL_Surface* source = this->glyph(upright);
        SDL_Surface* turned = source != nullptr ? quarterTurns(source, glyph.turn / 90) : nullptr;
        glyphs_[key] = turned;
        return turned;
    }
    SDL_Surface* trimmed = nullptr;
    if (!glyph.drawing.empty()) {
        if (SDL_Surface* drawn = drawDrawing(glyph.drawing)) {
            trimmed = trimmedCopy(drawn);
            SDL_FreeSurface(drawn);
        }
    } else if (open()) {
        if (SDL_Surface* drawn =
                TTF_RenderUTF8_Blended(font_, glyph.text.c_str(), SDL_Color{255, 255, 255, 255})) {
            // SDL_ttf renders in another channel order, while drawnArea needs RGBA32.
            if (SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0)) {
                trimmed = trimmedCopy(rgba);
                SDL_FreeSurface(rgba);
            }
            SDL_FreeSurface(drawn);
        }
    }
    glyphs_[key] = trimmed;
    return trimmed;
}

std::optional<PixelBox> drawGlyph(Canvas& canvas, SymbolFont& font, const Glyph& glyph, double x, double y,
                                  double w, double h) {
    const SDL_Surface* source = font.glyph(glyph);
    if (source == nullptr || w < 1 || h < 1) {
        return std::nullopt;
    }
    // Keeps the proportions and centres the rest: a 100 by 50 source in a 60 by 60 box becomes 60
    // by 30, set 15 pixels down.
    const double fit = std::min(w / source->w, h / source->h);
    PixelBox box;
    box.w = std::max(1, static_cast<int>(std::floor(source->w * fit)));
    box.h = std::max(1, static_cast<int>(std::floor(source->h * fit)));
    box.x = static_cast<int>(std::lround(x + (w - box.w) / 2));
    box.y = static_cast<int>(std::lround(y + (h - box.h) / 2));
    Canvas scaled(box.w, box.h);
    if (scaled.surface() == nullptr) {
        return std::nullopt;
    }
    scaled.drawScaled(source, glyph.flip);
    if (glyph.tint == "bad") {
        scaled.recolor([&](Rgba c, int px, int py) { return spoilt(c, px, py, box.w, box.h); });
    } else if (!glyph.tint.empty()) {
        const Rgba to = hexColor(glyph.tint);
        // Measured before recolouring, since the colours change in the next step.
        const double average = averageLight(scaled);
        scaled.recolor([&](Rgba c, int, int) { return colored(c, to, average); });
    }
    canvas.drawOver(scaled, box.x, box.y);
    return box;
}

}  // namespace assetgen
