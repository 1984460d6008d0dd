// The seafood counter: the net tapped at home, then the water where an animal will be when the net
// gets there, until the glass holds what the child wanted; then the pay button.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "apps/pantrio-sim/MonkeyInput.h"
#include "apps/pantrio-sim/goals/Players.h"
#include "game/counters/seafood/TQCatchTool.h"
#include "game/counters/seafood/TQSeaFoodLayer.h"

namespace pantrio::sim {
namespace {

// A launch's speed, and where the net's mouth comes from the aimed point (its box is centred
// 0.7 * (63, 113) from the net's corner, which a launch puts at the aimed point less (63, 113)).
constexpr float kNetSpeed = 500;
constexpr engine::Point kMouth{63, 113};
constexpr float kNetScale = 0.7f;

engine::Point aimFor(engine::Point world) {
    return {world.x + kMouth.x * (1 - kNetScale), world.y + kMouth.y * (1 - kNetScale)};
}

class SeafoodPlayer final : public GoalPlayer {
public:
    std::vector<std::string> next(const GoalView& view, MonkeyInput& dice) override {
        const auto* layer = dynamic_cast<const TQSeaFoodLayer*>(&view.layer);
        if (layer == nullptr) {
            return {waitLine(0.5)};
        }
        if (target_ == 0) {
            target_ = 2 + static_cast<int>(dice.below(TQSeaFoodLayer::kMaxPrice - 1));
        }
        const TQCatchTool& net = *layer->catchTool();
        const engine::Node* pay = findNode(view.layer, hasTag, std::to_string(GameBaseLayer::kPayButtonTag));
        if (pay != nullptr && !pay->children().empty() && net.catchState() == EReady &&
            layer->currentPrice() >= target_) {
            return {tapLine(worldMiddle(*pay->children().front())), waitLine(1)};
        }
        if (layer->touchLocked()) {
            return {waitLine(0.5)};
        }
        if (net.catchState() == EAtHome) {
            return {tapLine(worldMiddle(net)), waitLine(0.6)};
        }
        if (net.catchState() != EReady) {
            seen_.clear();
            return {waitLine(0.5)};
        }
        // Two looks a few frames apart give each animal's way; then the net goes ahead of one.
        std::map<int, engine::Point> now;
        for (const auto& animal : *layer->getBigGlassFishArray()) {
            if (animal->isVisible() && animal->parent() != nullptr) {
                now[animal->tag()] = animal->parent()->convertToWorldSpace(animal->position());
            }
        }
        if (seen_.empty() || view.now - seenAt_ > 0.5) {
            seen_ = now;
            seenAt_ = view.now;
            return {waitLine(0.05)};
        }
        std::vector<engine::Point> aims;
        const engine::Rect water{160, 495, 894, 153};
        for (const auto& [tag, at] : now) {
            const auto before = seen_.find(tag);
            if (before == seen_.end()) {
                continue;
            }
            const float vx = (at.x - before->second.x) / static_cast<float>(view.now - seenAt_);
            engine::Point aim = aimFor(at);
            for (int i = 0; i < 3; ++i) {
                const engine::Point to = aim - kMouth;
                const float t = std::hypot(to.x - net.position().x, to.y - net.position().y) / kNetSpeed;
                aim = aimFor({at.x + vx * t, at.y});
            }
            if (water.containsPoint(aim)) {
                aims.push_back(aim);
            }
        }
        seen_.clear();
        if (aims.empty()) {
            return {waitLine(0.3)};
        }
        return {tapLine(aims[dice.below(aims.size())]), waitLine(1)};
    }

private:
    int target_ = 0;
    std::map<int, engine::Point> seen_;
    double seenAt_ = 0;
};

}  // namespace

std::unique_ptr<GoalPlayer> seafoodPlayer() {
    return std::make_unique<SeafoodPlayer>();
}

}  // namespace pantrio::sim
