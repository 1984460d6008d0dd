// The strip's scroll view: which touches it takes, when a move scrolls, and what it tells its
// delegate (taps, moves that did not scroll, the end of a fling).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Layer.h"
#include "game/app/toolkit/TQScrollView.h"
#include "tests/engine/scene/EngineFixture.h"

namespace pantrio::test {
namespace {

using engine::Point;
using Log = std::vector<std::string>;

// Rounds to the nearest whole number, so that the logs compare as text: (299.7, 200.9) reads
// "300,201".
std::string at(Point p) {
    return std::to_string(std::lround(p.x)) + "," + std::to_string(std::lround(p.y));
}

// Keeps the notices in the order they come. Scrolls are counted apart and leave no entry, so a
// test can compare the whole log even after a drag that scrolled many times.
class Notices : public TQScrollViewDelegate {
public:
    void scrollViewDidScroll(engine::ScrollView*) override { ++scrolls; }
    void scrollViewDidZoom(engine::ScrollView*) override { log.push_back("zoom"); }
    void scrollViewClick(TQScrollView*, Point p) override { log.push_back("click " + at(p)); }
    void dragScrollViewSprite(Point p) override { log.push_back("drag " + at(p)); }
    void scrollViewStopped(TQScrollView*) override { log.push_back("stopped"); }

    Log log;
    int scrolls = 0;
};

// A horizontal strip as the chooser has it: a 1280 x 768 view over 5620 points of content, its
// offsets from -4340 to 0.
class ScrollViewTest : public enginetest::EngineTest {
public:  // the table of accept cases arranges through these
    // The lowest offset is the view's width less the content's: 1280 - 5620 = -4340. The layer
    // between scene and view lets a test hide the view's parent without touching the view.
    ScrollViewTest() {
        engine::Scene* scene = runScene();
        holder_ = engine::Layer::create();
        scene->addChild(holder_);
        view_ = TQScrollView::create({1280, 768});
        view_->setDirection(engine::ScrollView::Direction::horizontal);
        view_->setContainerSize({5620, 768});
        view_->setDelegate(&notices_);
        holder_->addChild(view_, 1);
        frames(1);
    }
    // The members of this class are destroyed before the base fixture, whose scene still holds the
    // view. Without this the view would keep a pointer to a Notices that is gone. The cast gives
    // the null the delegate type that the constructor passes.
    ~ScrollViewTest() override {
        if (view_ != nullptr) {
            view_->setDelegate(static_cast<TQScrollViewDelegate*>(nullptr));
        }
    }

    // These three only queue the touch; the view sees it when the next frame runs. The versions
    // ending in 1 add that frame. Tests with one finger leave the id at its default.
    void down(Point p, int id = 1) { engine().touches().queueBegan(id, p); }
    void move(Point p, int id = 1) { engine().touches().queueMoved(id, p); }
    void up(Point p, int id = 1) { engine().touches().queueEnded(id, p); }
    // Each step goes in a frame of its own, as a finger's events do.
    void down1(Point p, int id = 1) {
        down(p, id);
        frames(1);
    }
    void move1(Point p, int id = 1) {
        move(p, id);
        frames(1);
    }
    void up1(Point p, int id = 1) {
        up(p, id);
        frames(1);
    }
    void cancel1(Point p, int id = 1) {
        engine().touches().queueCancelled(id, p);
        frames(1);
    }
    // The case tables run frames through this, as their functions get nothing but a reference to
    // the fixture.
    void pass(int count) { frames(count); }
    float offsetX() const { return view_->contentOffset().x; }

    engine::Layer* holder_ = nullptr;
    TQScrollView* view_ = nullptr;
    Notices notices_;
};

TEST_F(ScrollViewTest, ATapGivesOneClickInContentCoordinatesAndNoDragNotice) {
    // Content x is touch x less the offset: 300 - (-1000) = 1300, while y stays 200.
    view_->setContentOffset({-1000, 0});
    down1({300, 200});
    up1({300, 200});
    EXPECT_EQ(notices_.log, (Log{"click 1300,200"}));
    EXPECT_EQ(view_->heldTouchCount(), 0u);
}

TEST_F(ScrollViewTest, ATrembleBelowOnePointGivesDragNoticesThenAClick) {
    down1({300, 200});
    // The two moves lie 0.72 and 0.95 points from where the finger came down, though 1.03 from
    // each other. The gesture stays a tap, so the lift still clicks.
    move1({300.6f, 200.4f});
    move1({299.7f, 200.9f});
    up1({299.7f, 200.9f});
    EXPECT_EQ(notices_.log, (Log{"drag 301,200", "drag 300,201", "click 300,201"}));
    EXPECT_EQ(offsetX(), 0);
    EXPECT_EQ(notices_.scrolls, 0);
}

// Every case starts in the middle of a drag: the finger came down at (600, 300), a first move of 20
// marked the gesture and a second of 10 scrolled, so the last taken point is (630, 300).
TEST_F(ScrollViewTest, MovesWithEqualWholePartsNeverScrollAndUntakenMovesAddUp) {
    struct Case {
        const char* name;
        std::vector<Point> moves;  // from (630, 300)
        float scrolled;            // beyond the 10 of the set-up
    };
    // A move is untaken when the whole parts of its two distances are equal, sign aside: 3.9 and
    // -3.2 both count as 3. An untaken move leaves the last taken point where it was, so {5, 3}
    // after {3, 3} is measured from 630 and scrolls 5. Were the point moved on each time, it would
    // scroll only 2.
    const std::vector<Case> cases = {
        {"3 right 3 up", {{3, 3}}, 0},
        {"3.9 right 3.2 down", {{3.9f, -3.2f}}, 0},
        {"3 right 2 up", {{3, 2}}, 3},
        {"3 right 3 up, then on to 5 right 3 up", {{3, 3}, {5, 3}}, 5},
        {"left 4 up 4, then 1 left", {{-4, 4}, {-5, 4}}, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view_->setContentOffset({-1000, 0});
        down1({600, 300});
        move1({620, 300});
        move1({630, 300});
        ASSERT_FLOAT_EQ(offsetX(), -990);
        for (Point m : c.moves) {
            // The offsets of a case are each added to (630, 300), not to the move before.
            move1({630 + m.x, 300 + m.y});
        }
        EXPECT_FLOAT_EQ(offsetX(), -990 + c.scrolled);
        up1({630, 300});
        frames(120);  // the fling and the return settle
        notices_.log.clear();
    }
}

TEST_F(ScrollViewTest, AShortFirstMoveGivesNoNoticeAndAddsUpToTheStartThreshold) {
    down1({600, 300});
    move1({604, 301});  // 4 points: below 7/160 inch at 160 dpi
    EXPECT_TRUE(notices_.log.empty());
    EXPECT_FALSE(view_->isTouchMoved());
    move1({608, 302});  // 8 points from the start: the gesture is marked, nothing moves yet
    EXPECT_TRUE(view_->isTouchMoved());
    EXPECT_EQ(offsetX(), 0);
    // The scroll is counted from the move that marked the gesture: 598 - 608 = -10. Counted from
    // the first touch at 600 it would be -2.
    move1({598, 302});
    EXPECT_FLOAT_EQ(offsetX(), -10);
    EXPECT_TRUE(notices_.log.empty());
}

TEST_F(ScrollViewTest, TheStartThresholdFollowsTheScreenMetrics) {
    struct Case {
        engine::ScreenMetrics metrics;
        float firstMove;
        bool marks;
    };
    // The threshold in points is 7 x dpi / 160 / scale: 7 at 160 dpi, 14 at 320, 7 again at 320
    // with scale 2, and 5.25 at 120. Each move lies close to its threshold on one side or the
    // other.
    const Case cases[] = {
        {{160, 1}, 7.5f, true},  {{160, 1}, 6.5f, false}, {{320, 1}, 13, false},
        {{320, 1}, 14.5f, true}, {{320, 2}, 7.5f, true},  {{120, 1}, 5.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.metrics.dotsPerInch) + " dpi, scale " +
                     std::to_string(c.metrics.scale) + ", move " + std::to_string(c.firstMove));
        director().setScreenMetrics(c.metrics);
        down1({600, 300});
        move1({600 - c.firstMove, 300});
        EXPECT_EQ(view_->isTouchMoved(), c.marks);
        up1({600 - c.firstMove, 300});
        // A marked gesture ends in a notice on a later frame, so the view gets time to come to
        // rest before the next case touches it.
        frames(60);
    }
}

TEST_F(ScrollViewTest, ScreenMetricsRefuseNumbersThatMeanNothing) {
    // A pair unlike the refused ones comes first. Each wrong pair has one good number, which must
    // not be taken either: after {0, 1} the scale is still 1.5. Not-a-number needs its own case
    // because it is neither above nor below zero in a comparison.
    director().setScreenMetrics({240, 1.5f});
    for (engine::ScreenMetrics wrong : {engine::ScreenMetrics{0, 1}, engine::ScreenMetrics{160, -1},
                                        engine::ScreenMetrics{std::nanf(""), 1}}) {
        director().setScreenMetrics(wrong);
    }
    EXPECT_EQ(director().screenMetrics().dotsPerInch, 240);
    EXPECT_EQ(director().screenMetrics().scale, 1.5f);
}

TEST_F(ScrollViewTest, ADragThatMovedFlingsAndStopsOnceWithoutAClick) {
    view_->setContentOffset({-2000, 0});
    down1({900, 300});
    // This move only marks the gesture. The five after it scroll 30 each, which takes the offset
    // from -2000 to -2150, and the finger lifts at the last move's point, so the lift adds no
    // distance.
    move1({880, 300});
    for (int i = 1; i <= 5; ++i) {
        move1({880.0f - 30 * static_cast<float>(i), 300});
    }
    ASSERT_FLOAT_EQ(offsetX(), -2150);
    up1({730, 300});
    EXPECT_TRUE(notices_.log.empty());
    EXPECT_TRUE(view_->isFlinging());
    frames(1);
    EXPECT_FLOAT_EQ(offsetX(), -2180);  // the first fling step: the last move's 30 points
    frames(1);
    EXPECT_FLOAT_EQ(offsetX(), -2180 - 30 * 0.95f);
    // The 67th step is still 1.02 points long and the next would be 0.97, below the limit of 1.
    // The fling is thus over well within these frames, and the frames left over would show a
    // second "stopped".
    frames(120);
    EXPECT_EQ(notices_.log, Log{"stopped"});
    EXPECT_FALSE(view_->isFlinging());
    // 30 points shrinking by 0.95 until 1 is left: about 570 points in all.
    EXPECT_NEAR(offsetX(), -2150 - 30 * (1 - std::pow(0.95f, 67)) / 0.05f, 1);
}

TEST_F(ScrollViewTest, ADragEndingWithoutSpeedStopsOnTheNextFrame) {
    view_->setContentOffset({-2000, 0});
    down1({900, 300});
    move1({880, 300});  // marks the gesture: the scroll distance stays zero
    up1({880, 300});
    // The lift itself tells nothing, even with no distance to fling; the notice comes from the
    // frame after it.
    EXPECT_TRUE(notices_.log.empty());
    frames(1);
    EXPECT_EQ(notices_.log, Log{"stopped"});
    EXPECT_EQ(offsetX(), -2000);
}

TEST_F(ScrollViewTest, AFlingPastAnEndComesBackIntoRange) {
    down1({300, 300});
    move1({320, 300});
    // Four moves of 40 pull the content to 160, past its end at 0. The fling then adds 40, 38 and
    // 36.1, and its third step reaches 274.1, over the limit of 20% of 1280, which is 256. The way
    // back to 0 gives no second "stopped".
    for (int i = 1; i <= 4; ++i) {
        move1({320.0f + 40 * static_cast<float>(i), 300});
    }
    up1({480, 300});
    frames(10);
    EXPECT_EQ(notices_.log, Log{"stopped"});  // past 0 + 20% of the view, the fling ends
    frames(30);
    EXPECT_EQ(offsetX(), 0);
    EXPECT_EQ(notices_.log, Log{"stopped"});
}

TEST_F(ScrollViewTest, ASetBounceMarginEndsTheFlingThereAndSettlingBringsMovedContentBack) {
    // Replaces the limit of 20% of the view. Under that one, 256 points here, this slow fling
    // would not end at its second step.
    view_->setBounceMargin(50);
    down1({300, 300});
    move1({320, 300});
    move1({340, 300});  // 20 points a frame
    up1({340, 300});
    frames(1);
    EXPECT_TRUE(view_->isFlinging()) << "at " << offsetX();
    frames(1);
    EXPECT_EQ(notices_.log, Log{"stopped"});  // at 20 + 20 + 19: past the 50 points of margin
    frames(30);
    EXPECT_EQ(offsetX(), 0);

    // Content that an action moved past an end, with no finger on it, comes back when asked.
    view_->container()->setPosition({-4400, 0});
    // The container was moved directly, 60 points past the end at -4340, with no touch whose lift
    // could start the return. The call starts a gradual one, and isRelocating() stays true until
    // it is done.
    view_->settleIntoRange();
    EXPECT_TRUE(view_->isRelocating());
    frames(30);
    EXPECT_EQ(offsetX(), -4340);
    EXPECT_FALSE(view_->isRelocating());
}

TEST_F(ScrollViewTest, ContentPastAnEndComesBackWhenTheLastFingerGoesWithoutAFling) {
    struct Case {
        const char* name;
        std::function<void(ScrollViewTest&)> release;  // with the content past its end at 200
        std::size_t notices;                           // the tap's click; a cancel tells nothing
    };
    const std::vector<Case> cases = {
        {"a tap during the return",
         [](ScrollViewTest& t) {
             // The finger comes down two frames into an animated return. The content must still be
             // past its end after the lift, or the case would prove nothing; the assertion below
             // checks that.
             t.view_->setContentOffset({0, 0}, true);
             t.pass(2);
             t.down1({600, 300});
             t.up1({600, 300});
         },
         1},
        {"a cancelled drag",
         [](ScrollViewTest& t) {
             // The first 20 points mark the gesture and the next 20 scroll, so the cancel finds
             // the content further out than the 200 it began with.
             t.down1({600, 300});
             t.move1({620, 300});
             t.move1({640, 300});
             t.cancel1({640, 300});
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without animation the offset is set as given, even past the end; the view does not pull
        // it into range by itself.
        view_->setContentOffset({200, 0});
        c.release(*this);
        ASSERT_GT(offsetX(), 0);
        frames(30);
        EXPECT_EQ(offsetX(), 0);
        // No "stopped" is among the notices in either case: that one belongs to a drag that ended
        // by a lift, not to this return.
        EXPECT_EQ(notices_.log.size(), c.notices);
        notices_.log.clear();
    }
}

TEST_F(ScrollViewTest, RefusesTouchesByTheAcceptRule) {
    struct Case {
        const char* name;
        std::function<void(ScrollViewTest&)> arrange;
        Point touch;
        // Fingers put down by the case itself count too, so a refused touch leaves the number the
        // case arranged, not always 0.
        std::size_t held;  // fingers the view holds once the touch came down
    };
    const std::vector<Case> cases = {
        {"a visible view", [](ScrollViewTest&) {}, {640, 384}, 1},
        {"an invisible view", [](ScrollViewTest& t) { t.view_->setVisible(false); }, {640, 384}, 0},
        {"an invisible parent", [](ScrollViewTest& t) { t.holder_->setVisible(false); }, {640, 384}, 0},
        {"outside a smaller view",
         [](ScrollViewTest& t) {
             // The view now covers x from 100 to 500 and y from 100 to 400. The touch at (520,
             // 300) misses it by 20 points, yet would have hit the full-size view.
             t.view_->setViewSize({400, 300});
             t.view_->setPosition(100, 100);
         },
         {520, 300},
         0},
        {"inside a smaller view",
         [](ScrollViewTest& t) {
             // The same rectangle, with the touch at (480, 390) just inside its far corner.
             t.view_->setViewSize({400, 300});
             t.view_->setPosition(100, 100);
         },
         {480, 390},
         1},
        {"a third finger",
         [](ScrollViewTest& t) {
             t.down1({100, 100}, 7);
             t.down1({200, 100}, 8);
         },
         {640, 384},
         3},
        {"a fourth finger",
         [](ScrollViewTest& t) {
             // Three fingers are the most the view holds. The count is 3 as in the case above, but
             // here the touch under test is the one refused.
             t.down1({100, 100}, 7);
             t.down1({200, 100}, 8);
             t.down1({300, 100}, 9);
         },
         {640, 384},
         3},
        {"a gesture that moved",
         [](ScrollViewTest& t) {
             // Thirty points are well over the start threshold of 7, so the gesture is marked as
             // moved and a new finger can't join it.
             t.down1({100, 100}, 7);
             t.move1({130, 100}, 7);
         },
         {640, 384},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollViewTest& self = *this;
        c.arrange(self);
        down1(c.touch);
        EXPECT_EQ(view_->heldTouchCount(), c.held);
        // Fingers are cancelled, not lifted, because a lift would log a click and spoil the check
        // after the loop. Cancels go out for all four ids, whichever of them the case used.
        engine().touches().queueCancelled(1, c.touch);
        engine().touches().queueCancelled(7, c.touch);
        engine().touches().queueCancelled(8, c.touch);
        engine().touches().queueCancelled(9, c.touch);
        frames(1);
        ASSERT_EQ(view_->heldTouchCount(), 0u);
        // The cases share one view, so whatever a case may have hidden, shrunk or shifted is put
        // back before the next.
        view_->setVisible(true);
        holder_->setVisible(true);
        view_->setViewSize({1280, 768});
        view_->setPosition(0, 0);
        frames(60);
    }
    EXPECT_TRUE(notices_.log.empty()) << "a cancelled touch tells nothing";
}

TEST_F(ScrollViewTest, ASecondFingerBeforeTheContentMovedPinchesInsteadOfDragging) {
    // Gives the zoom room above 1 for the pinch below.
    view_->setMaxScale(2);
    view_->setContentOffset({-1000, 0});
    down1({500, 300}, 1);
    ASSERT_TRUE(view_->isDragging());
    // The second finger ends the drag that the first began. The distance between the two, 200
    // points, becomes the base of the zoom: 250 / 200 = 1.25.
    down1({700, 300}, 2);
    EXPECT_FALSE(view_->isDragging());
    move1({450, 300}, 1);  // the two fingers now 250 apart: zoom 1.25
    EXPECT_FLOAT_EQ(view_->zoomScale(), 1.25f);
    EXPECT_EQ(notices_.log, Log{"zoom"});
    up1({450, 300}, 1);
    up1({700, 300}, 2);
    // Neither finger moved the content: both lifts are taps.
    ASSERT_EQ(notices_.log.size(), 3u);
    // Only the start of each entry is compared, since the point after it is in content coordinates
    // and depends on where the zoom left the content.
    EXPECT_EQ(notices_.log[1].rfind("click", 0), 0u);
    EXPECT_EQ(notices_.log[2].rfind("click", 0), 0u);
}

TEST_F(ScrollViewTest, AThirdFingerMovesNothingAndItsLiftIsATap) {
    view_->setMaxScale(2);
    view_->setContentOffset({-1000, 0});
    down1({500, 300}, 1);
    down1({700, 300}, 2);
    down1({900, 300}, 3);
    ASSERT_EQ(view_->heldTouchCount(), 3u);
    // Long moves by two of the three fingers neither drag nor zoom, though the same moves would do
    // so with fewer fingers down.
    move1({300, 300}, 1);
    move1({1200, 300}, 3);
    EXPECT_EQ(offsetX(), -1000);
    EXPECT_EQ(view_->zoomScale(), 1);
    // The finger travelled 300 points, but its lift is still a tap because the content never
    // moved. It clicks at 1200 + 1000 = 2200, and the other two fingers stay held.
    up1({1200, 300}, 3);
    EXPECT_EQ(notices_.log, Log{"click 2200,300"});
    EXPECT_EQ(view_->heldTouchCount(), 2u);
}

}  // namespace
}  // namespace pantrio::test
