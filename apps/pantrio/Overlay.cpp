#include "apps/pantrio/Overlay.h"

#include <SDL_ttf.h>

#include <algorithm>

namespace pantrio::player {
namespace {

constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr SDL_Color kInk{60, 40, 20, 255};
constexpr SDL_Color kPaper{255, 248, 230, 255};
constexpr SDL_Color kYellow{252, 204, 80, 255};
constexpr SDL_Color kLeave{220, 90, 70, 255};
constexpr SDL_Color kStay{90, 170, 90, 255};
constexpr SDL_Color kWhiteInk{255, 255, 255, 255};

void fill(SDL_Renderer* r, const SDL_FRect& rect, SDL_Color c) {
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(r, &rect);
}

bool inside(const SDL_FRect& r, float x, float y) {
    return x >= r.x && x <= r.x + r.w && y >= r.y && y <= r.y + r.h;
}

float unit(engine::Size area) {
    return std::min(area.width / 1280.0f, area.height / 768.0f);
}

}  // namespace

Overlay::Overlay() {
    ttf_ = TTF_Init() == 0;  // counted: each Init has its Quit
}

Overlay::~Overlay() {
    dropTextures();
    closeFonts();
    if (ttf_) {
        TTF_Quit();
    }
}

void Overlay::dropTextures() {
    for (auto& [text, texture] : texts_) {
        SDL_DestroyTexture(texture);
    }
    texts_.clear();
}

void Overlay::closeFonts() {
    for (auto& [size, f] : fonts_) {
        if (f != nullptr) {
            TTF_CloseFont(f);
        }
    }
    fonts_.clear();
}

TTF_Font* Overlay::font(int size) {
    if (!ttf_) {
        return nullptr;
    }
    auto found = fonts_.find(size);
    if (found == fonts_.end()) {
        found = fonts_.emplace(size, TTF_OpenFont(kFontFile, size)).first;
    }
    return found->second;
}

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

void Overlay::drawText(SDL_Renderer* renderer, const std::string& text, int size, float centreX,
                       float centreY, SDL_Color color) {
    if (size <= 0) {
        return;
    }
    const std::string key = std::to_string(size) + ":" + std::to_string(color.r) + "," +
                            std::to_string(color.g) + "," + std::to_string(color.b) + ":" + text;
    auto found = texts_.find(key);
    if (found == texts_.end()) {
        TTF_Font* f = font(size);
        SDL_Surface* surface = f != nullptr ? TTF_RenderUTF8_Blended(f, text.c_str(), color) : nullptr;
        if (surface == nullptr) {
            return;
        }
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
        SDL_FreeSurface(surface);
        if (texture == nullptr) {
            return;
        }
        found = texts_.emplace(key, texture).first;
    }
    int w = 0;
    int h = 0;
    SDL_QueryTexture(found->second, nullptr, nullptr, &w, &h);
    const SDL_FRect where{centreX - static_cast<float>(w) / 2, centreY - static_cast<float>(h) / 2,
                          static_cast<float>(w), static_cast<float>(h)};
    SDL_RenderCopyF(renderer, found->second, nullptr, &where);
}

void Overlay::draw(SDL_Renderer* renderer, engine::Size output) {
    if (!titleCard_ && !exitDialog_) {
        return;
    }
    if (renderer != textRenderer_) {
        dropTextures();
        textRenderer_ = renderer;
    }
    // Text sizes follow the window: a window being resized would otherwise keep a font (and its
    // open file) and a set of words for every size it passed through.
    if (output != textArea_) {
        dropTextures();
        closeFonts();
        textArea_ = output;
    }
    SDL_RenderSetClipRect(renderer, nullptr);
    const float u = unit(output);
    const float cx = output.width / 2;
    const float cy = output.height / 2;
    if (titleCard_) {
        fill(renderer, {0, 0, output.width, output.height}, kYellow);
        drawText(renderer, "Pantrio", static_cast<int>(120 * u), cx, cy - 40 * u, kInk);
        drawText(renderer, "(the opening video plays here on a tablet)", static_cast<int>(28 * u), cx,
                 cy + 70 * u, kInk);
    }
    if (exitDialog_) {
        const Layout l = layout(output);
        fill(renderer, {0, 0, output.width, output.height}, {0, 0, 0, 150});
        fill(renderer, l.panel, kPaper);
        drawText(renderer, "Leave the game?", static_cast<int>(44 * u), cx, l.panel.y + 60 * u, kInk);
        fill(renderer, l.leave, kLeave);
        fill(renderer, l.stay, kStay);
        drawText(renderer, "Leave", static_cast<int>(34 * u), l.leave.x + l.leave.w / 2,
                 l.leave.y + l.leave.h / 2, kWhiteInk);
        drawText(renderer, "Keep playing", static_cast<int>(34 * u), l.stay.x + l.stay.w / 2,
                 l.stay.y + l.stay.h / 2, kWhiteInk);
        drawText(renderer, "Enter: leave    Escape: keep playing", static_cast<int>(20 * u), cx,
                 l.panel.y + l.panel.h - 26 * u, kInk);
    }
}

}  // namespace pantrio::player
