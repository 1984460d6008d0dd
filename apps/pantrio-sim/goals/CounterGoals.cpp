// The counters that are landed: the vegetable and fruit counter (good goods onto the scale, then the
// pay button) and the checkout (every coin into a slot of the drawer).
#include <cstdlib>
#include <string>
#include <vector>

#include "apps/pantrio-sim/MonkeyInput.h"
#include "apps/pantrio-sim/goals/Players.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "game/counters/vegetables_fruit/ShelfData.h"

namespace pantrio::sim {
namespace {

// Over the scale in both variants, and its number's frames.
constexpr engine::Point kOnTheScale{790, 220};
constexpr std::string_view kWeightFrame = "s92WeighNO_";

int weightShown(const engine::Node& layer) {
    for (const auto& child : layer.children()) {
        const auto* sprite = dynamic_cast<const engine::Sprite*>(child.get());
        if (sprite != nullptr && sprite->frameName().starts_with(kWeightFrame)) {
            const std::string digits = sprite->frameName().substr(kWeightFrame.size());
            return std::atoi(digits.c_str());
        }
    }
    return 0;
}

class ShelfAndScalePlayer final : public GoalPlayer {
public:
    std::vector<std::string> next(const GoalView& view, MonkeyInput& dice) override {
        if (target_ == 0) {
            target_ = 1 + static_cast<int>(dice.below(shelf::kMaxWeight));
        }
        std::vector<const engine::Node*> good;
        std::vector<const engine::Node*> bad;
        for (const auto& child : view.layer.children()) {
            if (!child->isVisible() || child->zOrder() != shelf::kShelfItemZ) {
                continue;
            }
            if (shelf::isGoodTag(child->tag())) {
                good.push_back(child.get());
            } else if (shelf::isBadTag(child->tag())) {
                bad.push_back(child.get());
            }
        }
        const engine::Node* pay = findNode(view.layer, hasTag, std::to_string(shelf::kPayButtonTag));
        if (pay != nullptr && !pay->children().empty() &&
            (weightShown(view.layer) >= target_ || good.empty())) {
            return {tapLine(worldMiddle(*pay->children().front())), waitLine(1)};
        }
        // A child takes a bad one now and then: the lion is cross and it goes to the bin.
        const std::vector<const engine::Node*>& pick = !bad.empty() && dice.below(8) == 0 ? bad : good;
        if (pick.empty()) {
            return {waitLine(0.5)};
        }
        const engine::Node* item = pick[dice.below(pick.size())];
        // The word card holds new touches for a second after each pick.
        return {dragLine(item->position(), kOnTheScale, 0.4), waitLine(1.2)};
    }

private:
    int target_ = 0;
};

constexpr int kFirstCoin = 31;
constexpr int kLastCoin = 40;
constexpr int kFirstSlot = 41;
constexpr int kLastSlot = 50;

class CheckoutPlayer final : public GoalPlayer {
public:
    std::vector<std::string> next(const GoalView& view, MonkeyInput& dice) override {
        std::vector<const engine::Node*> coins;
        const engine::Node* slot = nullptr;
        for (const auto& child : view.layer.children()) {
            const int tag = child->tag();
            // A coin in the wallet lies at its tag's height; on a slot it lies lower.
            if (tag >= kFirstCoin && tag <= kLastCoin && child->zOrder() >= kFirstCoin &&
                child->isVisible()) {
                coins.push_back(child.get());
            } else if (tag >= kFirstSlot && tag <= kLastSlot && (slot == nullptr || tag < slot->tag())) {
                slot = child.get();
            }
        }
        if (coins.empty() || slot == nullptr) {
            return {waitLine(0.5)};
        }
        // The top coin is the one a touch picks where coins lie on each other.
        const engine::Node* coin = coins[dice.below(coins.size())];
        for (const engine::Node* other : coins) {
            if (other->zOrder() > coin->zOrder() && worldBox(*other).containsPoint(coin->position())) {
                coin = other;
            }
        }
        return {dragLine(coin->position(), slot->position(), 0.3), waitLine(0.7)};
    }
};

}  // namespace

std::unique_ptr<GoalPlayer> shelfAndScalePlayer() {
    return std::make_unique<ShelfAndScalePlayer>();
}

std::unique_ptr<GoalPlayer> checkoutPlayer() {
    return std::make_unique<CheckoutPlayer>();
}

}  // namespace pantrio::sim
