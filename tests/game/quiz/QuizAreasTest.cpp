// The word quiz's touch areas, as it states them for the player's F4: the back corner at all times,
// and while the pictures take an answer the lion and each picture, holding the points the tests
// touch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/quiz/QuizData.h"
#include "tests/game/GameTrace.h"
#include "tests/game/StatedAreas.h"
#include "tests/game/quiz/QuizDriver.h"

namespace pantrio::test {
namespace {

using Names = std::vector<std::string>;

constexpr engine::Point kBackCorner{64, 720};
constexpr engine::Point kLion{172, 110};

Names namesOf(const std::vector<TouchArea>& areas) {
    Names names;
    for (const TouchArea& area : areas) {
        names.push_back(area.name);
        EXPECT_EQ(area.kind, TouchArea::Kind::Tap) << area.name << ": the quiz takes no drop";
    }
    return names;
}

std::size_t said(Sim& sim, std::size_t mark, const std::string& effect) {
    return sim.eventsSince(mark, "effect", [&effect](const Event& e) { return e.str("file") == effect; })
        .size();
}

// Every question of a visit, its answer scenes of every style, and the result at the end.
TEST(QuizAreas, TheBackCornerAlwaysAndWhileAnsweringTheLionAndEachPictureWhereTheTestsTouch) {
    Sim sim;
    QuizDriver quiz(sim);
    quiz.open(1);
    for (int question = 0; question < quiz::kQuestions; ++question) {
        SCOPED_TRACE("question " + std::to_string(question + 1));
        const int word = quiz.waitForWord();
        ASSERT_NE(word, 0);
        EXPECT_EQ(namesOf(statedAreas(sim)), Names{"back"}) << "while the lion says the word";
        quiz.waitUntilOpen();
        const auto areas = statedAreas(sim);
        EXPECT_EQ(areasAt(areas, kBackCorner), Names{"back"});
        EXPECT_EQ(areasAt(areas, kLion), Names{"lion"});
        const auto pictures = quiz.pictures();
        EXPECT_EQ(namesOf(areas).size(), pictures.size() + 2);
        for (const QuizDriver::Picture& p : pictures) {
            EXPECT_EQ(areasAt(areas, p.where),
                      Names{"answer " + std::to_string(p.tag) + (p.word == word ? ", right" : "")});
        }
        quiz.touchWord(word);
        EXPECT_EQ(namesOf(statedAreas(sim)), Names{"back"}) << "after the right answer";
        sim.advance(1.0);
    }
    sim.advance(2.5);
    ASSERT_TRUE(quiz.layer().byType("MyWinLayer"));
    // The continue button is a button, which the player draws by itself.
    EXPECT_EQ(namesOf(statedAreas(sim)), Names{"back"}) << "under the result";
}

// The drawn picture is the rule's: a touch just inside the right picture's edge answers right, and
// one just outside it, on no other picture, answers nothing.
TEST(QuizAreas, ATouchJustInsideTheRightPicturesDrawnEdgeAnswersAndJustOutsideItNot) {
    Sim sim;
    QuizDriver quiz(sim);
    quiz.open(1);
    ASSERT_NE(quiz.waitForWord(), 0);
    quiz.waitUntilOpen();
    const auto areas = statedAreas(sim);
    const TouchArea* right = nullptr;
    for (const TouchArea& area : areas) {
        if (area.name.ends_with(", right")) {
            right = &area;
        }
    }
    ASSERT_NE(right, nullptr);
    const engine::Rect r = right->rect;
    const engine::Point outsides[] = {{r.minX() - 1, r.midY()},
                                      {r.maxX() + 1, r.midY()},
                                      {r.midX(), r.minY() - 1},
                                      {r.midX(), r.maxY() + 1}};
    const engine::Point* outside = nullptr;
    for (const engine::Point& p : outsides) {
        if (outside == nullptr && areasAt(areas, p).empty()) {
            outside = &p;
        }
    }
    ASSERT_NE(outside, nullptr) << "the right picture is walled in by others";
    std::size_t mark = sim.mark();
    sim.tap(outside->x, outside->y);
    EXPECT_EQ(said(sim, mark, "s65right.mp3") + said(sim, mark, "s65wrong.mp3"), 0u);

    const engine::Point inside{r.maxX() - 1, r.minY() + 1};
    ASSERT_EQ(areasAt(areas, inside), Names{right->name});
    mark = sim.mark();
    sim.tap(inside.x, inside.y);
    EXPECT_EQ(said(sim, mark, "s65right.mp3"), 1u);
}

}  // namespace
}  // namespace pantrio::test
