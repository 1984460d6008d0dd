/*
 * Paints the player's tools over a finished frame from one ToolsView, and maps a point back to a
 * scene picker row. Nothing is kept between calls: what shows depends only on the view and the
 * output size. Parts drawn later cover earlier ones, so the notice comes out on top. The
 * TextPainter must have begun its frame on the same renderer, or the panels appear without words.
 */
#include "apps/pantrio/ToolsPanel.h"

#include <algorithm>
#include <cstdio>

namespace pantrio::player {
namespace {

constexpr SDL_Color kPanel{0, 0, 0, 170};
// Text colours stay fully opaque: TextPainter's cache key holds red, green and blue but not alpha,
// so two inks differing only in alpha would share one texture.
constexpr SDL_Color kInk{255, 255, 255, 255};
constexpr SDL_Color kDim{200, 200, 200, 255};
constexpr SDL_Color kMark{255, 210, 60, 255};
constexpr SDL_Color kOutline{255, 40, 200, 255};
constexpr SDL_Color kRecording{255, 80, 80, 255};

// Sizes in pixels of a 1280 x 768 window, scaled with the window but never too small to read.
float unit(engine::Size area) {
    // The tighter side decides: 1280 x 720 gives 0.9375. From 960 x 576 downwards the floor of
    // 0.75 holds.
    return std::max(0.75f, std::min(area.width / 1280.0f, area.height / 768.0f));
}

void fill(SDL_Renderer* r, const SDL_FRect& rect, SDL_Color c) {
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(r, &rect);
}

std::string number(double v, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

struct PickerLayout {
    float x, y, width, row;
};

// Shared by draw and pickAt, so that the row painted under a point is the row picked there. At
// 1280 x 768 the panel starts at (950, 40) with rows 24 high.
PickerLayout pickerLayout(engine::Size area) {
    const float u = unit(area);
    return {area.width - 330 * u, 40 * u, 320 * u, 24 * u};
}

// The key that picks row i of the picker: 1 to 9, 0, then a, b, c...
std::string pickKey(std::size_t i) {
    if (i < 9) {
        return std::to_string(i + 1);
    }
    if (i == 9) {
        return "0";
    }
    // Row 10 gives 'a' and row 35 gives 'z', the last letter this sum reaches.
    return std::string(1, static_cast<char>('a' + (i - 10)));
}

}  // namespace

// Here output is the point and area is the size of the output; count must be the number of rows
// drawn.
std::optional<int> ToolsPanel::pickAt(engine::Point output, engine::Size area, std::size_t count) const {
    const PickerLayout l = pickerLayout(area);
    // The heading takes one and a half rows, so the first row starts at 76 when u = 1.
    const float top = l.y + l.row * 1.5f;
    if (output.x < l.x || output.x > l.x + l.width || output.y < top) {
        return std::nullopt;
    }
    // Points above the first row have already been turned away, so the quotient is never negative
    // when cast to an unsigned type. With u = 1, y = 130 gives 54 / 24 = 2.25, row 2.
    const auto row = static_cast<std::size_t>((output.y - top) / l.row);
    if (row >= count) {
        return std::nullopt;
    }
    return static_cast<int>(row);
}

void ToolsPanel::draw(SDL_Renderer* renderer, engine::Size output, const ToolsView& view, TextPainter& text) {
    const float u = unit(output);
    const int small = static_cast<int>(15 * u);
    const float line = 20 * u;
    // Null turns clipping off; a clip rectangle still set on the renderer would cut the tools.
    SDL_RenderSetClipRect(renderer, nullptr);

    if (!view.standIn.empty()) {
        text.draw(view.standIn, static_cast<int>(48 * u), output.width / 2, output.height / 2, kInk);
        text.draw("(a stand-in: tap or back to leave)", small, output.width / 2, output.height / 2 + 44 * u,
                  kInk);
    }
    if (view.outline) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, kOutline.r, kOutline.g, kOutline.b, 255);
        const auto& c = *view.outline;
        // The first corner is repeated to close the outline: five points make four edges.
        const SDL_FPoint loop[] = {c[0], c[1], c[2], c[3], c[0]};
        SDL_RenderDrawLinesF(renderer, loop, 5);
    }
    if (!view.nodeLines.empty()) {
        const float h = line * static_cast<float>(view.nodeLines.size()) + 10 * u;
        // Moves up by exactly the notice bar's height when there is one. Five lines at 1280 x 768
        // are 110 high and start at 658, or at 632 above a notice.
        const float top = output.height - h - (view.notice.empty() ? 0 : line + 6 * u);
        const float width = std::min(output.width, 620 * u);
        const float left = view.nodeLinesRight ? output.width - width : 0;
        fill(renderer, {left, top, width, h}, kPanel);
        float y = top + 5 * u;
        for (const std::string& l : view.nodeLines) {
            text.draw(l, small, left + 8 * u, y, kInk, TextPainter::Align::Left);
            y += line;
        }
    }
    if (view.stats) {
        // The rows are gathered before anything is painted, because the panel behind them needs
        // their number for its height.
        std::vector<std::pair<std::string, SDL_Color>> rows = {
            {number(view.framesPerSecond, 0) + " frames a second", kInk},
            {"update " + number(view.updateMs, 2) + " ms   draw " + number(view.drawMs, 2) + " ms", kInk},
            {view.layer, kMark},
            {std::to_string(view.counts.nodes) + " nodes   " + std::to_string(view.counts.actions) +
                 " actions",
             kInk},
            {"time " + number(view.simSeconds, 3) + " s   frame " + std::to_string(view.frame) + "   at " +
                 view.timeScale,
             kInk},
            {view.lastTouch
                 ? "last touch (" + number(view.lastTouch->x, 1) + ", " + number(view.lastTouch->y, 1) + ")"
                 : std::string("last touch -"),
             kDim},
        };
        if (view.recording) {
            rows.emplace_back("recording", kRecording);
        }
        if (view.muted) {
            rows.emplace_back("muted", kDim);
        }
        for (const std::string& sound : view.sounds) {
            rows.emplace_back(sound, kDim);
        }
        fill(renderer, {0, 0, 380 * u, line * static_cast<float>(rows.size()) + 10 * u}, kPanel);
        float y = 5 * u;
        for (const auto& [words, colour] : rows) {
            text.draw(words, small, 8 * u, y, colour, TextPainter::Align::Left);
            y += line;
        }
    }
    // The scale is compared as text, so only the exact "1x" counts as normal speed. Paused takes
    // precedence over the scale in the words shown.
    if (view.paused || view.timeScale != "1x") {
        const std::string words =
            view.paused ? "paused   frame " + std::to_string(view.frame)
                        : "time at " + view.timeScale + "   frame " + std::to_string(view.frame);
        fill(renderer, {output.width - 230 * u, 0, 230 * u, line + 10 * u}, kPanel);
        text.draw(words, small, output.width - 222 * u, 5 * u, kMark, TextPainter::Align::Left);
    }
    if (view.picking) {
        const PickerLayout l = pickerLayout(output);
        const float top = l.y + l.row * 1.5f;
        fill(renderer, {l.x, l.y, l.width, top - l.y + l.row * static_cast<float>(view.picks.size()) + 6 * u},
             kPanel);
        text.draw("Go to a scene (F3 closes)", small, l.x + 8 * u, l.y + 4 * u, kMark,
                  TextPainter::Align::Left);
        for (std::size_t i = 0; i < view.picks.size(); ++i) {
            const float y = top + l.row * static_cast<float>(i);
            // A selected value outside the list, such as -1, highlights no row.
            if (static_cast<int>(i) == view.selected) {
                fill(renderer, {l.x, y, l.width, l.row}, {255, 255, 255, 60});
            }
            text.draw(pickKey(i) + "   " + view.picks[i], small, l.x + 8 * u, y + 3 * u, kInk,
                      TextPainter::Align::Left);
        }
    }
    if (!view.notice.empty()) {
        fill(renderer, {0, output.height - line - 6 * u, output.width, line + 6 * u}, kPanel);
        text.draw(view.notice, small, 8 * u, output.height - line - 3 * u, kInk, TextPainter::Align::Left);
    }
}

}  // namespace pantrio::player
