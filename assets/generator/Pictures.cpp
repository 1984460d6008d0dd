/*
 * Turns one manifest entry into a drawn canvas. renderPicture picks a painter by the entry's kind,
 * and drawShape takes the kinds that have no branch of their own. Later strokes cover earlier
 * ones, so the painters go from ground to body to glyphs to words, with the frame badge on top.
 * Boxes are measured from the top left, while guides, the hoop, glyph positions and labelAt arrive
 * measured from the bottom left and are flipped where they are read. For a sequence, frameIndex
 * drives the movement and frameNumber above zero switches it on.
 */
#include "Pictures.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <optional>

#include "Symbols.h"

namespace assetgen {

namespace {

constexpr Rgba kInk{30, 30, 30, 255};
constexpr Rgba kWhite{255, 255, 255, 255};

struct Box {
    double x, y, w, h;  // top-left origin
    [[nodiscard]] double cx() const { return x + w / 2; }
    [[nodiscard]] double cy() const { return y + h / 2; }
    [[nodiscard]] double small() const { return std::min(w, h); }
};

// Picks dark ink above a luminance of 0.55 and white otherwise, so a word contrasts with the fill
// it stands on.
Rgba textColorOn(Rgba fill) {
    return luminance(fill) > 0.55 ? kInk : kWhite;
}

// Tells the inks apart by the red channel alone, which is enough for the two colours textColorOn
// returns: white (255) gets a dark outline, kInk (30) a light one.
Rgba outlineFor(Rgba text) {
    return text.r > 128 ? Rgba{20, 20, 20, 230} : Rgba{255, 255, 255, 230};
}

// Gives points * 2 corners, tips and notches in turn. With 5 points the angle steps by 36 degrees,
// and at turn 0 the first tip is at -90 degrees, which is straight up because y grows downward.
// Width and height scale separately, so the star stretches with its box.
std::vector<Point2> starPoints(const Box& b, int points, double innerRatio, double turn) {
    std::vector<Point2> out;
    for (int i = 0; i < points * 2; ++i) {
        const double angle = turn - std::numbers::pi / 2 + i * std::numbers::pi / points;
        const double r = i % 2 == 0 ? 1.0 : innerRatio;
        out.push_back({b.cx() + std::cos(angle) * b.w / 2 * r, b.cy() + std::sin(angle) * b.h / 2 * r});
    }
    return out;
}

// The body of a shape: inset from the picture's edges; frames of a sequence bob up and down inside
// the same picture size.
Box bodyOf(const PictureEntry& p) {
    // The margin is 4% of the shorter side but at least 1.5 pixels, so tiny pictures keep an edge
    // too.
    const double margin = std::max(1.5, std::min(p.width, p.height) * 0.04);
    const double bob = p.frameNumber > 0 ? p.height * 0.03 : 0.0;
    const int phase = p.frameIndex % 4;  // 0, 1, 2, 1: up and down
    const double offset = bob * (phase == 3 ? 1 : phase);
    // The height gives up two bobs so that the lowest phase still fits. In a 100 by 100 picture
    // the margin is 4 and the bob 3: the offsets run 0, 3, 6, 3, the body is 86 high, and at
    // offset 6 it ends at 96, just on the lower margin.
    return Box{margin, margin + offset, p.width - 2 * margin, p.height - 2 * margin - 2 * bob};
}

// A shape name without a branch here gets the rounded box, "box" included. The same name must give
// the same silhouette at a smaller size, because drawShape calls this twice and the rim left
// showing is the outline.
void fillBody(Canvas& c, const std::string& shape, const Box& b, Rgba color) {
    if (shape == "round") {
        c.fillEllipse(b.cx(), b.cy(), b.w / 2, b.h / 2, color);
    } else if (shape == "star") {
        c.fillPolygon(starPoints(b, 5, 0.48, 0), color);
    } else if (shape == "ring") {
        c.ring(b.cx(), b.cy(), b.w / 2, b.h / 2, b.small() * 0.18, color);
    } else if (shape == "cross") {
        const double band = 0.24;
        c.fillRoundRect(b.cx() - b.w * band / 2, b.y, b.w * band, b.h, b.w * 0.04, color);
        c.fillRoundRect(b.x, b.cy() - b.h * band / 2, b.w, b.h * band, b.h * 0.04, color);
    } else {
        c.fillRoundRect(b.x, b.y, b.w, b.h, b.small() * 0.18, color);
    }
}

Box inset(const Box& b, double d) {
    // The floor of 1 keeps the sides positive when d takes more than the box has.
    return Box{b.x + d, b.y + d, std::max(1.0, b.w - 2 * d), std::max(1.0, b.h - 2 * d)};
}

void drawBadge(Canvas& c, Fonts& fonts, const PictureEntry& p) {
    // The radius is 16% of the shorter side within 8 to 30: a side of 100 gives 16, a side of 400
    // would give 64 and is held at 30. The disc sits one pixel in from the top right corner.
    const double r = std::clamp(std::min(p.width, p.height) * 0.16, 8.0, 30.0);
    const double cx = p.width - r - 1, cy = r + 1;
    c.fillEllipse(cx, cy, r, r, kInk);
    c.fillEllipse(cx, cy, r - std::max(1.5, r * 0.14), r - std::max(1.5, r * 0.14), Rgba{255, 250, 210, 255});
    c.text(fonts, std::to_string(p.frameNumber), cx, cy, r * 1.6, r * 1.4, kInk, Rgba{255, 250, 210, 0});
}

void drawLabels(Canvas& c, Fonts& fonts, const PictureEntry& p, const Box& b, double widthShare,
                double heightShare) {
    const Rgba ink = textColorOn(p.color);
    // Label centres as shares of the box height, counted from the top. A place not listed here
    // falls back to the middle.
    static const std::map<std::string, double> kPlaces = {
        {"head", 0.08}, {"top", 0.2}, {"center", 0.5}, {"bottom", 0.8}, {"foot", 0.92}};
    const auto place = kPlaces.find(p.labelPlace);
    const double cy = b.y + b.h * (place != kPlaces.end() ? place->second : 0.5);
    const double w = b.w * widthShare;
    // A size set by the entry wins over the share but may not exceed the box height.
    const double h = p.labelSize > 0 ? std::min(p.labelSize, b.h) : b.h * heightShare;
    if (p.sublabel.empty()) {
        c.text(fonts, p.label, b.cx(), cy, w, h, ink, outlineFor(ink));
        return;
    }
    // Splits the height between two lines around cy. With h = 100 the label reaches from 52 above
    // to 8 below, and the sublabel from 18 to 54 below, which leaves a gap of 10.
    c.text(fonts, p.label, b.cx(), cy - h * 0.22, w, h * 0.6, ink, outlineFor(ink));
    c.text(fonts, p.sublabel, b.cx(), cy + h * 0.36, w, h * 0.36, ink, outlineFor(ink));
}

void drawNet(Canvas& c, Fonts& fonts, const PictureEntry& p) {
    // Hoop centre and radii are given with the origin at the bottom left.
    const double hx = p.hoop[0], hy = p.height - p.hoop[1], rx = p.hoop[2], ry = p.hoop[3];
    const Rgba rim = shade(p.color, -0.35);
    const Point2 grip{p.width - 18.0, 18.0};
    const double along = std::atan2(grip.y - hy, grip.x - hx);
    // The angle toward the grip serves as the ellipse's parameter, so the joint is on the rim for
    // any radii. With unequal radii it can lie a little off the straight line from the centre to
    // the grip.
    const Point2 joint{hx + std::cos(along) * rx, hy + std::sin(along) * ry};
    // The wide dark line goes first and the narrower one over it, which leaves a dark edge along
    // the handle.
    c.thickLine(joint, grip, std::max(8.0, p.width * 0.05), rim);
    c.thickLine(joint, grip, std::max(4.0, p.width * 0.03), p.color);
    // Mesh lines stand at fifths of the radii and end on the ellipse: at i = 3 half the length is
    // 0.8 of the radius, since sqrt(1 - 0.36) = 0.8. At i = 5 the length would be zero, hence the
    // stop at 4.
    for (int i = -4; i <= 4; ++i) {
        c.thickLine({hx + i * rx / 5, hy - ry * std::sqrt(1 - (i / 5.0) * (i / 5.0))},
                    {hx + i * rx / 5, hy + ry * std::sqrt(1 - (i / 5.0) * (i / 5.0))}, 1.5,
                    Rgba{255, 255, 255, 150});
        c.thickLine({hx - rx * std::sqrt(1 - (i / 5.0) * (i / 5.0)), hy + i * ry / 5},
                    {hx + rx * std::sqrt(1 - (i / 5.0) * (i / 5.0)), hy + i * ry / 5}, 1.5,
                    Rgba{255, 255, 255, 150});
    }
    // Drawn after the mesh and the handle so that the rim covers their ends.
    c.ring(hx, hy, rx, ry, std::max(5.0, rx * 0.1), rim);
    const Point2 mid{(joint.x + grip.x) / 2, (joint.y + grip.y) / 2};
    const Rgba ink = textColorOn(p.color);
    c.text(fonts, p.label, mid.x, mid.y - 26, p.width * 0.5, 40, ink, outlineFor(ink));
}

void drawShape(Canvas& c, Fonts& fonts, const PictureEntry& p) {
    // The net skips bodyOf, so its hoop stays exactly where the entry puts it in each frame,
    // without the bob.
    if (p.shape == "net") {
        drawNet(c, fonts, p);
        if (p.frameNumber > 0 && p.badge) {
            drawBadge(c, fonts, p);
        }
        return;
    }
    Box body = bodyOf(p);
    Box tail{0, 0, 0, 0};
    if (p.facing == "left") {
        // A tail on the right and an eye on the left, so the direction of swimming shows.
        tail = Box{body.x + body.w * 0.8, body.y + body.h * 0.2, body.w * 0.2, body.h * 0.6};
        // The tail starts at 80% of the old width and the body now ends at 84%. The body is
        // painted later and covers the tail's tip, so no gap shows between them.
        body.w *= 0.84;
        c.fillPolygon({{tail.x, tail.cy()}, {tail.x + tail.w, tail.y}, {tail.x + tail.w, tail.y + tail.h}},
                      shade(p.color, -0.3));
    }
    if (p.shape == "burst") {
        c.fillPolygon(starPoints(body, 12, 0.45, 0), p.color);
        c.fillEllipse(body.cx(), body.cy(), body.w * 0.22, body.h * 0.22, shade(p.color, 0.4));
    } else {
        const double line = std::max(2.0, body.small() * 0.035);
        fillBody(c, p.shape, body, shade(p.color, -0.35));
        fillBody(c, p.shape, inset(body, line), p.color);
        if (p.shape == "box" || p.shape == "round") {
            // A soft highlight makes the shape read as an object rather than a flat patch.
            c.fillEllipse(body.x + body.w * 0.32, body.y + body.h * 0.24, body.w * 0.2, body.h * 0.1,
                          Rgba{255, 255, 255, 70});
        }
    }
    if (p.facing == "left") {
        const double r = body.small() * 0.1;
        c.fillEllipse(body.x + body.w * 0.2, body.y + body.h * 0.36, r, r, kWhite);
        c.fillEllipse(body.x + body.w * 0.19, body.y + body.h * 0.36, r * 0.5, r * 0.5, kInk);
    }
    // The shares follow the silhouette: a star and a ring leave less room in the middle for a word
    // than a box does.
    double widthShare = 0.84, heightShare = 0.5;
    if (p.shape == "star") {
        widthShare = 0.5;
        heightShare = 0.28;
    } else if (p.shape == "ring") {
        widthShare = 0.55;
        heightShare = 0.35;
    } else if (p.shape == "round") {
        widthShare = 0.72;
    }
    // Moves the left edge of the label's box past the eye's centre and keeps the right edge, as
    // 0.2 + 0.8 = 1. It must come after the eye is drawn, which still uses the unshifted body.
    if (p.facing == "left") {
        body.x += body.w * 0.2;
        body.w *= 0.8;
    }
    drawLabels(c, fonts, p, body, widthShare, heightShare);
    if (p.frameNumber > 0 && p.badge) {
        drawBadge(c, fonts, p);
    }
}

// The box of a glyph inside an area: as large as its proportions allow within a share of the
// area's sides, centred at a fraction of the area (origin bottom left), kept inside the area.
Box glyphBox(const Box& area, const Glyph& g, const SDL_Surface* picture) {
    // The tighter side decides the scale. A 100 by 100 picture at size 0.5 in a 200 by 100 area
    // gets min(1, 0.5) = 0.5 and becomes 50 by 50. With g.x = 0.9 its centre would be at 180, and
    // the clamp moves it to 175 so that it ends at the area's edge. The size must not exceed 1, or
    // the clamp's lower bound would pass its upper one.
    const double fit = std::min(area.w * g.size / picture->w, area.h * g.size / picture->h);
    const double w = picture->w * fit, h = picture->h * fit;
    const double cx = std::clamp(area.x + g.x * area.w, area.x + w / 2, area.x + area.w - w / 2);
    const double cy = std::clamp(area.y + (1 - g.y) * area.h, area.y + h / 2, area.y + area.h - h / 2);
    return Box{cx - w / 2, cy - h / 2, w, h};
}

// Draws the glyphs in their order; gives where the first one landed (the label keeps clear of it).
std::optional<Box> drawGlyphs(Canvas& c, SymbolFont& symbols, const PictureEntry& p, const Box& area) {
    std::optional<Box> first;
    for (std::size_t i = 0; i < p.glyphs.size(); ++i) {
        const Glyph& g = p.glyphs[i];
        const SDL_Surface* picture = symbols.glyph(g);
        // A glyph without a picture is left out and the rest are still drawn. It keeps its place
        // in the count, so the sway below goes by the position in the list.
        if (picture == nullptr) {
            continue;
        }
        Box b = glyphBox(area, g, picture);
        if (p.frameNumber > 0 && i > 0) {
            // The lion's hand, cart or bubble sways from frame to frame, more than the bob.
            const int phase = p.frameIndex % 4;
            // The phases become -1, 0, 1, 0, so in an area 200 wide the glyph stands 6 pixels
            // left, at home, 6 right, and at home again. The first glyph of the list stays put.
            b.x = std::clamp(b.x + ((phase == 3 ? 1 : phase) - 1) * 0.03 * area.w, area.x,
                             area.x + area.w - b.w);
        }
        const std::optional<PixelBox> drawn = drawGlyph(c, symbols, g, b.x, b.y, b.w, b.h);
        // Keeps the pixels really covered, after fitting and rounding, rather than the box asked
        // for.
        if (!first && drawn) {
            first = Box{static_cast<double>(drawn->x), static_cast<double>(drawn->y),
                        static_cast<double>(drawn->w), static_cast<double>(drawn->h)};
        }
    }
    return first;
}

// A picture from the colour font, alone or on the entry's own shape. The word stays where the
// picture is a card (on a shape, beside the glyph), shrinks to a caption, or goes.
void drawSymbol(Canvas& c, Fonts& fonts, SymbolFont& symbols, const PictureEntry& p) {
    const Box body = bodyOf(p);
    Box area = body;
    if (p.onShape) {
        // The copy goes through drawShape for its silhouette alone. Frame number 0 stops its bob
        // and its badge, so the card stands still while the glyphs bob on it, and the badge is
        // drawn once at the end.
        PictureEntry under = p;
        under.label.clear();
        under.sublabel.clear();
        under.frameNumber = 0;
        under.facing.clear();
        drawShape(c, fonts, under);
        area = inset(body, body.small() * 0.08);
    }
    const std::optional<Box> main = drawGlyphs(c, symbols, p, area);
    // The word takes the side the first glyph leaves free. In an area from 0 to 200 a glyph from
    // 10 to 70 has its centre at 40, below 80, so the word gets 70 to 200. A glyph near the middle
    // leaves the whole area to the word. With a glyphLabel other than "keep" or "small" no word is
    // drawn.
    if (p.glyphLabel == "keep") {
        Box room = area;
        if (main && main->cx() < area.x + area.w * 0.4) {
            room = Box{main->x + main->w, area.y, area.x + area.w - (main->x + main->w), area.h};
        } else if (main && main->cx() > area.x + area.w * 0.6) {
            room = Box{area.x, area.y, main->x - area.x, area.h};
        }
        drawLabels(c, fonts, p, room, 0.92, 0.6);
    } else if (p.glyphLabel == "small") {
        const double h = std::clamp(p.height * 0.12, 11.0, 64.0);
        const Rgba ink = kWhite;
        // Under the glyphs, unless the entry keeps its caption at the top (where the scene puts
        // something in front of the picture's foot).
        const bool atTop = p.labelPlace == "head" || p.labelPlace == "top";
        const double cy = atTop ? body.y + h * 0.8 : body.y + body.h - h * 0.8;
        c.text(fonts, p.label, body.cx(), cy, body.w * 0.9, h, ink, outlineFor(ink));
    }
    if (p.frameNumber > 0 && p.badge) {
        drawBadge(c, fonts, p);
    }
}

// Flips a guide to the top-left origin by its upper edge: in a picture 200 high, y = 10 and h = 30
// give a top of 160.
Box guideBox(const PictureEntry& p, const Guide& g) {
    return Box{g.x, p.height - g.y - g.h, g.w, g.h};
}

void drawBackground(Canvas& c, Fonts& fonts, SymbolFont& symbols, const PictureEntry& p) {
    c.verticalGradient(shade(p.color, 0.3), shade(p.color, -0.1));
    // A floor band along the bottom fifth.
    const int floor = p.height / 5;
    c.fillRect(0, p.height - floor, p.width, floor, shade(p.color, -0.22));
    // Each line climbs the floor band at 45 degrees. Starting left of the picture lets the slanted
    // lines fill the band's left corner as well.
    for (int x = -p.height; x < p.width; x += 64) {
        c.thickLine({static_cast<double>(x), static_cast<double>(p.height)},
                    {static_cast<double>(x + floor), static_cast<double>(p.height - floor)}, 2,
                    Rgba{255, 255, 255, 40});
    }
    for (const auto& g : p.guides) {
        const Box b = guideBox(p, g);
        const Rgba fill =
            g.hasColor ? g.color
                       : Rgba{shade(p.color, -0.3).r, shade(p.color, -0.3).g, shade(p.color, -0.3).b, 170};
        c.fillRoundRect(b.x, b.y, b.w, b.h, 10, shade(fill, -0.3));
        c.fillRoundRect(b.x + 3, b.y + 3, b.w - 6, b.h - 6, 8, fill);
        if (!g.label.empty()) {
            const Rgba ink = textColorOn(fill);
            c.text(fonts, g.label, b.cx(), b.y + std::min(24.0, b.h * 0.2), b.w * 0.9,
                   std::min(30.0, b.h * 0.3), ink, outlineFor(ink));
        }
    }
    drawGlyphs(c, symbols, p, Box{0, 0, static_cast<double>(p.width), static_cast<double>(p.height)});
    // A negative labelAt means that coordinate is not set: the title is then centred across, or 46
    // pixels below the top.
    const double lx = p.labelAt[0] >= 0 ? p.labelAt[0] : p.width / 2.0;
    const double ly = p.labelAt[1] >= 0 ? p.height - p.labelAt[1] : 46.0;
    c.text(fonts, p.label, lx, ly, p.width * 0.8, p.labelSize > 0 ? p.labelSize : 64, kWhite,
           Rgba{20, 20, 20, 255});
}

void drawOverlay(Canvas& c, Fonts& fonts, SymbolFont& symbols, const PictureEntry& p) {
    // No ground is painted here, unlike in drawBackground, so the scene can show between the
    // panels. The corner radius is capped at a third of the shorter side to suit thin panels.
    for (const auto& g : p.guides) {
        const Box b = guideBox(p, g);
        const Rgba fill = g.hasColor ? g.color : p.color;
        c.fillRoundRect(b.x, b.y, b.w, b.h, std::min(8.0, b.small() / 3), shade(fill, -0.35));
        c.fillRoundRect(b.x + 2, b.y + 2, b.w - 4, b.h - 4, std::min(6.0, b.small() / 3), fill);
        if (!g.label.empty()) {
            const Rgba ink = textColorOn(fill);
            c.text(fonts, g.label, b.cx(), b.cy(), b.w * 0.9, std::min(b.h * 0.8, 32.0), ink,
                   outlineFor(ink));
        }
    }
    drawGlyphs(c, symbols, p, Box{0, 0, static_cast<double>(p.width), static_cast<double>(p.height)});
    // An overlay has no default place for its caption: without an x in labelAt it is left out.
    if (!p.label.empty() && p.labelAt[0] >= 0) {
        c.text(fonts, p.label, p.labelAt[0], p.height - p.labelAt[1], p.width * 0.6, 40, kWhite, kInk);
    }
}

// Digit d (0..9) in the band whose top edge is 450 - 50 d: nine at the top, zero at the bottom.
void drawDigits(Canvas& c, Fonts& fonts, const PictureEntry& p) {
    // Whole-number cells keep the bands equal. At height 500 a cell is 50 and digit 3 starts at
    // 300; a height that is not a multiple of ten leaves the spare rows empty at the bottom.
    const int cell = p.height / 10;
    for (int d = 0; d <= 9; ++d) {
        const double top = (9 - d) * cell;
        c.fillRoundRect(1, top + 1, p.width - 2, cell - 2, 5, p.color);
        const Rgba ink = textColorOn(p.color);
        c.text(fonts, std::to_string(d), p.width / 2.0, top + cell / 2.0, p.width - 2, cell - 4, ink,
               outlineFor(ink));
    }
}

// The entry as the child's look draws it: the maker's labels and badges removed.
PictureEntry childView(const PictureEntry& entry) {
    PictureEntry shown = entry;
    // The frame number stays, because the bob and the sway depend on it; the painters test this
    // flag as well before they draw a badge.
    shown.badge = false;
    shown.sublabel.clear();
    for (auto& g : shown.guides) {
        g.label.clear();
    }
    // A background's caption names the scene and the net's names itself: both are for the maker.
    // The word on a card, a button or a sentence is what the child reads, and stays.
    if (shown.kind == "background" || shown.kind == "overlay" || shown.shape == "net" || shown.labelIsRole) {
        shown.label.clear();
    }
    return shown;
}

}  // namespace

// Works on a copy, so the caller's entry keeps its labels. The result is null when the canvas
// could not get a surface, and callers must check for that.
std::unique_ptr<Canvas> renderPicture(const PictureEntry& shown, Fonts& fonts, SymbolFont& symbols,
                                      Look look) {
    const PictureEntry entry = look == Look::child ? childView(shown) : shown;
    auto canvas = std::make_unique<Canvas>(entry.width, entry.height);
    if (canvas->surface() == nullptr) {
        return nullptr;
    }
    if (entry.kind == "background") {
        drawBackground(*canvas, fonts, symbols, entry);
    } else if (entry.kind == "overlay") {
        drawOverlay(*canvas, fonts, symbols, entry);
    } else if (entry.kind == "symbol") {
        drawSymbol(*canvas, fonts, symbols, entry);
    } else if (entry.kind == "digits") {
        drawDigits(*canvas, fonts, entry);
    } else {
        drawShape(*canvas, fonts, entry);
    }
    canvas->settleAlpha();
    return canvas;
}

}  // namespace assetgen
