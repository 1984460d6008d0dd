/*
 * Queues goods in steps and brings each step in with a fade-and-pop or a bounce, plus an optional
 * particle burst. Steps are added first, then played by handing every good its own delayed
 * sequence at once, or one step per call from a caller's timer. Both ways advance the same index,
 * so a step that has been handed out is not played again.
 */
#include "game/counters/base/OneByOne.h"

#include "engine/actions/Composite.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"

namespace pantrio {
namespace {

constexpr float kFade = 0.1f;
constexpr float kPopScale = 1.3f;
constexpr float kPopStep = 0.2f;

void addPop(std::vector<engine::FiniteTimeAction*>& actions, OneByOne::Pop pop) {
    switch (pop) {
        case OneByOne::Pop::kFadeAndPop:
            actions.push_back(engine::FadeIn::create(kFade));
            actions.push_back(engine::ScaleTo::create(kPopStep, kPopScale));
            actions.push_back(engine::ScaleTo::create(kPopStep, 1.0f));
            return;
        case OneByOne::Pop::kGrow:
            actions.push_back(engine::EaseBounceOut::create(engine::ScaleTo::create(kPopStep, 1.0f)));
            return;
    }
}

}  // namespace

void OneByOne::add(const std::vector<engine::Node*>& goods, std::optional<engine::Point> at) {
    Step step;
    for (engine::Node* good : goods) {
        if (good != nullptr) {
            step.goods.emplace_back(good);
        }
    }
    // Null goods are dropped above, and a step left with none is not stored. It therefore takes up
    // no time slot, and the first good can be read without a check when the burst is played.
    if (!step.goods.empty()) {
        step.at = at;
        steps_.push_back(std::move(step));
    }
}

void OneByOne::burst(const Step& step) const {
    engine::Node* first = step.goods.front().get();
    if (style_.particle.file == nullptr || first->parent() == nullptr) {
        return;
    }
    style_.particle.play(first->parent(), step.at.value_or(first->position()));
}

void OneByOne::start() {
    for (; next_ < steps_.size(); ++next_) {
        const Step& step = steps_[next_];
        // The delay counts from this call, not from the step before: with firstAfter 1 and spacing
        // 0.7, step 2 waits 1 + 0.7 x 2 = 2.4 s.
        const float after = style_.firstAfter + style_.spacing * static_cast<float>(next_);
        for (std::size_t i = 0; i < step.goods.size(); ++i) {
            std::vector<engine::FiniteTimeAction*> actions;
            if (after > 0) {
                actions.push_back(engine::DelayTime::create(after));
            }
            // Only the first good carries the burst, so an item and its shadow give one burst and
            // one sound.
            if (i == 0 && style_.particle.file != nullptr) {
                // The burst goes with the step's first good (its position then, its parent), and
                // needs nothing of this object, which may be gone by then.
                actions.push_back(
                    engine::CallFuncN::create([particle = style_.particle, at = step.at](engine::Node* good) {
                        if (good->parent() != nullptr) {
                            particle.play(good->parent(), at.value_or(good->position()));
                        }
                    }));
            }
            addPop(actions, style_.pop);
            step.goods[i]->runAction(engine::Sequence::create(actions));
        }
    }
}

bool OneByOne::step() {
    if (finished()) {
        return false;
    }
    const Step& step = steps_[next_++];
    for (const engine::Ptr<engine::Node>& good : step.goods) {
        std::vector<engine::FiniteTimeAction*> actions;
        addPop(actions, style_.pop);
        // The growing pop is a single action and runs as it is; the fading one has three and needs
        // a sequence.
        good->runAction(actions.size() == 1 ? actions.front() : engine::Sequence::create(actions));
    }
    burst(step);
    return true;
}

}  // namespace pantrio
