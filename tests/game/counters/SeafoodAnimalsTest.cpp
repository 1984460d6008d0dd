// The sea animals: their kinds (weight, speed, first way), the margins kept from the container's
// edges, the turns at the edges with their 2 s pause, and a kind the counter does not know.
#include <gtest/gtest.h>

#include "engine/scene/Node.h"
#include "tests/game/counters/SeafoodFixture.h"

namespace pantrio::test {
namespace {

// A container of the given width on the running counter, holding one animal of the kind.
struct Aquarium {
    Tank t;
    engine::Node* box = nullptr;

    TQAnimals* add(int kind, float width, engine::Point at, float animalWidth = 100) {
        if (box == nullptr) {
            box = engine::Node::create();
            t.counter().addChild(box, 1);
        }
        box->setContentSize({width, 300});
        TQAnimals* animal = TQAnimals::CreateSpriteWithFrameName("s94crab_swim1.png", width, kind, at);
        animal->setContentSize({animalWidth, 90});
        animal->setTag(kind);
        animal->moveStartAction();
        box->addChild(animal, 1);
        return animal;
    }
};

TEST(SeafoodAnimals, EachKindHasItsWeightSpeedAndFirstWay) {
    struct Row {
        int kind;
        int price;
        float speed;  // points a second, to the right when positive
    };
    const Row rows[] = {{101, 2, 35},  {102, 2, -60}, {103, 3, 75},  {104, 2, 40},
                        {105, 2, -35}, {106, 2, 60},  {107, 3, -75}, {108, 2, -40},
                        {109, 2, -40}, {110, 0, 0},   {100, 0, 0}};
    Aquarium a;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        TQAnimals* animal = a.add(row.kind, 744, {372, 150});
        EXPECT_EQ(animal->price(), row.price);
        const float x = animal->position().x;
        a.t.advance(1);
        EXPECT_NEAR(animal->position().x - x, row.speed, 0.01);
        animal->removeFromParent(true);
    }
}

TEST(SeafoodAnimals, TheMarginsComeFromTheSwimWidth) {
    struct Row {
        float width;
        int right;
        int left;
    };
    const Row rows[] = {{744, 20, 10},  {701, 20, 10}, {1023, 20, 10}, {700, 3, 3},
                        {1024, 45, 45}, {1025, 3, 3},  {392, 3, 3}};
    Aquarium a;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.width);
        TQAnimals* animal = a.add(101, row.width, {100, 100});
        EXPECT_EQ(animal->rightMargin(), row.right);
        EXPECT_EQ(animal->leftMargin(), row.left);
    }
}

TEST(SeafoodAnimals, ACrabOfAHundredTurnsAt674And60) {
    Aquarium a;
    TQAnimals* crab = a.add(101, 744, {600, 150});
    struct Turn {
        double at;
        float x;
    };
    std::vector<Turn> turns;
    bool flip = crab->isFlipX();
    while (a.t.sim.now() < a.t.opened + 40 && turns.size() < 2) {
        a.t.sim.frames(1);
        if (crab->isFlipX() != flip) {
            flip = crab->isFlipX();
            turns.push_back({a.t.sim.now(), crab->position().x});
        }
    }
    ASSERT_EQ(turns.size(), 2u);
    // A frame's way is 35 / 60 points: it turns in the first frame at or past the edge.
    EXPECT_GE(turns[0].x, 674);
    EXPECT_LT(turns[0].x, 674 + 35.0 / 60);
    EXPECT_LE(turns[1].x, 60);
    EXPECT_GT(turns[1].x, 60 - 35.0 / 60);
    EXPECT_NEAR(turns[1].at - turns[0].at, (674 - 60) / 35.0, 0.05);
}

TEST(SeafoodAnimals, AfterATurnItSwimsTwoSecondsWithoutLookingAtTheEdge) {
    Aquarium a;
    // Beyond the right edge from the start: it turns in the first frame of its edge test, 2 s
    // after it was made, and is still beyond the edge when its pause ends.
    TQAnimals* crab = a.add(101, 744, {700, 150});
    const double made = a.t.sim.now();
    std::vector<double> turns;
    bool flip = crab->isFlipX();
    while (a.t.sim.now() < made + 4.5) {
        a.t.sim.frames(1);
        if (crab->isFlipX() != flip) {
            flip = crab->isFlipX();
            turns.push_back(a.t.sim.now() - made);
            EXPECT_TRUE(crab->isTurning());
        }
    }
    ASSERT_EQ(turns.size(), 2u);
    EXPECT_NEAR(turns[0], 2.0, 1.5 / 60);
    EXPECT_NEAR(turns[1] - turns[0], 2.0, 1.5 / 60);
}

TEST(SeafoodAnimals, AKindTheCounterDoesNotKnowWeighsNothingAndStandsStill) {
    Aquarium a;
    TQAnimals* stranger = a.add(110, 744, {700, 150});
    EXPECT_EQ(stranger->price(), 0);
    a.t.advance(6);
    EXPECT_EQ(stranger->position(), engine::Point(700, 150));
}

}  // namespace
}  // namespace pantrio::test
