/*
 * Paints the title card and the exit dialog over a finished frame and tells which dialog button a
 * point falls on. Both jobs take their rectangles from the same layout function, draw with the
 * output size and choiceAt with the window size, so a click is tested in window coordinates while
 * the picture is made in pixels. The two flags set through the header decide what appears; with
 * both off, nothing is drawn.
 */
#include "apps/pantrio/Overlay.h"

#include <algorithm>

namespace pantrio::player {
namespace {

constexpr SDL_Color kInk{60, 40, 20, 255};
constexpr SDL_Color kPaper{255, 248, 230, 255};
constexpr SDL_Color kYellow{252, 204, 80, 255};
constexpr SDL_Color kLeave{220, 90, 70, 255};
constexpr SDL_Color kStay{90, 170, 90, 255};
constexpr SDL_Color kWhiteInk{255, 255, 255, 255};

// Blending is set on each call because the dialog's veil has an alpha of 150 and would otherwise
// cover the game completely.
void fill(SDL_Renderer* r, const SDL_FRect& rect, SDL_Color c) {
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(r, &rect);
}

bool inside(const SDL_FRect& r, float x, float y) {
    return x >= r.x && x <= r.x + r.w && y >= r.y && y <= r.y + r.h;
}

// The smaller ratio wins, so the panel fits both ways: 1920x1080 gives min(1.5, 1.406) = 1.406.
float unit(engine::Size area) {
    return std::min(area.width / 1280.0f, area.height / 768.0f);
}

}  // namespace

// At 1280x768 the panel spans x 340 to 940, Leave 380 to 620 and Stay 660 to 900; the gap keeps
// the inclusive edges in inside() from meeting.
Overlay::Layout Overlay::layout(engine::Size area) {
    const float u = unit(area);
    const float cx = area.width / 2;
    const float cy = area.height / 2;
    Layout l;
    l.panel = {cx - 300 * u, cy - 130 * u, 600 * u, 260 * u};
    l.leave = {cx - 260 * u, cy - 10 * u, 240 * u, 80 * u};
    l.stay = {cx + 20 * u, cy - 10 * u, 240 * u, 80 * u};
    return l;
}

Overlay::Choice Overlay::choiceAt(engine::Point window, engine::Size windowSize) const {
    if (!exitDialog_) {
        return Choice::None;
    }
    const Layout l = layout(windowSize);
    if (inside(l.leave, window.x, window.y)) {
        return Choice::Leave;
    }
    if (inside(l.stay, window.x, window.y)) {
        return Choice::Stay;
    }
    return Choice::None;
}

void Overlay::draw(SDL_Renderer* renderer, engine::Size output, TextPainter& text) const {
    if (!titleCard_ && !exitDialog_) {
        return;
    }
    // A clip rectangle left by earlier drawing would cut the overlay off.
    SDL_RenderSetClipRect(renderer, nullptr);
    const float u = unit(output);
    const float cx = output.width / 2;
    const float cy = output.height / 2;
    if (titleCard_) {
        fill(renderer, {0, 0, output.width, output.height}, kYellow);
        text.draw("Pantrio", static_cast<int>(120 * u), cx, cy - 40 * u, kInk);
        text.draw("(the opening video plays here on a tablet)", static_cast<int>(28 * u), cx, cy + 70 * u,
                  kInk);
    }
    // Comes after the title card so that the dialog lies on top when both are on.
    if (exitDialog_) {
        const Layout l = layout(output);
        fill(renderer, {0, 0, output.width, output.height}, {0, 0, 0, 150});
        fill(renderer, l.panel, kPaper);
        text.draw("Leave the game?", static_cast<int>(44 * u), cx, l.panel.y + 60 * u, kInk);
        fill(renderer, l.leave, kLeave);
        fill(renderer, l.stay, kStay);
        text.draw("Leave", static_cast<int>(34 * u), l.leave.x + l.leave.w / 2, l.leave.y + l.leave.h / 2,
                  kWhiteInk);
        text.draw("Keep playing", static_cast<int>(34 * u), l.stay.x + l.stay.w / 2, l.stay.y + l.stay.h / 2,
                  kWhiteInk);
        text.draw("Enter: leave    Escape: keep playing", static_cast<int>(20 * u), cx,
                  l.panel.y + l.panel.h - 26 * u, kInk);
    }
}

}  // namespace pantrio::player
