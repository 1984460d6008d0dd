// What the application object keeps between counter visits during one run.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/core/Values.h"
#include "game/app/GameApplication.h"
#include "game/app/toolkit/OpeningVideo.h"
#include "game/app/toolkit/VisitState.h"
#include "tests/support/Sim.h"

namespace pantrio::test {
namespace {

using Strings = std::vector<std::string>;

// Makes a new text object for each string, so two lists with equal words still hold different
// objects.
engine::RefArray* texts(const Strings& values) {
    engine::RefArray* list = engine::RefArray::create();
    for (const std::string& v : values) {
        list->add(engine::Text::create(v));
    }
    return list;
}

// Reads the words back in list order. Every entry has to be a Text: for anything else the cast
// gives null, which is used unchecked.
Strings contents(const engine::RefArray* list) {
    Strings out;
    for (engine::Ref* entry : *list) {
        out.push_back(dynamic_cast<engine::Text*>(entry)->value());
    }
    return out;
}

TEST(SharedState, FreshRunStartsClean) {
    // The first run leaves state behind; the second boot must not see it.
    {
        // The inner block ends this run before the second one boots. The application is then asked
        // for again, as the first pointer belongs to the run that is over.
        Sim first;
        GameApplication* app = GameApplication::sharedApplication();
        ASSERT_NE(app, nullptr);
        app->setfristVscenejudage(false);
        app->setfristFscenejudage(false);
        app->setShortToyOneTag(3);
        app->setShortToyTwoTag(5);
        app->setVegetable(texts({"1"}));
        app->setFruits(texts({"2"}));
        app->setFood(texts({"7"}));
    }
    Sim sim;
    GameApplication* app = GameApplication::sharedApplication();
    ASSERT_NE(app, nullptr);
    EXPECT_TRUE(app->getfristVscenejudage());
    EXPECT_TRUE(app->getfristFscenejudage());
    // -1 stands for no toy chosen in these tags, unlike the 3 and 5 left by the first run.
    EXPECT_EQ(app->getShortToyOneTag(), -1);
    EXPECT_EQ(app->getShortToyTwoTag(), -1);
    EXPECT_TRUE(app->getVegetable()->empty());
    EXPECT_TRUE(app->getFruits()->empty());
    EXPECT_TRUE(app->getFood()->empty());
}

TEST(SharedState, TheFloorsBelowReachTheApplicationsStateWithoutIt) {
    // No game made yet: nothing to reach.
    EXPECT_EQ(VisitState::shared(), nullptr);
    EXPECT_EQ(OpeningVideo::shared(), nullptr);
    Sim sim;
    GameApplication* app = GameApplication::sharedApplication();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(VisitState::shared(), static_cast<VisitState*>(app));
    EXPECT_EQ(OpeningVideo::shared(), static_cast<OpeningVideo*>(app));
    // What a counter writes through the ground floor the application reads, and the other way.
    VisitState::shared()->setShortToyTwoTag(4);
    EXPECT_EQ(app->getShortToyTwoTag(), 4);
    app->setFood(texts({"3"}));
    EXPECT_EQ(contents(VisitState::shared()->getFood()), Strings{"3"});
}

struct ListAccess {
    const char* name;
    // The lists live in the application's visit state, so the accessors are that base's members.
    void (VisitState::*set)(const engine::RefArray*);
    engine::RefArray* (VisitState::*get)() const;
};

void PrintTo(const ListAccess& list, std::ostream* out) {
    *out << list.name;
}

class SharedLists : public testing::TestWithParam<ListAccess> {};

TEST_P(SharedLists, SetterReplacesTheContentsOfTheSameList) {
    Sim sim;
    ASSERT_NE(GameApplication::sharedApplication(), nullptr);
    VisitState* app = GameApplication::sharedApplication();
    const ListAccess& list = GetParam();
    engine::RefArray* held = (app->*list.get)();

    (app->*list.set)(texts({"4", "1", "6"}));
    EXPECT_EQ(contents(held), (Strings{"4", "1", "6"}));
    EXPECT_EQ((app->*list.get)(), held) << "the held list is refilled, never replaced";

    // The very text objects handed over are kept.
    engine::RefArray* given = texts({"2", "5"});
    (app->*list.set)(given);
    EXPECT_EQ(contents(held), (Strings{"2", "5"}));
    EXPECT_EQ(held->at(0), given->at(0));

    // Handing back the held list itself keeps it as it is.
    (app->*list.set)(held);
    EXPECT_EQ(contents(held), (Strings{"2", "5"}));

    (app->*list.set)(texts({}));
    EXPECT_TRUE(held->empty());
}

INSTANTIATE_TEST_SUITE_P(EveryList, SharedLists,
                         testing::Values(ListAccess{"vegetable", &VisitState::setVegetable,
                                                    &VisitState::getVegetable},
                                         ListAccess{"fruits", &VisitState::setFruits, &VisitState::getFruits},
                                         ListAccess{"food", &VisitState::setFood, &VisitState::getFood}),
                         [](const testing::TestParamInfo<ListAccess>& param) { return param.param.name; });

}  // namespace
}  // namespace pantrio::test
