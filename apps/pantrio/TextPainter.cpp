#include "apps/pantrio/TextPainter.h"

#include <SDL_ttf.h>

namespace pantrio::player {
namespace {

constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Numbers that change every frame (frame times, the frame count) would otherwise keep a texture
// for every value they ever showed.
constexpr std::size_t kMostTexts = 256;

}  // namespace

TextPainter::TextPainter() {
    ttf_ = TTF_Init() == 0;  // counted: each Init has its Quit
}

TextPainter::~TextPainter() {
    dropTextures();
    closeFonts();
    if (ttf_) {
        TTF_Quit();
    }
}

void TextPainter::dropTextures() {
    for (auto& [text, texture] : texts_) {
        SDL_DestroyTexture(texture);
    }
    texts_.clear();
}

void TextPainter::closeFonts() {
    for (auto& [size, f] : fonts_) {
        if (f != nullptr) {
            TTF_CloseFont(f);
        }
    }
    fonts_.clear();
}

TTF_Font* TextPainter::font(int size) {
    if (!ttf_) {
        return nullptr;
    }
    auto found = fonts_.find(size);
    if (found == fonts_.end()) {
        found = fonts_.emplace(size, TTF_OpenFont(kFontFile, size)).first;
    }
    return found->second;
}

void TextPainter::begin(SDL_Renderer* renderer, engine::Size output) {
    if (renderer != renderer_) {
        dropTextures();
        renderer_ = renderer;
    }
    // Text sizes follow the window: a window being resized would otherwise keep a font (and its
    // open file) and a set of words for every size it passed through.
    if (output != area_) {
        dropTextures();
        closeFonts();
        area_ = output;
    }
    if (texts_.size() > kMostTexts) {
        dropTextures();
    }
}

float TextPainter::draw(const std::string& text, int size, float x, float y, SDL_Color color, Align align) {
    if (size <= 0 || text.empty() || renderer_ == nullptr) {
        return 0;
    }
    const std::string key = std::to_string(size) + ":" + std::to_string(color.r) + "," +
                            std::to_string(color.g) + "," + std::to_string(color.b) + ":" + text;
    auto found = texts_.find(key);
    if (found == texts_.end()) {
        TTF_Font* f = font(size);
        SDL_Surface* surface = f != nullptr ? TTF_RenderUTF8_Blended(f, text.c_str(), color) : nullptr;
        if (surface == nullptr) {
            return 0;
        }
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
        SDL_FreeSurface(surface);
        if (texture == nullptr) {
            return 0;
        }
        found = texts_.emplace(key, texture).first;
    }
    int w = 0;
    int h = 0;
    SDL_QueryTexture(found->second, nullptr, nullptr, &w, &h);
    const float fw = static_cast<float>(w);
    const float fh = static_cast<float>(h);
    const SDL_FRect where =
        align == Align::Centre ? SDL_FRect{x - fw / 2, y - fh / 2, fw, fh} : SDL_FRect{x, y, fw, fh};
    SDL_RenderCopyF(renderer_, found->second, nullptr, &where);
    return fw;
}

}  // namespace pantrio::player
