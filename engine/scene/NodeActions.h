#pragma once

#include <cstddef>

namespace engine {

class Action;
class Node;

// What a node asks of the engine's action manager. The action manager sits above the scene graph
// (actions move nodes), so the scene graph only knows it through this.
class NodeActions {
public:
    NodeActions() = default;
    NodeActions(const NodeActions&) = delete;
    NodeActions& operator=(const NodeActions&) = delete;
    virtual ~NodeActions() = default;

    virtual void addAction(Action* action, Node* target, bool paused) = 0;
    virtual void removeAllActionsFromTarget(Node* target) = 0;
    virtual void removeAction(Action* action) = 0;
    virtual void removeActionByTag(int tag, Node* target) = 0;
    [[nodiscard]] virtual Action* actionByTag(int tag, const Node* target) const = 0;
    [[nodiscard]] virtual std::size_t runningActionCount(const Node* target) const = 0;
    virtual void pauseTarget(Node* target) = 0;
    virtual void resumeTarget(Node* target) = 0;
    [[nodiscard]] virtual bool isTargetPaused(const Node* target) const = 0;
};

}  // namespace engine
