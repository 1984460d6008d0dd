/*
 * Scrolls, flings and pinch-zooms a container node inside a fixed-size view by changing the
 * container's position and scale. Touches enter through onTouchBegan, which records the finger in
 * touches_; moves then go to dragMove or pinchMove depending on how many fingers are held and on
 * dragging_. Drags, fling steps and returns into range all go through setContentOffset, which
 * cancels a running return before it starts anything new. A lift after a moving gesture starts a
 * per-frame fling, and when the fling ends, or the last finger goes without one, relocate animates
 * the content back between its smallest and largest offset.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Composite.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/SceneContext.h"

namespace engine {
namespace {

constexpr int kRelocationTag = 0x5c011;
constexpr const char* kFlingKey = "scrollview.fling";
constexpr const char* kAnimatedKey = "scrollview.animated";
// One finger drags and two pinch; a third is still held (its lift can be a tap) but moves nothing.
constexpr std::size_t kMostFingers = 3;

// A node's own flag says nothing about a hidden ancestor, so the whole parent chain is checked.
bool visibleUpToRoot(const Node* node) {
    for (; node != nullptr; node = node->parent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

// Without a current scene context, default screen metrics do the conversion, so the drag threshold
// still has a value.
float inches(float points) {
    SceneContext* c = SceneContext::current();
    return (c != nullptr ? c->touches.screenMetrics() : ScreenMetrics{}).pointsToInches(points);
}

}  // namespace

ScrollView* ScrollView::create(Size viewSize) {
    return autoreleased(new ScrollView(), [&](ScrollView* v) { return v->initWithViewSize(viewSize); });
}

ScrollView::~ScrollView() = default;

bool ScrollView::initWithViewSize(Size viewSize) {
    if (!Layer::init()) {
        return false;
    }
    container_ = Node::create();
    // With the anchor at the corner, the container's position is the offset of its bottom-left
    // corner, which the offset range and the zoom correction rely on.
    container_->setAnchorPoint({0, 0});
    addChild(container_);
    setViewSize(viewSize);
    setTouchEnabled(true);
    return true;
}

void ScrollView::setViewSize(Size size) {
    // The size is kept twice: viewSize_ serves the range, clip and hit tests, and the layer's
    // content size has to match it.
    viewSize_ = size;
    Layer::setContentSize(size);
}

void ScrollView::setContainerSize(Size size) {
    container_->setContentSize(size);
}

Size ScrollView::containerSize() const {
    return container_->contentSize();
}

Point ScrollView::contentOffset() const {
    return container_->position();
}

// The scaled size counts, so the range grows with the zoom. A 1280 wide view over a 5620 wide
// container gives -4340 at scale 1 and -9960 at scale 2. The result is positive when the container
// is smaller than the view.
Point ScrollView::minContainerOffset() const {
    const Size content = containerSize();
    return {viewSize_.width - content.width * container_->scaleX(),
            viewSize_.height - content.height * container_->scaleY()};
}

Point ScrollView::maxContainerOffset() const {
    return {0, 0};
}

Point ScrollView::limited(Point offset) const {
    const Point low = minContainerOffset();
    const Point high = maxContainerOffset();
    // A container smaller than the view rests at its largest offset.
    return {std::max(std::min(offset.x, high.x), std::min(low.x, high.x)),
            std::max(std::min(offset.y, high.y), std::min(low.y, high.y))};
}

// The offset is applied as given, without limiting, so that drags and flings can run past the
// ends; relocate does the limiting.
void ScrollView::setContentOffset(Point offset, bool animated) {
    stopRelocation();
    if (!animated) {
        container_->setPosition(offset);
        notifyScroll();
        return;
    }
    auto* move = MoveTo::create(kRelocateSeconds, offset);
    auto* done = CallFunc::create([this] {
        // The per-frame notification ends here, and one last call tells the delegate about the
        // final position.
        unschedule(kAnimatedKey);
        animating_ = false;
        notifyScroll();
    });
    Action* relocation = Sequence::create({move, done});
    relocation->setTag(kRelocationTag);
    container_->runAction(relocation);
    animating_ = true;
    schedule(kAnimatedKey, [this](float) { notifyScroll(); });
}

// Leaves the container wherever the animation had brought it and does not notify the delegate.
void ScrollView::stopRelocation() {
    if (animating_) {
        container_->stopActionByTag(kRelocationTag);
        unschedule(kAnimatedKey);
        animating_ = false;
    }
}

void ScrollView::notifyScroll() {
    if (delegate_ != nullptr) {
        delegate_->scrollViewDidScroll(this);
    }
}

float ScrollView::zoomScale() const {
    return container_->scaleX();
}

void ScrollView::setZoomScale(float scale) {
    // std::clamp needs its lower bound not to exceed the upper one, so a maximum below the minimum
    // counts as equal to the minimum.
    scale = std::clamp(scale, minScale_, std::max(minScale_, maxScale_));
    if (scale == container_->scaleX()) {
        return;
    }
    // Keep the content under the middle of the view where it is.
    const Point middle(viewSize_.width / 2, viewSize_.height / 2);
    // The content point under the middle is noted before scaling, and the container is then
    // shifted by however far scaling moved it. With a 1280 wide view, the container at x 0 and
    // scale going from 1 to 2, content point 640 lands at 1280, so the container moves to -640.
    const Point anchored = container_->convertToNodeSpace(convertToWorldSpace(middle));
    container_->setScale(scale);
    const Point moved = convertToNodeSpace(container_->convertToWorldSpace(anchored));
    container_->setPosition(container_->position() + (middle - moved));
    if (delegate_ != nullptr) {
        delegate_->scrollViewDidZoom(this);
    }
    notifyScroll();
}

Rect ScrollView::viewRect() const {
    return nodeToWorldTransform().apply(Rect(Point(), viewSize_));
}

Point ScrollView::touchInView(const Touch* touch) const {
    return convertToNodeSpace(touch->location());
}

bool ScrollView::holds(const Touch* touch) const {
    return std::any_of(touches_.begin(), touches_.end(),
                       [&](const Ptr<Touch>& t) { return t.get() == touch; });
}

bool ScrollView::onTouchBegan(Touch* touch) {
    // Once a drag has passed its threshold no further finger is accepted, so a scroll cannot turn
    // into a pinch midway.
    if (!visibleUpToRoot(this) || touches_.size() >= kMostFingers || touchMoved_ || holds(touch) ||
        !viewRect().containsPoint(touch->location())) {
        return false;
    }
    touches_.emplace_back(touch);
    if (touches_.size() == 1) {
        // The finger holds the content: an animated return into range would fight the drag.
        stopRelocation();
        touchPoint_ = touchInView(touch);
        dragging_ = true;
        touchMoved_ = false;
        scrollDistance_ = Point();
        touchLength_ = 0;
    } else if (touches_.size() == 2) {
        touchPoint_ = (touchInView(touches_[0].get()) + touchInView(touches_[1].get())) * 0.5f;
        touchLength_ = touches_[0]->location().distance(touches_[1]->location());
        pinchStartScale_ = zoomScale();
        // This stays false when one of the two fingers lifts, so the remaining one does not drag;
        // dragging needs a new first finger.
        dragging_ = false;
    }
    return true;
}

void ScrollView::onTouchMoved(Touch* touch) {
    if (!holds(touch)) {
        return;
    }
    if (touches_.size() == 1 && dragging_) {
        dragMove(touch);
    } else if (touches_.size() == 2 && !dragging_) {
        pinchMove();
    }
}

void ScrollView::dragMove(Touch* touch) {
    const Point current = touchInView(touch);
    Point move = current - touchPoint_;
    // Later offsets add to the current position, so a single non-finite move would stick in it for
    // good.
    if (!std::isfinite(move.x) || !std::isfinite(move.y)) {
        return;
    }
    if (!takesMove(move, container_->convertToNodeSpace(touch->location()))) {
        return;
    }
    float length = 0;
    switch (direction_) {
        case Direction::horizontal:
            length = move.x;
            break;
        case Direction::vertical:
            length = move.y;
            break;
        case Direction::both:
            length = move.length();
            break;
    }
    // touchPoint_ is left alone below the threshold, so the next move is measured from the same
    // start and slow movement adds up.
    if (!touchMoved_ && std::fabs(inches(length)) < kStartInches) {
        return;
    }
    const bool first = !touchMoved_;
    // Updated before the early returns below. The distance used up by the threshold is therefore
    // dropped instead of making the content jump, and so is travel outside the view when the
    // finger comes back in.
    touchPoint_ = current;
    touchMoved_ = true;
    if (first) {
        return;
    }
    if (!viewRect().containsPoint(touch->location())) {
        return;
    }
    switch (direction_) {
        case Direction::horizontal:
            move.y = 0;
            break;
        case Direction::vertical:
            move.x = 0;
            break;
        case Direction::both:
            break;
    }
    // Stored after the unused axis is zeroed, so the fling that starts from it keeps to the same
    // direction.
    scrollDistance_ = move;
    setContentOffset(container_->position() + move);
}

void ScrollView::pinchMove() {
    const float length = touches_[0]->location().distance(touches_[1]->location());
    // Scaling from the pinch's starting length and scale avoids accumulated rounding: fingers
    // going from 200 to 300 apart give 1.5 times the starting scale. Two fingers that began at the
    // same point have length 0 and would divide by zero.
    if (touchLength_ > 0) {
        setZoomScale(pinchStartScale_ * length / touchLength_);
    }
}

void ScrollView::onTouchEnded(Touch* touch) {
    if (!holds(touch)) {
        return;
    }
    // The fling must start before the touch is released below: releasing clears touchMoved_, and
    // it would start a return into range if flinging_ were not yet set.
    if (touches_.size() == 1 && touchMoved_) {
        startFling();
    }
    if (!touchMoved_ && isTouchEnabled()) {
        onTap(container_->convertToNodeSpace(touch->location()));
    }
    onTouchCancelled(touch);
}

void ScrollView::onTouchCancelled(Touch* touch) {
    const auto it =
        std::find_if(touches_.begin(), touches_.end(), [&](const Ptr<Touch>& t) { return t.get() == touch; });
    if (it == touches_.end()) {
        return;
    }
    touches_.erase(it);
    if (touches_.empty()) {
        dragging_ = false;
        touchMoved_ = false;
        // A finger that came down stopped any return into range; with no fling to end in one, the
        // content would rest past its end.
        if (!flinging_) {
            relocate();
        }
    }
}

void ScrollView::onExit() {
    // A finger held when the view leaves the stage never comes back to it.
    touches_.clear();
    dragging_ = false;
    touchMoved_ = false;
    Layer::onExit();
}

void ScrollView::startFling() {
    flinging_ = true;
    schedule(kFlingKey, [this](float) { flingStep(); });
}

// A last move of 20 points shrinks to 1 or less after 59 steps. If the finger lifted right after
// the threshold move, the distance is still zero and the first step ends the fling.
void ScrollView::flingStep() {
    setContentOffset(container_->position() + scrollDistance_);
    scrollDistance_ = scrollDistance_ * kDecay;

    const Point at = container_->position();
    const Point low = minContainerOffset();
    const Point high = maxContainerOffset();
    const Size margin = bounceMargin();
    const float marginX = margin.width;
    const float marginY = margin.height;
    const bool slow =
        std::fabs(scrollDistance_.x) <= kStopDistance && std::fabs(scrollDistance_.y) <= kStopDistance;
    // With a 1280 wide view, a 5620 wide container and the default 256 point margin, the fling
    // stops at x 256 or beyond, or at -4596 or below.
    const bool atEnd = at.x >= high.x + marginX || at.x <= low.x - marginX || at.y >= high.y + marginY ||
                       at.y <= low.y - marginY;
    if (slow || atEnd) {
        endFling();
    }
}

void ScrollView::endFling() {
    // Cleared before the hook, so code in onFlingEnded already sees the view as no longer
    // flinging.
    flinging_ = false;
    unschedule(kFlingKey);
    onFlingEnded();
    relocate();
}

Size ScrollView::bounceMargin() const {
    if (!bounceable_) {
        return {};
    }
    if (bounceMargin_ >= 0) {
        return {bounceMargin_, bounceMargin_};
    }
    return {viewSize_.width * kBounceShare, viewSize_.height * kBounceShare};
}

void ScrollView::settleIntoRange() {
    // A return already under way aims where the content was when it began: aim again from here.
    if (touches_.empty() && !flinging_) {
        stopRelocation();
        relocate();
    }
}

void ScrollView::relocate() {
    const Point at = container_->position();
    const Point inside = limited(at);
    // Content already in range starts no animation and sends no notification.
    if (inside != at) {
        setContentOffset(inside, true);
    }
}

bool ScrollView::takesMove(Point /*move*/, Point /*containerPoint*/) {
    return true;
}

void ScrollView::onTap(Point /*containerPoint*/) {}

void ScrollView::onFlingEnded() {}

}  // namespace engine
