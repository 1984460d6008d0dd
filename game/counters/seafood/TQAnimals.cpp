/*
 * Swims a sea animal to and fro between two edges. initWithFrameName builds a move for either way
 * and a pause from the kind's row, and moveStartAction sets the first move going. Two seconds
 * after creation the per-frame update begins to compare the position with the edges and calls
 * turn, which swaps the moves and restarts the pause. isTurning_ keeps update quiet until
 * changeTurn ends that pause, so an animal still close to the edge is not turned back at once.
 */
#include "game/counters/seafood/TQAnimals.h"

#include <algorithm>
#include <iterator>

#include "engine/actions/Composite.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"

namespace pantrio {
namespace {

constexpr TQAnimals::Kind kKinds[] = {
    {101, 2, 35, true},   // crab
    {102, 2, 60, false},  // fish
    {103, 3, 75, true},   // lobster
    {104, 2, 40, true},   // clam
    {105, 2, 35, false},  // crab
    {106, 2, 60, true},   // fish
    {107, 3, 75, false},  // lobster
    {108, 2, 40, false},  // clam
    {109, 2, 40, false},  // clam
};

// The extra gap kept from the container's edges, by the container's width.
struct Margins {
    int right;
    int left;
};
// The test for 1024 is exact: that very width gets 45 on both sides. A width of 744 lies in the
// band above 700 and gets 20 and 10, while 700 or 1100 gets 3 and 3.
Margins marginsFor(float swimWidth) {
    if (swimWidth > 700 && swimWidth < 1024) {
        return {20, 10};
    }
    if (swimWidth == 1024) {
        return {45, 45};
    }
    return {3, 3};
}

constexpr float kTurnPause = 2.0f;
constexpr float kFirstEdgeTest = 2.0f;

}  // namespace

const TQAnimals::Kind* TQAnimals::kindRow(int kind) {
    const auto* row =
        std::find_if(std::begin(kKinds), std::end(kKinds), [kind](const Kind& k) { return k.kind == kind; });
    return row == std::end(kKinds) ? nullptr : row;
}

TQAnimals* TQAnimals::CreateSpriteWithFrameName(const std::string& frameName, float swimWidth, int kind,
                                                engine::Point position) {
    return engine::autoreleased(new TQAnimals(), [&](TQAnimals* animal) {
        return animal->initWithFrameName(frameName, swimWidth, kind, position);
    });
}

bool TQAnimals::initWithFrameName(const std::string& frameName, float swimWidth, int kind,
                                  engine::Point position) {
    if (!engine::Sprite::initWithFrameName(frameName)) {
        return false;
    }
    setPosition(position);
    kind_ = kind;
    swimWidth_ = swimWidth;
    const Kind* row = kindRow(kind);
    price_ = row != nullptr ? row->price : 0;
    const Margins margins = marginsFor(swimWidth);
    rightMargin_ = margins.right;
    leftMargin_ = margins.left;
    isTurning_ = false;
    animationName_.clear();
    if (row != nullptr && swimWidth > 0) {
        // The time follows from the width, so the speed stays the kind's own: 744 points at 75 a
        // second take 9.92 s.
        const float seconds = swimWidth / row->speed;
        leftMove_ = engine::MoveBy::create(seconds, {-swimWidth, 0});
        rightMove_ = engine::MoveBy::create(seconds, {swimWidth, 0});
    }
    turnPause_ = engine::Sequence::create(
        {engine::DelayTime::create(kTurnPause), engine::CallFunc::create([this] { changeTurn(); })});
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(kFirstEdgeTest), engine::CallFunc::create([this] { callUpdate(); })}));
    return true;
}

void TQAnimals::setAnimalProp(int count, const std::string& name) {
    frameCount_ = count;
    animationName_ = name;
}

void TQAnimals::moveStartAction() {
    const Kind* row = kindRow(kind_);
    if (row == nullptr) {
        return;
    }
    row->firstRight ? moveRight() : moveLeft();
}

void TQAnimals::moveLeft() {
    startMove(leftMove_.get());
}

void TQAnimals::moveRight() {
    startMove(rightMove_.get());
}

void TQAnimals::startMove(engine::Action* move) {
    // A kind that does not swim has no moves.
    if (move == nullptr) {
        return;
    }
    moveAction_ = move;
    runAction(move);
}

void TQAnimals::changeTurn() {
    isTurning_ = false;
}

void TQAnimals::callUpdate() {
    scheduleUpdate();
}

void TQAnimals::update(float /*dt*/) {
    if (isTurning_) {
        return;
    }
    const float halfWidth = contentSize().width / 2;
    // With a width of 744 and a picture 100 wide, the animal turns back at x = 744 - 50 - 20 =
    // 674, and on the left at 50 + 10 = 60.
    if (position().x >= swimWidth_ - halfWidth - static_cast<float>(rightMargin_)) {
        turn(false);
    }
    if (position().x <= halfWidth + static_cast<float>(leftMargin_)) {
        turn(true);
    }
}

// The action objects are reused, so the pause and the old move are stopped before one is run
// again. The flip is toggled, not set from toRight, so the picture must start out facing the way
// the animal first swims.
void TQAnimals::turn(bool toRight) {
    isTurning_ = true;
    stopAction(turnPause_.get());
    runAction(turnPause_.get());
    setFlipX(!isFlipX());
    if (moveAction_ != nullptr) {
        stopAction(moveAction_);
    }
    toRight ? moveRight() : moveLeft();
}

}  // namespace pantrio
