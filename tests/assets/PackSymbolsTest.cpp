// The pictures drawn from the colour font, as they came out in the pack: full-colour glyphs at the
// size the manifest gives, inside their frames, mirrored or spoilt where the symbol table says so.

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "PackFixture.h"
#include "Pictures.h"

namespace {

using assetgen::PictureEntry;
using packtest::manifest;

// A decoded picture, RGBA with the top row first.
struct Pixels {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    [[nodiscard]] const std::uint8_t* at(int x, int y) const {
        return &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
    }
};

// A whole picture of the pack, decoded once.
using Surface = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

Surface load(const std::string& relative) {
    SDL_Surface* loaded = IMG_Load(packtest::packPath(relative).c_str());
    SDL_Surface* s =
        loaded != nullptr ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_FreeSurface(loaded);
    return Surface(s, SDL_FreeSurface);
}

std::optional<Pixels> cut(const Surface& s, int x, int y, int w, int h) {
    if (!s || x < 0 || y < 0 || x + w > s->w || y + h > s->h) {
        return std::nullopt;
    }
    Pixels p{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4)};
    for (int j = 0; j < h; ++j) {
        const auto* row = static_cast<const std::uint8_t*>(s->pixels) + (y + j) * s->pitch + x * 4;
        std::copy_n(row, w * 4, &p.rgba[static_cast<std::size_t>(j) * w * 4]);
    }
    return p;
}

// A picture of the pack as the game sees it: a frame cut from its atlas at the listed rectangle,
// or a whole file.
struct Drawn {
    const PictureEntry* entry;
    std::string where;
    std::optional<Pixels> pixels;
    std::vector<int> rect;  // as listed: x, y, w, h
};

const std::vector<Drawn>& everyPicture() {
    static const std::vector<Drawn> all = [] {
        std::vector<Drawn> out;
        for (const auto& atlas : manifest().atlases) {
            const auto list = packtest::readPlist(atlas.plistPath());
            const assetgen::PlistNode* frames = list ? list->find("frames") : nullptr;
            const Surface sheet = load(atlas.picturePath());
            for (const auto& f : atlas.frames) {
                Drawn d{&f, atlas.name, std::nullopt, {}};
                const assetgen::PlistNode* info = frames != nullptr ? frames->find(f.name) : nullptr;
                if (info != nullptr && info->find("frame") != nullptr) {
                    d.rect = packtest::numbersIn(info->find("frame")->text);
                }
                if (d.rect.size() == 4) {
                    d.pixels = cut(sheet, d.rect[0], d.rect[1], d.rect[2], d.rect[3]);
                }
                out.push_back(std::move(d));
            }
        }
        for (const auto& file : manifest().pictures) {
            const auto& p = file.picture;
            out.push_back(
                Drawn{&p, "file", cut(load(p.name), 0, 0, p.width, p.height), {0, 0, p.width, p.height}});
        }
        return out;
    }();
    return all;
}

// The colours of a glyph as the font (or the generator's drawing) gives it (its pixels at least
// half opaque), four bits a channel, widened by one step each way so that the blends of scaling
// still count.
using Palette = std::vector<bool>;

const Palette& paletteOf(const assetgen::Glyph& glyph) {
    static assetgen::SymbolFont font(PANTRIO_SYMBOL_FONT);
    static std::map<std::string, Palette> known;
    const std::string key = glyph.text + "|" + glyph.drawing;
    if (const auto it = known.find(key); it != known.end()) {
        return it->second;
    }
    Palette& palette = known[key];
    palette.assign(4096, false);
    assetgen::Glyph upright = glyph;
    upright.turn = 0;
    const SDL_Surface* s = font.glyph(upright);
    for (int y = 0; s != nullptr && y < s->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            if (row[x * 4 + 3] < 128) {
                continue;
            }
            for (int dr = -1; dr <= 1; ++dr) {
                for (int dg = -1; dg <= 1; ++dg) {
                    for (int db = -1; db <= 1; ++db) {
                        const int r = (row[x * 4] >> 4) + dr, g = (row[x * 4 + 1] >> 4) + dg,
                                  b = (row[x * 4 + 2] >> 4) + db;
                        if (r >= 0 && g >= 0 && b >= 0 && r < 16 && g < 16 && b < 16) {
                            palette[static_cast<std::size_t>(r << 8 | g << 4 | b)] = true;
                        }
                    }
                }
            }
        }
    }
    return palette;
}

// Share of the pixels at least half opaque whose colour is in the palette.
double shareInPalette(const Pixels& p, const Palette& palette) {
    int solid = 0, known = 0;
    for (int y = 0; y < p.h; y += 2) {
        for (int x = 0; x < p.w; x += 2) {
            const std::uint8_t* c = p.at(x, y);
            if (c[3] >= 128) {
                ++solid;
                known += palette[static_cast<std::size_t>((c[0] >> 4) << 8 | (c[1] >> 4) << 4 | (c[2] >> 4))]
                             ? 1
                             : 0;
            }
        }
    }
    return solid > 0 ? static_cast<double>(known) / solid : 0.0;
}

// Share of the pixels where two pictures of one size differ plainly.
double shareDiffering(const Pixels& a, const assetgen::Canvas& b) {
    // Every other pixel each way is plenty for a share, and keeps the sanitizer build quick.
    int differ = 0, seen = 0;
    const auto* pixels = static_cast<const std::uint8_t*>(b.surface()->pixels);
    for (int y = 0; y < a.h; y += 2) {
        for (int x = 0; x < a.w; x += 2) {
            ++seen;
            const std::uint8_t* p = a.at(x, y);
            const std::uint8_t* q = pixels + y * b.surface()->pitch + x * 4;
            int most = 0;
            for (int c = 0; c < 4; ++c) {
                most = std::max(most, std::abs(p[c] - q[c]));
            }
            differ += most > 64 ? 1 : 0;
        }
    }
    return static_cast<double>(differ) / std::max(1, seen);
}

bool isSymbol(const Drawn& d) {
    return d.entry->kind == "symbol";
}

bool tinted(const PictureEntry& e) {
    return std::any_of(e.glyphs.begin(), e.glyphs.end(),
                       [](const assetgen::Glyph& g) { return !g.tint.empty(); });
}

TEST(Symbols, MarkedPicturesAreDrawnFromTheColourFontAndNotAsLabelledShapes) {
    assetgen::Fonts fonts(PANTRIO_ASSET_FONT);
    assetgen::SymbolFont none("/nonexistent/colour-font.ttf");
    std::map<std::string, std::unique_ptr<assetgen::Canvas>> shapes;
    int checked = 0;
    for (const Drawn& d : everyPicture()) {
        if (!isSymbol(d)) {
            continue;
        }
        SCOPED_TRACE(d.where + " / " + d.entry->name);
        ASSERT_TRUE(d.pixels) << "does not decode at its place";
        // The shape this picture would be without its row in the symbol table (its words left out:
        // drawing them is slow, and the shape alone is what a glyph must not look like).
        PictureEntry plain = *d.entry;
        plain.kind = "shape";
        plain.glyphs.clear();
        plain.label.clear();
        plain.sublabel.clear();
        plain.frameNumber = 0;
        // Frames of one look share that shape: draw it once.
        const std::string look = plain.shape + " " + plain.facing + " " + std::to_string(plain.width) + "x" +
                                 std::to_string(plain.height) + " " + std::to_string(plain.color.r) + "," +
                                 std::to_string(plain.color.g) + "," + std::to_string(plain.color.b) + "," +
                                 std::to_string(plain.color.a);
        auto& fallback = shapes[look];
        if (!fallback) {
            fallback = assetgen::renderPicture(plain, fonts, none);
        }
        ASSERT_NE(fallback, nullptr);
        EXPECT_GT(shareDiffering(*d.pixels, *fallback), d.entry->onShape ? 0.01 : 0.1);
        if (!d.entry->onShape && !tinted(*d.entry) && d.entry->glyphLabel == "none") {
            Palette palette(4096, false);
            for (const auto& g : d.entry->glyphs) {
                const Palette& own = paletteOf(g);
                std::transform(own.begin(), own.end(), palette.begin(), palette.begin(), std::logical_or<>());
            }
            EXPECT_GE(std::count(palette.begin(), palette.end(), true), 27)
                << "the font draws no colour picture for it";
            EXPECT_GT(shareInPalette(*d.pixels, palette), 0.6) << "its colours are not those of its glyphs";
        }
        ++checked;
    }
    EXPECT_GT(checked, 200);  // the table is in use, not silently dropped
}

// A glyph alone is scaled to the entry's size: it fills most of the picture one way and stays clear
// of the edges, so nothing of it is cut off where the atlas packs the next frame.
TEST(Symbols, AGlyphAloneFillsItsPictureInsideTheFrame) {
    for (const Drawn& d : everyPicture()) {
        if (!isSymbol(d) || d.entry->onShape || d.entry->glyphs.size() != 1) {
            continue;
        }
        SCOPED_TRACE(d.where + " / " + d.entry->name);
        const PictureEntry& e = *d.entry;
        ASSERT_TRUE(d.pixels);
        ASSERT_EQ(d.rect.size(), 4u);
        EXPECT_EQ(d.rect[2], e.width);
        EXPECT_EQ(d.rect[3], e.height);
        // The number badge of a frame sits in the top right corner, against the edge.
        const int badge =
            e.frameNumber > 0
                ? 2 * static_cast<int>(std::clamp(std::min(e.width, e.height) * 0.16, 8.0, 30.0)) + 2
                : 0;
        int x0 = e.width, x1 = -1, y0 = e.height, y1 = -1, edge = 0;
        for (int y = 0; y < e.height; ++y) {
            for (int x = 0; x < e.width; ++x) {
                if (x >= e.width - badge && y < badge) {
                    continue;
                }
                const std::uint8_t a = d.pixels->at(x, y)[3];
                if (a > 128) {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y);
                    edge += x == 0 || y == 0 || x == e.width - 1 || y == e.height - 1 ? 1 : 0;
                }
            }
        }
        EXPECT_EQ(edge, 0) << "the glyph runs off the picture";
        ASSERT_GE(x1, 0) << "the picture is empty";
        const double wide = (x1 - x0 + 1.0) / e.width, high = (y1 - y0 + 1.0) / e.height;
        EXPECT_GT(std::max(wide, high), 0.75 * e.glyphs[0].size) << wide << " x " << high;
    }
}

bool sameGlyphsButFlip(const PictureEntry& a, const PictureEntry& b) {
    if (a.width != b.width || a.height != b.height || a.frameNumber != 0 || b.frameNumber != 0 || a.onShape ||
        b.onShape || a.glyphs.size() != b.glyphs.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.glyphs.size(); ++i) {
        const auto &g = a.glyphs[i], &h = b.glyphs[i];
        if (g.text != h.text || g.tint != h.tint || g.turn != h.turn || g.size != h.size || g.y != h.y ||
            g.flip == h.flip || std::abs(g.x - (1 - h.x)) > 1e-9) {
            return false;
        }
    }
    return true;
}

TEST(Symbols, AFlippedPictureIsTheMirrorImageOfItsUnflippedTwin) {
    int pairs = 0;
    for (const Drawn& flipped : everyPicture()) {
        if (!isSymbol(flipped) || flipped.entry->glyphs.empty() || !flipped.entry->glyphs[0].flip) {
            continue;
        }
        for (const Drawn& plain : everyPicture()) {
            if (!isSymbol(plain) || !sameGlyphsButFlip(*flipped.entry, *plain.entry)) {
                continue;
            }
            SCOPED_TRACE(flipped.entry->name + " against " + plain.entry->name);
            ASSERT_TRUE(flipped.pixels && plain.pixels);
            const Pixels& a = *flipped.pixels;
            const Pixels& b = *plain.pixels;
            // Centring may round a pixel either way: the best of three shifts.
            double best = 1e9;
            for (int shift = -1; shift <= 1; ++shift) {
                double sum = 0;
                for (int y = 0; y < a.h; ++y) {
                    for (int x = 0; x < a.w; ++x) {
                        const int mx = std::clamp(a.w - 1 - x + shift, 0, a.w - 1);
                        for (int c = 0; c < 4; ++c) {
                            sum += std::abs(a.at(x, y)[c] - b.at(mx, y)[c]);
                        }
                    }
                }
                best = std::min(best, sum / (a.w * a.h * 4.0));
            }
            EXPECT_LT(best, 2.0);
            ++pairs;
        }
    }
    EXPECT_GT(pairs, 0) << "no flipped picture has an unflipped twin to hold it against";
}

// Spoilt vegetables and fruit against their good twins: darker, and brownish (red above green above blue).
TEST(Symbols, BadFoodIsDarkerAndBrownerThanGood) {
    auto mean = [](const Pixels& p) {
        double sum[3] = {0, 0, 0}, n = 0;
        for (int y = 0; y < p.h; ++y) {
            for (int x = 0; x < p.w; ++x) {
                const std::uint8_t* c = p.at(x, y);
                if (c[3] >= 250) {
                    sum[0] += c[0];
                    sum[1] += c[1];
                    sum[2] += c[2];
                    ++n;
                }
            }
        }
        return std::array<double, 3>{sum[0] / n, sum[1] / n, sum[2] / n};
    };
    int pairs = 0;
    for (const Drawn& bad : everyPicture()) {
        if (!isSymbol(bad) || bad.entry->glyphs.size() != 1 || bad.entry->glyphs[0].tint != "bad") {
            continue;
        }
        for (const Drawn& good : everyPicture()) {
            const PictureEntry& g = *good.entry;
            if (!isSymbol(good) || g.glyphs.size() != 1 || !g.glyphs[0].tint.empty() ||
                g.glyphs[0].text != bad.entry->glyphs[0].text || g.width != bad.entry->width ||
                g.height != bad.entry->height) {
                continue;
            }
            SCOPED_TRACE(bad.entry->name + " against " + g.name);
            ASSERT_TRUE(bad.pixels && good.pixels);
            const auto b = mean(*bad.pixels), o = mean(*good.pixels);
            const auto light = [](const std::array<double, 3>& c) {
                return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
            };
            EXPECT_LT(light(b), light(o) * 0.85);
            EXPECT_GT(b[0], b[1]);
            EXPECT_GT(b[1], b[2]);
            ++pairs;
        }
    }
    EXPECT_EQ(pairs, 12);  // six vegetables and six fruit
}

}  // namespace
