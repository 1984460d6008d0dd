#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Engine;
class Node;
class Scene;

// The engine's own rules that must hold between any two frames, whatever the game does:
//   - no node of a scene is still alive a frame after the scene has gone (needs the engine's
//     registry of live nodes, `EngineConfig::trackNodes`; without it this rule is not checked);
//   - no action runs on a node that belongs to a scene other than the running one;
//   - the touch dispatcher and the back key hold no handler outside the running scene.
// The monkey runs them after every frame; a test may too.
//
//   SceneChecks checks(engine);
//   sim.frame();
//   std::vector<std::string> faults;
//   checks.afterFrame(faults);   // one text per broken rule
class SceneChecks {
public:
    explicit SceneChecks(Engine& engine) : engine_(engine) {}

    // Appends one line per broken rule to `faults`.
    void afterFrame(std::vector<std::string>& faults);

private:
    struct Seen {
        const Node* node;
        std::uint64_t serial;
        std::string what;  // its type and tag, for the message
    };

    void checkGoneScene(std::vector<std::string>& faults);
    void checkActions(const Scene* running, std::vector<std::string>& faults) const;
    void checkHandlers(std::vector<std::string>& faults) const;

    Engine& engine_;
    const Scene* scene_ = nullptr;  // the running scene at the last check
    std::uint64_t sceneSerial_ = 0;
    std::string sceneName_;
    struct Walked {
        const Node* node;
        std::uint64_t serial;  // taken during the walk: the address may hold a new node by the next
    };
    std::vector<Walked> walk_;    // the running scene's nodes at the last check
    std::vector<Seen> previous_;  // the nodes of the scene that left, checked one frame later
    std::string previousName_;
    int previousAge_ = 0;
};

}  // namespace engine
