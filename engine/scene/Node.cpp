/*
 * Keeps the scene tree: parents own their children through counted references in drawing order,
 * and each child points back without owning. Entering or leaving the stage spreads down the tree
 * and resumes or pauses the timers and actions, which live in the current SceneContext's scheduler
 * and action manager under the node's address; without a context those calls do nothing. Local
 * transforms are cached, and the world transforms of a walk depend on parents being visited before
 * children. Callbacks may change the tree while it is being traversed, so lifecycle loops run over
 * copies of the child list and check the parent again.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/RenderThread.h"
#include "engine/scene/LiveNodes.h"
#include "engine/scene/NodeActions.h"
#include "engine/scene/SceneContext.h"

namespace engine {

namespace {

// Subsystems of the live engine; null once it is gone (objects released after the engine's end).
NodeActions* actionManager() {
    SceneContext* c = SceneContext::current();
    return c != nullptr ? &c->actions : nullptr;
}

Scheduler* timers() {
    SceneContext* c = SceneContext::current();
    return c != nullptr ? &c->scheduler : nullptr;
}

// Scales a by b/255, rounded to nearest: 100 and 150 give (15000 + 127) / 255 = 59, where plain
// division would give 58. 255 leaves the other value unchanged.
std::uint8_t multiply(std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>((static_cast<unsigned>(a) * b + 127) / 255);
}

}  // namespace

Node::Node() {
    if (SceneContext* c = SceneContext::current(); c != nullptr && c->liveNodes != nullptr) {
        c->liveNodes->add(this);
    }
}

Node::~Node() {
    if (SceneContext* c = SceneContext::current(); c != nullptr && c->liveNodes != nullptr) {
        c->liveNodes->remove(this);
    }
    // A child that someone else holds outlives this node, so its back pointer must not be left
    // dangling, and its transforms no longer have this parent above them.
    for (auto& child : children_) {
        child->parent_ = nullptr;
        child->transformChanged();
    }
    if (NodeActions* actions = actionManager()) {
        actions->removeAllActionsFromTarget(this);
    }
    if (Scheduler* s = timers()) {
        s->unscheduleAllFor(this);
    }
}

Node* Node::create() {
    return autoreleased(new Node(), [](Node* n) { return n->init(); });
}

bool Node::init() {
    return true;
}

// ---- tree

void Node::addChild(Node* child) {
    // The null test lets a null child reach the three-argument overload, which handles it, instead
    // of being dereferenced here.
    addChild(child, child != nullptr ? child->zOrder() : 0);
}

void Node::addChild(Node* child, int z) {
    addChild(child, z, child != nullptr ? child->tag() : kNoTag);
}

void Node::addChild(Node* child, int z, int tag) {
    RenderThread::check("addChild");
    assert(child != nullptr && "addChild of null");
    assert(child != this && "a node cannot be its own child");
    // Asserts vanish in NDEBUG builds, so null and self are tested again. A child of another
    // parent is refused too; moving it takes a removeChild first.
    if (child == nullptr || child == this || child->parent_ != nullptr) {
        return;  // a node has one parent; adding it again is a no-op rather than a corrupt tree
    }
    // The z must be set before insertChild, which sorts by it.
    child->z_ = z;
    child->tag_ = tag;
    child->parent_ = this;
    child->transformChanged();
    insertChild(child);
    // Comes last, so the child's onEnter finds it already in the tree. Under a parent that is not
    // running, the child enters later, from the parent's own onEnter.
    if (running_) {
        child->onEnter();
    }
}

void Node::insertChild(Node* child) {
    // A fresh arrival number on each insertion also means that reordering a child to the z it
    // already has moves it behind its equals. Among siblings of z 0, 0 and 5, a newcomer of z 0
    // lands at index 2, before the 5.
    child->arrival_ = nextArrival_++;
    // Drawing order: z, then arrival; the newcomer goes after every sibling of its z.
    const auto at =
        std::upper_bound(children_.begin(), children_.end(), child, [](const Node* c, const Ptr<Node>& p) {
            return c->z_ != p->z_ ? c->z_ < p->z_ : c->arrival_ < p->arrival_;
        });
    children_.insert(at, Ptr<Node>(child));
}

void Node::removeChild(Node* child, bool cleanup) {
    RenderThread::check("removeChild");
    if (child == nullptr || child->parent_ != this) {
        return;
    }
    detachChild(child, cleanup);
}

void Node::detachChild(Node* child, bool cleanup) {
    Ptr<Node> keep(child);  // the callbacks below may drop other references
    // Exit and cleanup run while the parent pointer is still set, so the callbacks can still reach
    // the parent.
    if (child->running_) {
        child->onExit();
    }
    // Without cleanup, timers and actions are only paused by onExit, and go on when the child is
    // added to a running parent again.
    if (cleanup) {
        child->cleanup();
    }
    // A callback above may already have taken the child elsewhere.
    if (child->parent_ != this) {
        return;
    }
    child->parent_ = nullptr;
    child->transformChanged();
    // Searched for only now, because the callbacks may have shifted positions in the list.
    const auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) {
        children_.erase(it);
    }
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = childByTag(tag)) {
        removeChild(child, cleanup);
    }
}

void Node::removeAllChildren(bool cleanup) {
    RenderThread::check("removeAllChildren");
    // The copy holds references, so the children outlive the callbacks. Children that a callback
    // adds meanwhile are not in it and stay.
    const auto snapshot = children_;
    for (const auto& child : snapshot) {
        if (child->parent_ == this) {
            detachChild(child.get(), cleanup);
        }
    }
}

void Node::removeFromParent(bool cleanup) {
    if (parent_ != nullptr) {
        parent_->removeChild(this, cleanup);
    }
}

// Searches direct children only. When several share a tag, the first in drawing order is found, so
// removeChildByTag removes just that one.
Node* Node::childByTag(int tag) const {
    for (const auto& child : children_) {
        if (child->tag_ == tag) {
            return child.get();
        }
    }
    return nullptr;
}

void Node::reorderChild(Node* child, int z) {
    RenderThread::check("reorderChild");
    if (child == nullptr || child->parent_ != this) {
        return;
    }
    // The list may hold the last reference, and the erase below would then destroy the child
    // before it is inserted again.
    Ptr<Node> keep(child);
    children_.erase(std::find(children_.begin(), children_.end(), child));
    child->z_ = z;
    insertChild(child);
}

void Node::setZOrder(int z) {
    // Goes through the parent because z is the sort key of its list; changed in place, it would
    // break the order that the binary search in insertChild relies on.
    if (parent_ != nullptr) {
        parent_->reorderChild(this, z);
    } else {
        z_ = z;
    }
}

// ---- geometry

Point Node::anchorPointInPoints() const {
    // The anchor is a fraction of the content size: {0.5, 0.5} of 480 x 320 is the point {240,
    // 160}.
    return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
}

const AffineTransform& Node::nodeToParentTransform() const {
    if (!toParentStale_) {
        return toParent_;
    }
    toParentStale_ = false;
    const Point anchor = anchorPointInPoints();
    Point origin = position_;
    // Makes the position mean the bottom-left corner while the anchor stays the pivot. At position
    // (10, 20), with size 100 x 50 and a centred anchor, the origin becomes (60, 45), and the last
    // step's (-50, -25) brings an unturned, unscaled corner back to (10, 20).
    if (ignoreAnchor_) {
        origin += anchor;
    }
    // Applied from the last line up: the anchor moves to zero, then scaling and rotation turn
    // about it, then it goes to its place in the parent.
    toParent_ = AffineTransform::translation(origin.x, origin.y)
                    .after(AffineTransform::rotation(rotation_))
                    .after(AffineTransform::scaling(scaleX_, scaleY_))
                    .after(AffineTransform::translation(-anchor.x, -anchor.y));
    return toParent_;
}

// Recomputes only when something above or in the node changed. Each recomputation raises the
// node's stamp, and children compare it with the one they stored: if the parent goes from 7 to 8,
// a child holding 7 recomputes and raises its own, which carries the change down. The parent must
// therefore be walked first. Without a parent the stamp is 0, so a different parentWorld alone
// goes unnoticed unless fromOutside is set.
const AffineTransform& Node::walkTransform(const AffineTransform& parentWorld, bool fromOutside) const {
    const std::uint64_t parentStamp = parent_ != nullptr ? parent_->walkStamp_ : 0;
    if (fromOutside || walkStale_ || walkVersion_ != transformVersion_ || walkParentStamp_ != parentStamp) {
        walkWorld_ = parentWorld.after(nodeToParentTransform());
        walkVersion_ = transformVersion_;
        walkParentStamp_ = parentStamp;
        // A result built on an outside transform must not serve the next ordinary walk, so it
        // stays marked stale.
        walkStale_ = fromOutside;
        ++walkStamp_;
    }
    return walkWorld_;
}

AffineTransform Node::parentToNodeTransform() const {
    return nodeToParentTransform().inverted();
}

// Composes the chain up to the root at every call instead of using the walk's cache, so it also
// holds between walks, after a node has moved.
AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    for (const Node* p = parent_; p != nullptr; p = p->parent_) {
        t = p->nodeToParentTransform().after(t);
    }
    return t;
}

AffineTransform Node::worldToNodeTransform() const {
    return nodeToWorldTransform().inverted();
}

Point Node::convertToNodeSpace(Point world) const {
    return worldToNodeTransform().apply(world);
}

Point Node::convertToWorldSpace(Point local) const {
    return nodeToWorldTransform().apply(local);
}

Rect Node::boundingBox() const {
    // In the parent's coordinates. Only the content size counts, not children reaching beyond it.
    return nodeToParentTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// ---- look

std::uint8_t Node::displayedOpacity() const {
    // Climbs only while each parent cascades; the first that does not cuts off its own opacity and
    // all above it. 128 under a cascading parent displayed at 128 gives 64.
    if (parent_ != nullptr && parent_->cascadeOpacity_) {
        return multiply(opacity_, parent_->displayedOpacity());
    }
    return opacity_;
}

Color3B Node::displayedColor() const {
    if (parent_ != nullptr && parent_->cascadeColor_) {
        const Color3B p = parent_->displayedColor();
        return {multiply(color_.r, p.r), multiply(color_.g, p.g), multiply(color_.b, p.b)};
    }
    return color_;
}

// ---- lifecycle

void Node::onEnter() {
    // Set before the children enter, so a child added from one of their callbacks is entered by
    // addChild, as the copy below lacks it.
    running_ = true;
    resumeSchedulerAndActions();
    const auto snapshot = children_;
    for (const auto& child : snapshot) {
        // Skip children that an earlier child's onEnter removed, or that entered already.
        if (running_ && child->parent_ == this && !child->running_) {
            child->onEnter();
        }
    }
}

void Node::onExit() {
    // Cleared first, so a child added during the exit callbacks is not entered.
    running_ = false;
    pauseSchedulerAndActions();
    const auto snapshot = children_;
    for (const auto& child : snapshot) {
        if (child->parent_ == this && child->running_) {
            child->onExit();
        }
    }
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllTimers();
    const auto snapshot = children_;
    for (const auto& child : snapshot) {
        if (child->parent_ == this) {
            child->cleanup();
        }
    }
}

// ---- actions

Action* Node::runAction(Action* action) {
    assert(action != nullptr && "runAction of null");
    if (NodeActions* actions = actionManager(); actions != nullptr && action != nullptr) {
        // Starts paused when the node is off the stage; onEnter resumes it. The timers below
        // follow the same rule.
        actions->addAction(action, this, !running_);
    }
    return action;
}

void Node::stopAllActions() {
    if (NodeActions* actions = actionManager()) {
        // Asked before the removal, after which the pause may no longer be known.
        const bool paused = actions->isTargetPaused(this);
        actions->removeAllActionsFromTarget(this);
        if (paused) {
            actions->pauseTarget(this);  // as with timers: stopping the actions does not wake the node
        }
    }
}

void Node::stopAction(Action* action) {
    if (NodeActions* actions = actionManager(); actions != nullptr && action != nullptr) {
        actions->removeAction(action);
    }
}

void Node::stopActionByTag(int tag) {
    if (NodeActions* actions = actionManager()) {
        actions->removeActionByTag(tag, this);
    }
}

Action* Node::actionByTag(int tag) const {
    NodeActions* actions = actionManager();
    return actions != nullptr ? actions->actionByTag(tag, this) : nullptr;
}

std::size_t Node::runningActionCount() const {
    NodeActions* actions = actionManager();
    return actions != nullptr ? actions->runningActionCount(this) : 0;
}

// ---- timers

void Node::scheduleUpdate() {
    if (Scheduler* s = timers()) {
        s->scheduleUpdate(this, 0, !running_);
    }
}

void Node::unscheduleUpdate() {
    if (Scheduler* s = timers()) {
        s->unscheduleUpdate(this);
    }
}

void Node::update(float) {}

void Node::schedule(std::string_view key, std::function<void(float)> callback, float interval,
                    unsigned repeat, float delay) {
    if (Scheduler* s = timers()) {
        s->schedule(this, key, std::move(callback), interval, repeat, delay, !running_);
    }
}

void Node::scheduleOnce(std::string_view key, std::function<void(float)> callback, float delay) {
    // No repeats, so it fires once after the delay. It shares its keys with schedule, so
    // unschedule and isScheduled work on it too.
    schedule(key, std::move(callback), 0, 0, delay);
}

void Node::unschedule(std::string_view key) {
    if (Scheduler* s = timers()) {
        s->unschedule(this, key);
    }
}

bool Node::isScheduled(std::string_view key) const {
    Scheduler* s = timers();
    return s != nullptr && s->isScheduled(this, key);
}

void Node::unscheduleAllTimers() {
    if (Scheduler* s = timers()) {
        const bool paused = s->isTargetPaused(this);
        s->unscheduleAllFor(this);
        if (paused) {
            s->pauseTarget(this);  // dropping the timers does not wake the node
        }
    }
}

void Node::pauseSchedulerAndActions() {
    if (Scheduler* s = timers()) {
        s->pauseTarget(this);
    }
    if (NodeActions* actions = actionManager()) {
        actions->pauseTarget(this);
    }
}

void Node::resumeSchedulerAndActions() {
    if (Scheduler* s = timers()) {
        s->resumeTarget(this);
    }
    if (NodeActions* actions = actionManager()) {
        actions->resumeTarget(this);
    }
}

void Node::coverDesignArea() {
    // The centred anchor makes scale and rotation turn about the middle, while ignoring it for the
    // position keeps the corner at the parent's origin for position (0, 0). Without a context or a
    // designSize function, the content size stays as it was.
    setAnchorPoint({0.5f, 0.5f});
    setIgnoreAnchorPointForPosition(true);
    if (SceneContext* c = SceneContext::current(); c != nullptr && c->designSize) {
        setContentSize(c->designSize());
    }
}

}  // namespace engine
