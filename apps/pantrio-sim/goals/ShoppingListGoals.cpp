// The toy and the clothes counter: each listed good into the box once the shelf takes touches, an
// unlisted one now and then (the lion is cross and it goes back), then the pay button.
#include <string>
#include <vector>

#include "apps/pantrio-sim/MonkeyInput.h"
#include "apps/pantrio-sim/goals/Players.h"
#include "game/counters/base/GameBaseLayer.h"
#include "game/counters/toys_clothes/CounterTable.h"
#include "game/counters/toys_clothes/ToysClothesLayer.h"

namespace pantrio::sim {
namespace {

// Inside the box, clear of its edges.
constexpr engine::Point kIntoTheBox{575, 150};

class ShoppingListPlayer final : public GoalPlayer {
public:
    std::vector<std::string> next(const GoalView& view, MonkeyInput& dice) override {
        const auto* counter = dynamic_cast<const ToysClothesLayer*>(&view.layer);
        if (counter == nullptr) {
            return {waitLine(0.5)};
        }
        const engine::Node* pay = findNode(view.layer, hasTag, std::to_string(GameBaseLayer::kPayButtonTag));
        if (pay != nullptr && !pay->children().empty()) {
            return {tapLine(worldMiddle(*pay->children().front())), waitLine(1)};
        }
        if (!counter->canTouch()) {
            return {waitLine(0.3)};
        }
        std::vector<const engine::Node*> listed;
        std::vector<const engine::Node*> others;
        for (int k = 1; k <= toys_clothes::kItems; ++k) {
            const engine::Node* good = view.layer.childByTag(toys_clothes::kItemTag + k);
            const engine::Node* tick = view.layer.childByTag(toys_clothes::kTickTag + k);
            if (good == nullptr || good->zOrder() != toys_clothes::kItemZ) {
                continue;  // sold out, boxed or on its way
            }
            (tick != nullptr && tick->opacity() == 0 ? listed : others).push_back(good);
        }
        // A child takes one that is not on the list now and then.
        const std::vector<const engine::Node*>& pick =
            !others.empty() && dice.below(6) == 0 ? others : listed;
        if (pick.empty()) {
            return {waitLine(0.5)};
        }
        const engine::Node* good = pick[dice.below(pick.size())];
        return {dragLine(good->position(), kIntoTheBox, 0.4), waitLine(pick == listed ? 0.8 : 1.2)};
    }
};

}  // namespace

std::unique_ptr<GoalPlayer> shoppingListPlayer() {
    return std::make_unique<ShoppingListPlayer>();
}

}  // namespace pantrio::sim
