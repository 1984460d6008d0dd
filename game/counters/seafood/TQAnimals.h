#pragma once

#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Ptr.h"
#include "engine/scene/Sprite.h"

namespace engine {
class Action;
}

namespace pantrio {

// One sea animal of the seafood counter: a sprite that swims left and right across its container
// (the tank or the small glass), turns at the edges and carries its kind, its weight (which is its
// price) and the name of its swim frames.
//
//   TQAnimals* crab = TQAnimals::CreateSpriteWithFrameName("s94crab_swim1.png", 744, 101, {150, 130});
//   crab->setTag(101);
//   crab->setAnimalProp(3, "s94crab_swim");
//   crab->moveStartAction();
//   tank->addChild(crab, 1);
class TQAnimals : public engine::Sprite {
public:
    // One row a kind: its weight, its speed in points a second, and which way it swims first.
    struct Kind {
        int kind;
        int price;
        float speed;
        bool firstRight;
    };
    // The row of a kind; null for a kind the counter does not know (it weighs 0 and stands still).
    [[nodiscard]] static const Kind* kindRow(int kind);

    // A new animal; null if the sprite cannot be made.
    static TQAnimals* CreateSpriteWithFrameName(const std::string& frameName, float swimWidth, int kind,
                                                engine::Point position);
    bool initWithFrameName(const std::string& frameName, float swimWidth, int kind, engine::Point position);

    void setAnimalProp(int count, const std::string& name);
    [[nodiscard]] const std::string& getAnimationName() const { return animationName_; }
    [[nodiscard]] int frameCount() const { return frameCount_; }

    // Start a move across the whole swim width: the kind's first way, or left, or right.
    void moveStartAction();
    void moveLeft();
    void moveRight();
    // The end of the pause after a turn, in which no edge is tested.
    void changeTurn();
    // Starts the per-frame edge test (2 s after the animal is made).
    void callUpdate();
    // The edge test: turns at the container's edges, less the margins.
    void update(float dt) override;

    [[nodiscard]] int price() const { return price_; }
    [[nodiscard]] int kind() const { return kind_; }
    [[nodiscard]] float swimWidth() const { return swimWidth_; }
    [[nodiscard]] bool isTurning() const { return isTurning_; }
    [[nodiscard]] int rightMargin() const { return rightMargin_; }
    [[nodiscard]] int leftMargin() const { return leftMargin_; }

private:
    TQAnimals() = default;

    void turn(bool toRight);
    void startMove(engine::Action* move);

    float swimWidth_ = 0;
    int kind_ = 0;
    // The move now running: one of the two below, made once, so that a turn allocates nothing.
    engine::Action* moveAction_ = nullptr;
    engine::Ptr<engine::Action> leftMove_;
    engine::Ptr<engine::Action> rightMove_;
    engine::Ptr<engine::Action> turnPause_;
    bool isTurning_ = false;
    int rightMargin_ = 0;
    int leftMargin_ = 0;
    std::string animationName_;
    int frameCount_ = 0;
    int price_ = 0;
};

}  // namespace pantrio
