/*
 * Keeps the last few sounds heard as lines for the overlay, remembers the latest spoken word and
 * when it began, and paints that word as a caption. The caller passes the clock, so both methods
 * need times from the same one.
 */
#include "apps/pantrio/SoundsSeen.h"

#include <algorithm>
#include <cstdio>

#include "apps/pantrio-sim/SoundWords.h"

namespace pantrio::player {

void SoundsSeen::heard(const std::string& file, bool music, double now) {
    char time[32];
    std::snprintf(time, sizeof time, "%.3f s  ", now);
    const std::string word = sim::spokenWord(file);
    recent_.push_back(time + file + (music ? "  (music)" : "") + (word.empty() ? "" : "  \"" + word + "\""));
    while (recent_.size() > kKept) {
        recent_.pop_front();
    }
    // A sound without a word leaves the caption alone, so music starting mid-word does not cut it
    // short.
    if (!word.empty()) {
        word_ = word;
        wordAt_ = now;
    }
}

std::string SoundsSeen::caption(double now) const {
    // The lower bound hides the word if the clock has gone back before it.
    return !word_.empty() && now >= wordAt_ && now < wordAt_ + kCaptionSeconds ? word_ : std::string();
}

void drawCaption(SDL_Renderer* renderer, engine::Size output, const std::string& caption, TextPainter& text) {
    if (caption.empty()) {
        return;
    }
    const float u = std::max(0.75f, std::min(output.width / 1280.0f, output.height / 768.0f));
    const int size = static_cast<int>(56 * u);
    const float height = 84 * u;
    // Width is estimated from the byte count: "tomato" at u = 1 gives 6 * 0.62 * 56 + 80, about
    // 288 pixels.
    const float width = std::min(output.width, (static_cast<float>(caption.size()) * 0.62f * size) + 80 * u);
    const SDL_FRect band{(output.width - width) / 2, output.height - height - 40 * u, width, height};
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 190);
    SDL_RenderFillRectF(renderer, &band);
    text.draw(caption, size, output.width / 2, band.y + height / 2, {255, 255, 255, 255});
}

}  // namespace pantrio::player
