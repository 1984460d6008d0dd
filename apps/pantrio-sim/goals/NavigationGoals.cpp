// The scenes between the counters: the main menu's two ways into the game, the chooser's
// departments, and the scenes that go on by themselves.
#include <algorithm>
#include <string>

#include "apps/pantrio-sim/MonkeyInput.h"
#include "apps/pantrio-sim/goals/Players.h"
#include "engine/scene/Node.h"

namespace pantrio::sim {
namespace {

constexpr float kDesignWidth = 1280;

class MainMenuPlayer final : public GoalPlayer {
public:
    std::vector<std::string> next(const GoalView& view, MonkeyInput& dice) override {
        // Mostly into the store; now and then the quiz.
        const char* button = dice.below(3) == 0 ? "starBt.png" : "biscuitBigbutton.png";
        if (const engine::Node* node = findNode(view.layer, showsPicture, button)) {
            return {tapLine(worldMiddle(*node)), waitLine(1.5)};
        }
        return {waitLine(0.5)};
    }
};

class WaitingPlayer final : public GoalPlayer {
public:
    std::vector<std::string> next(const GoalView& /*view*/, MonkeyInput& /*dice*/) override {
        return {waitLine(1)};
    }
};

// Taps the department it chose when the visit began; drags the strip first while less than a tap's
// width of that picture shows.
class ChooserPlayer final : public GoalPlayer {
public:
    std::vector<std::string> next(const GoalView& view, MonkeyInput& dice) override {
        if (wanted_ < 0) {
            wanted_ = 200 + static_cast<int>(dice.below(6));
        }
        const engine::Node* picture = findNode(view.layer, hasTag, std::to_string(wanted_));
        if (picture == nullptr) {
            return {waitLine(0.5)};
        }
        const engine::Rect box = worldBox(*picture);
        const float left = std::max(box.origin.x, 0.0f);
        const float right = std::min(box.origin.x + box.size.width, kDesignWidth);
        if (right - left >= 160) {
            const float y = box.origin.y + box.size.height / 2;
            return {tapLine({(left + right) / 2, y}), waitLine(1)};
        }
        // The picture is to the right: the strip goes left, and the other way round.
        const float toward = box.origin.x > kDesignWidth / 2 ? -1.0f : 1.0f;
        return {dragLine({640 - 300 * toward, 400}, {640 + 300 * toward, 400}, 0.4), waitLine(1.5)};
    }

private:
    int wanted_ = -1;
};

}  // namespace

std::unique_ptr<GoalPlayer> mainMenuPlayer() {
    return std::make_unique<MainMenuPlayer>();
}

std::unique_ptr<GoalPlayer> waitingPlayer() {
    return std::make_unique<WaitingPlayer>();
}

std::unique_ptr<GoalPlayer> chooserPlayer() {
    return std::make_unique<ChooserPlayer>();
}

}  // namespace pantrio::sim
