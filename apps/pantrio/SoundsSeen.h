#pragma once

#include <SDL.h>

#include <deque>
#include <string>

#include "apps/pantrio/TextPainter.h"
#include "engine/core/Geometry.h"

namespace pantrio::player {

// What the player shows of the sounds that play, for a maker with the sound off and for a child
// who cannot hear well: the last few for the overlay (F1), and the caption of a spoken word.
//
//   sounds.heard("pubtomato.mp3", false, director.uptime());
//   sounds.caption(director.uptime());   // "tomato" for a while
class SoundsSeen {
public:
    static constexpr std::size_t kKept = 4;
    // How long a word's caption stands, in game time (a word sound lasts about a second).
    static constexpr double kCaptionSeconds = 1.5;

    void heard(const std::string& file, bool music, double now);
    // The newest last: "12.350 s  pubtomato.mp3 "tomato"".
    [[nodiscard]] const std::deque<std::string>& recent() const { return recent_; }
    // The word being spoken at `now`, "" when none.
    [[nodiscard]] std::string caption(double now) const;

private:
    std::deque<std::string> recent_;
    std::string word_;
    double wordAt_ = 0;
};

// The caption at the bottom of the picture, large and on a dark band, as television captions are.
void drawCaption(SDL_Renderer* renderer, engine::Size output, const std::string& caption, TextPainter& text);

}  // namespace pantrio::player
