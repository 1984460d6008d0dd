#include "engine/engine/SceneChecks.h"

#include <algorithm>
#include <unordered_set>

#include "engine/actions/ActionManager.h"
#include "engine/core/TypeName.h"
#include "engine/director/Director.h"
#include "engine/engine/Engine.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/input/TouchHandler.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LiveNodes.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// A scene's pool drains at the end of the frame that swapped it out; one more frame is its grace.
constexpr int kGraceFrames = 1;

template <class Walked>
void collect(const Node* node, const LiveNodes* live, std::vector<Walked>& out) {
    out.push_back({node, live != nullptr ? live->serial(node) : 0});
    for (const auto& child : node->children()) {
        collect(child.get(), live, out);
    }
}

const Node* rootOf(const Node* node) {
    while (node->parent() != nullptr) {
        node = node->parent();
    }
    return node;
}

std::string describe(const Node& node) {
    return typeName(node) + " (tag " + std::to_string(node.tag()) + ")";
}

// The layer under the scene that names it in messages: its first child's type.
std::string sceneName(const Scene* scene) {
    if (scene == nullptr) {
        return "no scene";
    }
    return scene->children().empty() ? typeName(*scene) : typeName(*scene->children().front());
}

}  // namespace

void SceneChecks::afterFrame(std::vector<std::string>& faults) {
    const Scene* running = engine_.director().runningScene();
    LiveNodes* live = engine_.liveNodes();
    const std::uint64_t serial = live != nullptr && running != nullptr ? live->serial(running) : 0;
    if (running != scene_ || serial != sceneSerial_) {
        // The nodes walked at the last check belonged to the scene that has just gone; they are
        // only read through the registry from now on (they may be freed).
        previous_.clear();
        // Their serials are those of the walk: a node made during the change (a new scene's
        // entry) may already sit at the address of one that has gone.
        if (live != nullptr && scene_ != nullptr) {
            for (const Walked& walked : walk_) {
                previous_.push_back({walked.node, walked.serial, {}});
            }
        }
        previousName_ = sceneName_;
        previousAge_ = 0;
        scene_ = running;
        sceneSerial_ = serial;
        sceneName_ = sceneName(running);
    }
    checkGoneScene(faults);
    walk_.clear();
    if (running != nullptr) {
        collect(running, live, walk_);
    }
    // Names are taken while the nodes are alive, so a message can say what outlived its scene.
    for (Seen& seen : previous_) {
        if (seen.what.empty() && live != nullptr && live->alive(seen.node, seen.serial)) {
            seen.what = describe(*seen.node);
        }
    }
    checkActions(running, faults);
    checkHandlers(faults);
}

void SceneChecks::checkGoneScene(std::vector<std::string>& faults) {
    LiveNodes* live = engine_.liveNodes();
    if (live == nullptr || previous_.empty() || ++previousAge_ <= kGraceFrames) {
        return;
    }
    std::size_t alive = 0;
    std::string first;
    for (const Seen& seen : previous_) {
        if (live->alive(seen.node, seen.serial)) {
            first = first.empty() ? seen.what : first;
            ++alive;
        }
    }
    if (alive > 0) {
        faults.push_back(std::to_string(alive) + " node(s) of the gone scene " + previousName_ +
                         " still alive, the first " + first);
    }
    previous_.clear();
}

void SceneChecks::checkActions(const Scene* running, std::vector<std::string>& faults) const {
    ActionManager& actions = engine_.actions();
    for (const Node* target : actions.targets()) {
        if (actions.isTargetPaused(target)) {
            continue;  // a scene not yet on stage may prepare its actions; they wait for its entry
        }
        const Node* root = rootOf(target);
        // A detached node may finish an action that removed it; only another scene is a fault.
        if (root != running && dynamic_cast<const Scene*>(root) != nullptr) {
            faults.push_back("an action runs on " + describe(*target) + " of a scene that is not running");
        }
    }
}

void SceneChecks::checkHandlers(std::vector<std::string>& faults) const {
    // Handlers are compared by address with the running scene's nodes: a handler of a freed layer
    // must not be touched at all.
    std::unordered_set<const TouchHandler*> touchable;
    std::unordered_set<const BackKeyHandler*> keyable;
    for (const Walked& walked : walk_) {
        if (const auto* handler = dynamic_cast<const TouchHandler*>(walked.node)) {
            touchable.insert(handler);
        }
        if (const auto* handler = dynamic_cast<const BackKeyHandler*>(walked.node)) {
            keyable.insert(handler);
        }
    }
    const std::vector<const TouchHandler*> handlers = engine_.touches().handlers();
    const auto strays = std::count_if(handlers.begin(), handlers.end(),
                                      [&](const TouchHandler* h) { return !touchable.contains(h); });
    if (strays > 0) {
        faults.push_back(std::to_string(strays) + " touch handler(s) outside the running scene " +
                         sceneName_);
    }
    const auto& backKeys = engine_.touches().backKeyHandlers();
    const auto strayKeys = std::count_if(backKeys.begin(), backKeys.end(),
                                         [&](const BackKeyHandler* h) { return !keyable.contains(h); });
    if (strayKeys > 0) {
        faults.push_back(std::to_string(strayKeys) + " back-key handler(s) outside the running scene " +
                         sceneName_);
    }
}

}  // namespace engine
