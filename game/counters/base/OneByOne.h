#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ptr.h"
#include "engine/scene/Node.h"
#include "game/counters/base/OneShotParticle.h"

namespace pantrio {

// Goods coming onto a shelf one after another, each with a burst and its sound: a step is one good
// (or a few together), the steps come at the counter's own spacing.
//
//   // desserts: one every 0.5 s from now, fading in and popping, with a small burst each
//   OneByOne shelf({0.5f, 0, {"wupinchuxianhou.plist", 99, 0.5f, "pubpopout.wav"},
//   OneByOne::Pop::kFadeAndPop}); for (Node* dessert : placedDesserts) shelf.add({dessert}); shelf.start();
//   // toys: the item and its shadow together, every 0.7 s from 1 s on; the burst on the item
//   toys.add({item, shadow});
//
// A counter that times the steps itself (a timer of its own) calls `step` instead of `start`.
class OneByOne {
public:
    enum class Pop {
        kFadeAndPop,  // fades in in 0.1 s, grows to 1.3 in 0.2 s and comes back to 1.0 in 0.2 s
        kGrow,        // grows to 1.0 in 0.2 s with a bounce, from the scale it was given
    };
    struct Style {
        float spacing;             // seconds from one step to the next
        float firstAfter;          // seconds to the first step, with `start`
        OneShotParticle particle;  // at each step, on the first good's parent (no file: none)
        Pop pop;
    };

    explicit OneByOne(const Style& style) : style_(style) {}

    // A step of goods that come in together, the burst at the point (the goods' parent's
    // coordinates) or, without one, where the first good stands when the step comes.
    void add(const std::vector<engine::Node*>& goods, std::optional<engine::Point> at = std::nullopt);

    // Every step on the goods' own actions: step i comes `firstAfter + spacing x i` from now. The
    // object may go once started; a good that leaves its parent before its step does not come.
    void start();
    // The next step now; false when none was left.
    bool step();

    [[nodiscard]] std::size_t stepCount() const { return steps_.size(); }
    [[nodiscard]] bool finished() const { return next_ >= steps_.size(); }

private:
    struct Step {
        std::vector<engine::Ptr<engine::Node>> goods;
        std::optional<engine::Point> at;
    };
    void burst(const Step& step) const;

    Style style_;
    std::vector<Step> steps_;
    std::size_t next_ = 0;
};

}  // namespace pantrio
