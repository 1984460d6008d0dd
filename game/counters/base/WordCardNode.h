#pragma once

#include <string>

#include "engine/core/Geometry.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

namespace pantrio {

// A word card put on any node for a while: a backing frame with the word's picture on it as its
// child, the word said as it comes. It fades in (or shows at once), stays, and removes itself; the
// card goes with its parent if that goes first. The look of a counter's cards is data.
//
//   // on the net, turned, for 2 s; the word centred 10 lower than the card's middle
//   constexpr WordCardNode::Look kNetCard{"s90001.png", {0, -10}, true, -25, 2, 0, 2};
//   WordCardNode::show(tool, {mouth.width / 2, mouth.height}, "s94crab.png", "pubcrab.mp3", kNetCard);
//   // in a dessert: fades in 0.2 s, stays 0.8 s; the word at (178, 52) on the card
//   constexpr WordCardNode::Look kDessertCard{"s90001.png", {178, 52}, false, 0, 99, 0.2f, 0.8f};
class WordCardNode {
public:
    struct Look {
        const char* backing;  // the card's frame
        engine::Point word;   // where the word lies on the card: from its lower-left corner ...
        bool fromCentre;      // ... or, when true, from its centre
        float rotation;       // degrees, clockwise
        int z;                // in the parent
        float fadeIn;         // seconds; 0 shows the card at once
        float stay;           // seconds from fully shown to removed
    };

    // Puts a card with the word (a frame name) on the parent at the point (the parent's
    // coordinates), plays the sound (none when empty) and hands out the card.
    static engine::Sprite* show(engine::Node* parent, engine::Point at, const std::string& wordFrame,
                                const std::string& sound, const Look& look);
};

}  // namespace pantrio
