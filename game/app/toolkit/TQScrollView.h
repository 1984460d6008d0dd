#pragma once

#include "engine/ui/ScrollView.h"

namespace pantrio {

class TQScrollView;

// The strip's delegate: the engine's two notices, and three more. Points are in the container's
// coordinates.
class TQScrollViewDelegate : public engine::ScrollViewDelegate {
public:
    // A touch lifted without the gesture having moved the content.
    virtual void scrollViewClick(TQScrollView* view, engine::Point point) = 0;
    // A finger movement that did not scroll, while the gesture has not moved the content.
    virtual void dragScrollViewSprite(engine::Point point) = 0;
    // A fling came to its end (the content then comes back into range).
    virtual void scrollViewStopped(TQScrollView* view) = 0;
};

// The game's scroll view: the engine's, telling its delegate about taps, movements that did not
// scroll and the end of a fling; and a movement whose whole-point x and y parts are equal in size
// (a diagonal, or a tremble below one point) never scrolls, not even in the middle of a drag.
//
//   TQScrollView* strip = TQScrollView::create({1280, 768});
//   strip->setDelegate(this);  // a TQScrollViewDelegate
class TQScrollView : public engine::ScrollView {
public:
    static TQScrollView* create(engine::Size viewSize);

    void setDelegate(TQScrollViewDelegate* delegate);
    [[nodiscard]] TQScrollViewDelegate* noticeDelegate() const { return notices_; }

protected:
    TQScrollView() = default;
    bool takesMove(engine::Point move, engine::Point containerPoint) override;
    void onTap(engine::Point containerPoint) override;
    void onFlingEnded() override;

private:
    // The engine's setter takes any delegate; this view's must hear the added notices too.
    using engine::ScrollView::setDelegate;

    TQScrollViewDelegate* notices_ = nullptr;
};

}  // namespace pantrio
