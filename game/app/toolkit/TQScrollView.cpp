/*
 * Overrides the engine scroll view's hooks to pass taps, unscrolled movements and fling ends to
 * the delegate, if one is set.
 */
#include "game/app/toolkit/TQScrollView.h"

#include <cmath>

namespace pantrio {

TQScrollView* TQScrollView::create(engine::Size viewSize) {
    return engine::autoreleased(new TQScrollView(),
                                [&](TQScrollView* v) { return v->initWithViewSize(viewSize); });
}

void TQScrollView::setDelegate(TQScrollViewDelegate* delegate) {
    // Kept a second time under its full type, because the added notices aren't part of the base
    // delegate.
    notices_ = delegate;
    engine::ScrollView::setDelegate(delegate);
}

bool TQScrollView::takesMove(engine::Point move, engine::Point containerPoint) {
    // Cut to whole points towards zero: 3.9 right and 3.2 up count as equal.
    if (std::fabs(std::trunc(move.x)) != std::fabs(std::trunc(move.y))) {
        // A move of (5, 2) scrolls; (4.7, -4.1) cuts to 4 and 4 and goes on to the drag notice.
        return true;
    }
    if (!isTouchMoved() && notices_ != nullptr) {
        notices_->dragScrollViewSprite(containerPoint);
    }
    return false;
}

void TQScrollView::onTap(engine::Point containerPoint) {
    if (notices_ != nullptr) {
        notices_->scrollViewClick(this, containerPoint);
    }
}

void TQScrollView::onFlingEnded() {
    if (notices_ != nullptr) {
        notices_->scrollViewStopped(this);
    }
}

}  // namespace pantrio
