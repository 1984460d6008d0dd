/*
 * Builds a card with its word as a child, and gives the card one sequence that fades it in if
 * asked, waits, and removes it together with the word.
 */
#include "game/counters/base/WordCardNode.h"

#include <vector>

#include "engine/actions/Composite.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/engine/Engine.h"
#include "engine/scene/Sprite.h"

namespace pantrio {

engine::Sprite* WordCardNode::show(engine::Node* parent, engine::Point at, const std::string& wordFrame,
                                   const std::string& sound, const Look& look) {
    engine::Sprite* card = engine::Sprite::createWithFrameName(look.backing);
    card->setPosition(at);
    card->setRotation(look.rotation);
    engine::Sprite* word = engine::Sprite::createWithFrameName(wordFrame);
    const engine::Size size = card->contentSize();
    const engine::Point origin =
        look.fromCentre ? engine::Point(size.width / 2, size.height / 2) : engine::Point();
    // The offset is in the card's own coordinates, so the word turns with the card. On a 200 x 100
    // card, an offset of (0, -10) from the centre puts the word at (100, 40).
    word->setPosition(origin + look.word);
    card->addChild(word);
    std::vector<engine::FiniteTimeAction*> steps;
    if (look.fadeIn > 0) {
        // The word fades in with its card rather than standing on it from the start.
        card->setCascadeOpacity(true);
        // Starts the card invisible, so that it does not show at full strength before the fade
        // begins.
        card->setOpacity(0);
        steps.push_back(engine::FadeIn::create(look.fadeIn));
    }
    steps.push_back(engine::DelayTime::create(look.stay));
    steps.push_back(engine::RemoveSelf::create());
    parent->addChild(card, look.z);
    card->runAction(engine::Sequence::create(steps));
    if (!sound.empty()) {
        engine::audio().playEffect(sound);
    }
    return card;
}

}  // namespace pantrio
