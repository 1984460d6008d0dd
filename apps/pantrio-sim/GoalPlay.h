#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Node;
}

namespace pantrio::sim {

class GoalPlayer;
class MonkeyInput;
class Simulator;

// What the monkey did in one scene over a run: the simulated time it ran, its visits (and how many of
// them were played straight to the goal), and how often each ending came ("to CheckoutPageLayer",
// "closing scene").
struct SceneFigures {
    double seconds = 0;
    long visits = 0;
    long goalVisits = 0;
    std::map<std::string, long> endings;
};
using SceneFigureMap = std::map<std::string, SceneFigures>;

// The figures of one layer as one record line, and back (merged into a map).
[[nodiscard]] std::string figuresRecord(const std::string& layer, const SceneFigures& figures);
void mergeFiguresRecord(const std::string& record, SceneFigureMap& into);
// The figures as the monkey prints them, a line a scene:
//   "  CheckoutPageLayer: 812.4 s in 61 visits (22 played to the goal); closing scene 19, to NewChooseLayer
//   25"
[[nodiscard]] std::string sceneFiguresText(const SceneFigureMap& figures);

// The monkey's straight play: at the start of each visit of a scene with a goal player it decides,
// with the given share, to play that visit to the scene's goal; it keeps the figures of every scene.
// It reads the trace as the game writes it (recording is switched on and the lines are cleared after
// each look).
//
//   GoalPlay goals(*sim, 0.35);
//   goals.beforeEvent(input);
//   lines = goals.playing() ? goals.next(input) : input.next(...);
//   ...play the lines...
//   goals.afterEvent();
class GoalPlay {
public:
    GoalPlay(Simulator& sim, double share);
    ~GoalPlay();
    GoalPlay(const GoalPlay&) = delete;
    GoalPlay& operator=(const GoalPlay&) = delete;

    // Notes the running layer; a new visit decides whether it is played straight.
    void beforeEvent(MonkeyInput& dice);
    [[nodiscard]] bool playing() const { return player_ != nullptr; }
    // The next step of the visit's player.
    [[nodiscard]] std::vector<std::string> next(MonkeyInput& dice);
    // The coming lines jump to another scene: that is no road of the scene's own.
    void noteJump() { jumping_ = true; }
    // Counts the time, the roads and the endings of what the lines did.
    void afterEvent();

    [[nodiscard]] const SceneFigureMap& figures() const { return figures_; }

    // A visit played straight gives up after this long (a player that cannot get on).
    static constexpr double kLongestVisit = 150;

private:
    [[nodiscard]] const engine::Node* runningLayer() const;

    Simulator& sim_;
    double share_;
    const engine::Node* layer_ = nullptr;
    long sceneChanges_ = 0;  // scene events seen: a new visit even where a layer's address comes again
    long visitChanges_ = -1;
    std::string current_;  // the layer of the latest scene change (the figures count for it)
    std::unique_ptr<GoalPlayer> player_;
    double visitStart_ = 0;
    double eventStart_ = 0;
    bool jumping_ = false;
    std::vector<std::string> recent_;  // the trace lines since the scene began or the player's last turn
    SceneFigureMap figures_;
};

}  // namespace pantrio::sim
