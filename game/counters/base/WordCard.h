#pragma once

#include <functional>
#include <string>

#include "engine/core/Geometry.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

namespace pantrio {

// A word card: the word's picture over a card, shown for a while next to a touched item while the
// word is said. Both sprites belong to the layer they were put on.
//
//   card_.attach(this, "s90001.png", "PuSent_its enough.png", {148, 712}, 105);
//   card_.setWord("s92tomato.png", "pubtomato.mp3");
//   card_.show({148, 712}, 1.0f, [this] { touchOpen_ = true; });
class WordCard {
public:
    // Adds the backing (a picture file) and above it the word (a picture file until the first
    // word), hidden, at the point and z.
    void attach(engine::Node* layer, const std::string& backingFile, const std::string& wordFile,
                engine::Point at, int z);
    // Says the word and puts its picture (a frame name) on the card.
    void setWord(const std::string& wordFrame, const std::string& sound);
    // Shows the card at the point for `seconds`, then hides it and calls `hidden` (may be empty). A
    // card still showing is cut short first, and its own `hidden` runs then.
    void show(engine::Point at, float seconds, std::function<void()> hidden);
    [[nodiscard]] engine::Sprite* word() const { return word_; }
    [[nodiscard]] engine::Sprite* backing() const { return backing_; }

private:
    void finish();

    std::function<void()> hidden_;
    engine::Sprite* backing_ = nullptr;
    engine::Sprite* word_ = nullptr;
};

}  // namespace pantrio
