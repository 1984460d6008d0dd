#pragma once

#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ptr.h"
#include "engine/input/Touch.h"
#include "engine/scene/ClipsChildren.h"
#include "engine/scene/Layer.h"

namespace engine {

class ScrollView;

// What a scroll view tells: the content moved, the zoom changed. Points it passes elsewhere are in
// the container's coordinates.
class ScrollViewDelegate {
public:
    ScrollViewDelegate() = default;
    ScrollViewDelegate(const ScrollViewDelegate&) = default;
    ScrollViewDelegate& operator=(const ScrollViewDelegate&) = default;
    virtual ~ScrollViewDelegate() = default;

    virtual void scrollViewDidScroll(ScrollView* view) = 0;
    virtual void scrollViewDidZoom(ScrollView* view) = 0;
};

// A view of fixed size over a larger container that follows the finger, flings on with a decay and
// comes back into range at the ends. It shows its container only inside the view (the renderer clips
// it) and is placed by its bottom-left corner.
//
// The content offset is the container's position: (0, 0) shows the container's bottom-left corner in
// the view's; the offsets run from `minContainerOffset()` (view size less container size) to
// `maxContainerOffset()` (0, 0).
//
// Touches (priority 0, not swallowed). A touch is taken when the view and its ancestors are visible,
// it holds at most two other fingers, the current gesture has not moved the content, and the touch
// comes down inside the view on screen. One finger drags: a move below 7/160 inch (with the director's
// screen metrics) at the start of a gesture is left to add up; the first move beyond that only marks
// the gesture as moved; later moves inside the view shift the container along the view's direction.
// Lifting the finger after a moving gesture flings: every frame the container moves by the last
// move's distance, which then shrinks by 0.95, until both its parts are at most one point or the
// container reaches an end of its bounce range (its offsets widened by the bounce margin, 20 % of
// the view unless set); then the container comes back into its offsets in 0.15 s, as it does when
// the last finger goes without a fling (a tap during that return, or a cancelled drag). A delegate
// that holds the content nearer its ends than the margin sets a margin within its own limits, or
// the fling would rest on them until it has slowed down. A second finger before the content moved pinches the
// zoom (between the min and max scale).
//
// A derived class may refuse moves and hear about taps and the end of a fling (the protected hooks).
//
//   auto* strip = ScrollView::create({1280, 768});
//   strip->setDirection(ScrollView::Direction::horizontal);
//   strip->setDelegate(this);
//   strip->container()->addChild(picture);
//   strip->setContainerSize({5620, 768});
//   addChild(strip, 1);
class ScrollView : public Layer, public ClipsChildren {
public:
    enum class Direction { horizontal, vertical, both };

    static constexpr float kStartInches = 7.0f / 160;
    static constexpr float kDecay = 0.95f;
    static constexpr float kStopDistance = 1.0f;
    static constexpr float kRelocateSeconds = 0.15f;
    // How far past its ends, as a share of the view size, the container may bounce.
    static constexpr float kBounceShare = 0.2f;

    static ScrollView* create(Size viewSize);
    ~ScrollView() override;
    bool initWithViewSize(Size viewSize);

    [[nodiscard]] Node* container() const { return container_; }
    void setContainerSize(Size size);
    [[nodiscard]] Size containerSize() const;
    [[nodiscard]] Size viewSize() const { return viewSize_; }
    void setViewSize(Size size);

    void setDirection(Direction direction) { direction_ = direction; }
    [[nodiscard]] Direction direction() const { return direction_; }
    // Not owned: the delegate must outlive the view or be cleared first.
    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }
    [[nodiscard]] ScrollViewDelegate* delegate() const { return delegate_; }
    void setBounceable(bool bounceable) { bounceable_ = bounceable; }
    [[nodiscard]] bool isBounceable() const { return bounceable_; }
    // How far past each end a fling may run (points, both directions alike); negative: the share of
    // the view, `kBounceShare`.
    void setBounceMargin(float points) { bounceMargin_ = points; }
    [[nodiscard]] Size bounceMargin() const;

    // Moves the container (tells the delegate); animated: over `kRelocateSeconds`, telling the
    // delegate every frame.
    void setContentOffset(Point offset, bool animated = false);
    [[nodiscard]] Point contentOffset() const;
    [[nodiscard]] Point minContainerOffset() const;
    [[nodiscard]] Point maxContainerOffset() const;
    // Brings the content back into its offsets (animated) when no finger holds it and no fling
    // runs: for content that something else moved (an action on the container, say).
    void settleIntoRange();
    // The content is on its way back into range.
    [[nodiscard]] bool isRelocating() const { return animating_; }

    void setMinScale(float scale) { minScale_ = scale; }
    void setMaxScale(float scale) { maxScale_ = scale; }
    void setZoomScale(float scale);
    [[nodiscard]] float zoomScale() const;

    [[nodiscard]] bool isDragging() const { return dragging_; }
    [[nodiscard]] bool isTouchMoved() const { return touchMoved_; }
    [[nodiscard]] bool isFlinging() const { return flinging_; }
    [[nodiscard]] Point scrollDistance() const { return scrollDistance_; }
    [[nodiscard]] std::size_t heldTouchCount() const { return touches_.size(); }
    // The view's rectangle on screen (world coordinates).
    [[nodiscard]] Rect viewRect() const;

    [[nodiscard]] Rect clipRect() const override { return Rect(Point(), viewSize_); }

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void onExit() override;

protected:
    ScrollView() = default;

    // Whether a one-finger move (view coordinates, since the last taken move) may go on to the start
    // threshold and the shift. A refused move is left to add up to the next one. Default: every move.
    virtual bool takesMove(Point move, Point containerPoint);
    // A touch lifted without the gesture having moved the content (container coordinates).
    virtual void onTap(Point containerPoint);
    // A fling came to its end, before the container comes back into range.
    virtual void onFlingEnded();

private:
    void dragMove(Touch* touch);
    void pinchMove();
    void startFling();
    void flingStep();
    void endFling();
    void relocate();
    void stopRelocation();
    void notifyScroll();
    [[nodiscard]] bool holds(const Touch* touch) const;
    [[nodiscard]] Point touchInView(const Touch* touch) const;
    [[nodiscard]] Point limited(Point offset) const;

    Node* container_ = nullptr;
    Size viewSize_;
    Direction direction_ = Direction::both;
    ScrollViewDelegate* delegate_ = nullptr;
    bool bounceable_ = true;
    float bounceMargin_ = -1;

    std::vector<Ptr<Touch>> touches_;
    Point touchPoint_;  // view coordinates: where the last taken move ended
    Point scrollDistance_;
    float touchLength_ = 0;
    float pinchStartScale_ = 1;
    bool dragging_ = false;
    bool touchMoved_ = false;
    bool flinging_ = false;
    bool animating_ = false;
    float minScale_ = 1;
    float maxScale_ = 1;
};

}  // namespace engine
