#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ptr.h"
#include "engine/core/Ref.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/scheduler/Updatable.h"

namespace engine {

class Action;

// A node of the scene tree: a transform, a look (visibility, opacity, colour), children in drawing
// order, and the node's share of the engine's actions and timers.
//
// Children are kept in drawing order: z ascending, and for equal z in the order they were added (or
// last reordered). A parent holds a reference to each child.
//
// Geometry. A node's transform to its parent is
//     translate(position) * rotate(rotation, clockwise) * scale(scaleX, scaleY) * translate(-anchor)
// where anchor = anchorPoint (0..1) * contentSize. With the anchor ignored for positioning (layers and
// scenes), the position is where the node's bottom-left corner sits, and scale and rotation still
// turn about the anchor:
//     translate(position + anchor) * rotate * scale * translate(-anchor)
//
// Lifecycle, in this order:
//   - `onEnter` when the node (or an ancestor) joins the running scene: the node first, then its
//     children in drawing order. The node's actions and timers start to run.
//   - `onExit` when it leaves: the node first, then its children. Its actions and timers pause.
//   - `cleanup` after `onExit` when removed with cleanup (and for an outgoing scene): stops every
//     action and timer of the node, then of its children.
//   - the destructor drops whatever actions, timers and handlers are left.
// Removing a node (even the one whose callback is running) while the tree is walked is safe: the
// walks go over a snapshot of the children and skip those that left the tree meanwhile.
class Node : public Updatable {
public:
    static constexpr int kNoTag = -1;

    static Node* create();
    ~Node() override;

    virtual bool init();

    // ---- tree
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int z);
    virtual void addChild(Node* child, int z, int tag);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    // The first child with the tag in drawing order, or null.
    [[nodiscard]] Node* childByTag(int tag) const;
    [[nodiscard]] const std::vector<Ptr<Node>>& children() const { return children_; }
    [[nodiscard]] std::size_t childCount() const { return children_.size(); }
    [[nodiscard]] Node* parent() const { return parent_; }
    // Moves the child behind the others of its new z (as if it had just been added).
    void reorderChild(Node* child, int z);

    [[nodiscard]] int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    [[nodiscard]] int zOrder() const { return z_; }
    // Moves the node within its parent's drawing order too.
    void setZOrder(int z);

    // ---- geometry
    void setPosition(Point position) {
        position_ = position;
        transformChanged();
    }
    void setPosition(float x, float y) { setPosition(Point(x, y)); }
    [[nodiscard]] Point position() const { return position_; }
    void setAnchorPoint(Point anchor) {
        anchor_ = anchor;
        transformChanged();
    }
    [[nodiscard]] Point anchorPoint() const { return anchor_; }
    [[nodiscard]] Point anchorPointInPoints() const;
    virtual void setContentSize(Size size) {
        contentSize_ = size;
        transformChanged();
    }
    [[nodiscard]] Size contentSize() const { return contentSize_; }
    void setScale(float scale) {
        scaleX_ = scaleY_ = scale;
        transformChanged();
    }
    void setScaleX(float scale) {
        scaleX_ = scale;
        transformChanged();
    }
    void setScaleY(float scale) {
        scaleY_ = scale;
        transformChanged();
    }
    [[nodiscard]] float scaleX() const { return scaleX_; }
    [[nodiscard]] float scaleY() const { return scaleY_; }
    // The x scale (the uniform scale when both are equal).
    [[nodiscard]] float scale() const { return scaleX_; }
    // Degrees, clockwise on screen.
    void setRotation(float degrees) {
        rotation_ = degrees;
        transformChanged();
    }
    [[nodiscard]] float rotation() const { return rotation_; }
    void setIgnoreAnchorPointForPosition(bool ignore) {
        ignoreAnchor_ = ignore;
        transformChanged();
    }
    [[nodiscard]] bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    // Kept from call to call until the node's position, anchor, size, scale or turn changes.
    [[nodiscard]] const AffineTransform& nodeToParentTransform() const;
    [[nodiscard]] AffineTransform parentToNodeTransform() const;
    [[nodiscard]] AffineTransform nodeToWorldTransform() const;
    [[nodiscard]] AffineTransform worldToNodeTransform() const;
    [[nodiscard]] Point convertToNodeSpace(Point world) const;
    [[nodiscard]] Point convertToWorldSpace(Point local) const;
    // The node's content rectangle (0, 0, contentSize) as an axis-aligned box in its parent's
    // coordinates.
    [[nodiscard]] Rect boundingBox() const;
    // The node's world transform in a walk from the top of a tree (the scene drawer's), given its
    // parent's from the same walk: kept from walk to walk while neither the node nor any parent
    // changed (moved, turned, scaled, re-anchored, resized or re-parented). `fromOutside` is for the
    // top of a walk whose parent's transform comes from elsewhere: it is taken as new, and the next
    // walk through this node works it out again.
    [[nodiscard]] const AffineTransform& walkTransform(const AffineTransform& parentWorld,
                                                       bool fromOutside = false) const;

    // ---- look
    virtual void setVisible(bool visible) { visible_ = visible; }
    [[nodiscard]] bool isVisible() const { return visible_; }
    virtual void setOpacity(std::uint8_t opacity) { opacity_ = opacity; }
    [[nodiscard]] std::uint8_t opacity() const { return opacity_; }
    virtual void setColor(Color3B color) { color_ = color; }
    [[nodiscard]] Color3B color() const { return color_; }
    // With cascading on, the node's opacity (colour) multiplies into what its children display.
    void setCascadeOpacity(bool on) { cascadeOpacity_ = on; }
    [[nodiscard]] bool isCascadeOpacity() const { return cascadeOpacity_; }
    void setCascadeColor(bool on) { cascadeColor_ = on; }
    [[nodiscard]] bool isCascadeColor() const { return cascadeColor_; }
    [[nodiscard]] std::uint8_t displayedOpacity() const;
    [[nodiscard]] Color3B displayedColor() const;

    // ---- user data: a free text that the game attaches (shown in the node dump)
    void setUserText(std::string text) { userText_ = std::move(text); }
    void clearUserText() { userText_.reset(); }
    [[nodiscard]] const std::string* userText() const { return userText_ ? &*userText_ : nullptr; }

    // ---- lifecycle (see the class comment for the order)
    virtual void onEnter();
    virtual void onExit();
    virtual void cleanup();
    [[nodiscard]] bool isRunning() const { return running_; }

    // ---- actions (run by the engine's action manager)
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    [[nodiscard]] Action* actionByTag(int tag) const;
    [[nodiscard]] std::size_t runningActionCount() const;

    // ---- timers (run by the engine's scheduler; keys are per node)
    // Calls `update(dt)` every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    void update(float dt) override;
    void schedule(std::string_view key, std::function<void(float)> callback, float interval = 0,
                  unsigned repeat = Scheduler::kRepeatForever, float delay = 0);
    void scheduleOnce(std::string_view key, std::function<void(float)> callback, float delay);
    void unschedule(std::string_view key);
    [[nodiscard]] bool isScheduled(std::string_view key) const;
    // Stops the node's timers and its per-frame update.
    void unscheduleAllTimers();
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

protected:
    Node();
    // Scenes and layers: as big as the design area, turning about their centre, placed by their corner.
    void coverDesignArea();

private:
    void insertChild(Node* child);
    void detachChild(Node* child, bool cleanup);

    Node* parent_ = nullptr;
    std::vector<Ptr<Node>> children_;
    int tag_ = kNoTag;
    int z_ = 0;
    // Arrival order among siblings of equal z; renewed on reorder.
    std::uint64_t arrival_ = 0;
    std::uint64_t nextArrival_ = 0;

    Point position_;
    Point anchor_;
    Size contentSize_;
    float scaleX_ = 1;
    float scaleY_ = 1;
    float rotation_ = 0;
    bool ignoreAnchor_ = false;
    // The transform caches. `transformVersion_` counts the node's own changes (and its moves to
    // another parent); a walk's transform is good while that count and the parent's `walkStamp_`
    // (which counts the parent's recomputations) are what they were when it was worked out.
    void transformChanged() {
        toParentStale_ = true;
        ++transformVersion_;
    }
    mutable AffineTransform toParent_;
    mutable AffineTransform walkWorld_;
    std::uint64_t transformVersion_ = 0;
    mutable std::uint64_t walkVersion_ = 0;
    mutable std::uint64_t walkParentStamp_ = 0;
    mutable std::uint64_t walkStamp_ = 0;
    mutable bool toParentStale_ = true;
    mutable bool walkStale_ = true;

    bool visible_ = true;
    std::uint8_t opacity_ = 255;
    Color3B color_ = colors::white;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;

    std::optional<std::string> userText_;
    bool running_ = false;
};

}  // namespace engine
