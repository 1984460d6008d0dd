// The word quiz: the questions and their pictures, the touch rules, the lion's sounds, the ways out
// and the end of a visit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

#include "engine/core/Rand48.h"
#include "game/quiz/QuizData.h"
#include "tests/game/GameTrace.h"
#include "tests/game/quiz/QuizDriver.h"

namespace pantrio::test {
namespace {

using Strings = std::vector<std::string>;

constexpr long long kClockStart = 1700000000;

Sim::Where file(const std::string& name) {
    return [name](const Event& e) { return e.str("file") == name; };
}

std::size_t count(Sim& sim, std::size_t since, const std::string& effect) {
    return sim.eventsSince(since, "effect", file(effect)).size();
}

sim::Options withSeed(std::uint32_t seed) {
    sim::Options options = Sim::defaultOptions();
    options.seed = seed;
    return options;
}

// Answers the current question right and waits for the lion's reaction to end.
void answerRight(QuizDriver& quiz, int word, Sim& sim) {
    quiz.touchWord(word);
    sim.advance(1.1);
}

TEST(WordQuiz, SixWordsAskedTwiceAmongDistinctPicturesOfThings) {
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Sim sim(withSeed(seed));
        QuizDriver quiz(sim);
        quiz.open(1);
        std::vector<int> asked;
        for (int question = 0; question < quiz::kQuestions; ++question) {
            SCOPED_TRACE("question " + std::to_string(question + 1));
            const int word = quiz.waitForWord();
            ASSERT_NE(word, 0);
            asked.push_back(word);
            const auto pictures = quiz.pictures();
            EXPECT_EQ(pictures.size(), question % quiz::kWordsPerVisit == 0 ? 3u : 4u);
            std::set<int> words;
            for (const auto& p : pictures) {
                words.insert(p.word);
                if (p.word != word) {
                    EXPECT_GE(p.word, 1);
                    EXPECT_LE(p.word, quiz::kPictureWords) << "a wrong picture of a word without a thing";
                }
            }
            EXPECT_EQ(words.size(), pictures.size()) << "a word twice among the answers";
            EXPECT_TRUE(words.contains(word));

            sim.advance(1.6);  // the hint shows 1.5 s after the word starts
            const auto board = quiz.hintBoard();
            ASSERT_TRUE(board);
            const bool firstPass = question < quiz::kWordsPerVisit;
            EXPECT_EQ(board->visible(), firstPass);
            if (firstPass) {
                ASSERT_EQ(board->children().size(), 2u);
                EXPECT_EQ(board->children()[0].frame(), quiz::pictureFrame(word));
                EXPECT_EQ(board->children()[1].frame(), quiz::wordFrame(word));
            } else {
                EXPECT_TRUE(board->children().empty());
            }
            answerRight(quiz, word, sim);
            EXPECT_FALSE(quiz.hintBoard()->visible()) << "the hint stays after a right answer";
            EXPECT_TRUE(quiz.hintBoard()->children().empty());
        }
        EXPECT_TRUE(std::equal(asked.begin(), asked.begin() + 6, asked.begin() + 6))
            << "the second pass asks other words or another order";
        EXPECT_EQ(std::set<int>(asked.begin(), asked.end()).size(), 6u);
    }
}

std::string pictureName(const NodeView& node) {
    return node.frame().value_or(node.file().value_or(""));
}

void expectAt(const NodeView& node, engine::Point where) {
    EXPECT_NEAR(node.pos().x, where.x, 0.01) << pictureName(node);
    EXPECT_NEAR(node.pos().y, where.y, 0.01) << pictureName(node);
}

struct Placed {
    const char* picture;
    int tag;
    int z;
    engine::Point where;
    float scaleX;
};

struct Scene {
    const char* frame;
    engine::Point where;
    float scaleX;
    std::vector<engine::Point> answers;  // tags 1, 2, 3, 4
    float pictureScale;
};

TEST(WordQuiz, TheQuizAndEachAnswerSceneAreLaidOutInPlace) {
    const Placed fixed[] = {
        {"S116bg.jpg", -1, 1, {640, 384}, 1.25f},   {"s116cloth.png", -1, 3, {640, 384}, 1.25f},
        {"pubmune.png", 0, 99, {64, 720}, 1.0f},    {"u13wait1.png", -1, 99, {172, 110}, 1.0f},
        {"s116board.png", 1, 99, {120, 335}, 1.0f},
    };
    const Scene scenes[] = {
        {"s116scene1.png", {720, 518}, 1.0f, {{103, 237}, {482, 235}, {250, 81}, {652, 87}}, 1.0f},
        {"s116scene2.png", {654, 444}, 1.25f, {{255, 328}, {625, 331}, {346, 95}, {761, 136}}, 1.0f},
        {"s116scene3.png", {684, 418}, 1.0f, {{106, 296}, {495, 326}, {270, 92}, {710, 146}}, 1.0f},
        {"s116scene4.png", {586, 342}, 1.0f, {{458, 518}, {665, 444}, {592, 264}, {365, 330}}, 1.0f},
        {"s116scene5.png", {640, 322}, 1.0f, {{164, 501}, {216, 299}, {122, 118}}, 0.8f},
    };

    Sim sim;
    QuizDriver quiz(sim);
    quiz.open(1);
    const NodeView layer = quiz.layer();
    for (const Placed& placed : fixed) {
        const auto node = layer.find([&](const NodeView& n) { return pictureName(n) == placed.picture; });
        ASSERT_TRUE(node) << placed.picture;
        EXPECT_EQ(node->tag(), placed.tag) << placed.picture;
        EXPECT_EQ(node->z(), placed.z) << placed.picture;
        EXPECT_FLOAT_EQ(node->scaleX(), placed.scaleX) << placed.picture;
        expectAt(*node, placed.where);
    }
    // Twelve grey slots in a row under the curtain's top, each with its hidden gold star above.
    for (const auto& [tag, z, picture, shown] :
         {std::tuple{777, 999, "star1.png", true}, std::tuple{778, 1000, "star2.png", false}}) {
        const auto batch = layer.byTag(tag);
        ASSERT_TRUE(batch);
        EXPECT_EQ(batch->z(), z);
        const auto stars = batch->children();
        ASSERT_EQ(stars.size(), 12u);
        for (int j = 0; j < 12; ++j) {
            EXPECT_EQ(stars[j].tag(), j + 1);
            EXPECT_EQ(pictureName(stars[j]), picture);
            EXPECT_EQ(stars[j].visible(), shown);
            expectAt(stars[j], {180.0f + 90.0f * static_cast<float>(j), 722});
        }
    }

    // Every style turns up within a few questions; each is drawn at its place.
    std::set<std::string> seen;
    for (int question = 0; question < quiz::kQuestions && seen.size() < 5; ++question) {
        const int word = quiz.waitForWord();
        const auto frame = quiz.layer().find([](const NodeView& n) { return n.tag() == 2 && n.z() == 10; });
        ASSERT_TRUE(frame);
        const auto style = std::find_if(std::begin(scenes), std::end(scenes),
                                        [&](const Scene& s) { return pictureName(*frame) == s.frame; });
        ASSERT_NE(style, std::end(scenes)) << pictureName(*frame);
        seen.insert(style->frame);
        expectAt(*frame, style->where);
        EXPECT_FLOAT_EQ(frame->scaleX(), style->scaleX);
        const auto pictures = frame->children();
        ASSERT_EQ(pictures.size(), style->answers.size());
        for (std::size_t k = 0; k < pictures.size(); ++k) {
            EXPECT_EQ(pictures[k].tag(), static_cast<int>(k) + 1);
            EXPECT_EQ(pictures[k].z(), 1);
            EXPECT_FLOAT_EQ(pictures[k].scaleX(), style->pictureScale);
            EXPECT_FLOAT_EQ(pictures[k].scaleY(), style->pictureScale);
            expectAt(pictures[k], style->answers[k]);
        }
        quiz.waitUntilOpen();
        answerRight(quiz, word, sim);
    }
    EXPECT_EQ(seen.size(), 5u) << "not every answer scene came up";
}

TEST(WordQuiz, TwelveRightAnswersFillEverySlotAndTheResultShowsTwelve) {
    Sim sim;
    QuizDriver quiz(sim);
    quiz.open(1);
    for (int question = 0; question < quiz::kQuestions; ++question) {
        const int word = quiz.waitForWord();
        quiz.waitUntilOpen();
        // A second touch on the right picture in the same question counts nothing more.
        const std::size_t mark = sim.mark();
        quiz.touchWord(word);
        quiz.touchWord(word);
        EXPECT_EQ(count(sim, mark, "s65right.mp3"), 1u);
        sim.advance(1.0);
    }
    const std::size_t mark = sim.mark();
    sim.advance(2.5);  // the last star lands; the result layer rolls up its number
    const auto stars = quiz.goldStars();
    EXPECT_EQ(stars, std::vector<bool>(12, true));
    const auto win = quiz.layer().byType("MyWinLayer");
    ASSERT_TRUE(win) << "no result layer after the last question";
    EXPECT_EQ(count(sim, mark, "winGame/numVoid.mp3"), 1u);

    // Continue starts a new quiz in mode 1, without a transition.
    const std::size_t before = sim.mark();
    sim.tap(500, 120);
    sim.frames(2);
    const auto changes = sim.eventsSince(before, "scene");
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].str("layer"), "Fruits_TestLayer");
    EXPECT_EQ(changes[0].str("transition"), "none");
}

// A right answer's star starts under the finger, turns twice on its 2 s jump and lights its own slot.
TEST(WordQuiz, TheStarOfARightAnswerJumpsIntoItsSlot) {
    Sim sim;
    QuizDriver quiz(sim);
    quiz.open(1);
    int word = quiz.waitForWord();
    for (int question = 0; question < 2; ++question) {
        SCOPED_TRACE("question " + std::to_string(question + 1));
        quiz.waitUntilOpen();
        engine::Point touched{};
        for (const auto& p : quiz.pictures()) {
            if (p.word == word) {
                touched = {p.where.x + 20, p.where.y - 10};  // off the picture's centre
            }
        }
        const std::size_t mark = sim.mark();
        sim.down(touched.x, touched.y);
        auto star = [&] { return quiz.layer().byTag(100 + question); };
        ASSERT_TRUE(star());
        EXPECT_EQ(star()->z(), 1000);
        EXPECT_EQ(star()->file(), "star2.png");
        EXPECT_NEAR(star()->pos().x, touched.x, 0.01) << "the star starts where the finger is";
        EXPECT_NEAR(star()->pos().y, touched.y, 0.01);
        sim.up(touched.x, touched.y);
        sim.advance(1.0);
        EXPECT_NEAR(star()->rot(), 360, 12);
        sim.advance(0.9);
        ASSERT_TRUE(star()) << "the star landed early";
        EXPECT_FALSE(quiz.goldStars().at(static_cast<std::size_t>(question)));
        sim.advance(0.15);  // the landing, with the next word said at the same moment
        EXPECT_FALSE(star()) << "the star is still there after landing";
        const auto gold = quiz.goldStars();
        for (std::size_t slot = 0; slot < gold.size(); ++slot) {
            EXPECT_EQ(gold[slot], static_cast<int>(slot) <= question) << "slot " << slot + 1;
        }
        word = 0;
        for (const Event& e : sim.eventsSince(mark, "effect")) {
            word = std::max(word, QuizDriver::wordOfSound(e.str("file")));
        }
    }
}

TEST(WordQuiz, TouchesOutOfTurnAreClaimedAndIgnored) {
    Sim sim;
    QuizDriver quiz(sim);
    quiz.open(1);
    int word = quiz.waitForWord();

    // While the lion says the word, the right picture answers nothing.
    std::size_t mark = sim.mark();
    sim.advance(0.3);
    quiz.touchWord(word);
    EXPECT_EQ(count(sim, mark, "s65right.mp3"), 0u);

    // A first wrong touch leaves the question open; a second ends it, with no star.
    quiz.waitUntilOpen();
    mark = sim.mark();
    quiz.touchWrong(word);
    EXPECT_EQ(count(sim, mark, "s65wrong.mp3"), 1u);
    sim.advance(0.5);
    quiz.touchWrong(word);
    EXPECT_EQ(count(sim, mark, "s65wrong.mp3"), 2u);
    quiz.touchWord(word);  // too late now
    quiz.touchWrong(word);
    EXPECT_EQ(count(sim, mark, "s65right.mp3"), 0u);
    EXPECT_EQ(count(sim, mark, "s65wrong.mp3"), 2u);

    // The sad lion, then the next word; the first slot stays grey and the hint is gone.
    const int second = quiz.waitForWord();
    EXPECT_NE(second, 0);
    EXPECT_FALSE(quiz.goldStars().at(0));
    EXPECT_FALSE(quiz.hintBoard()->visible());

    // One wrong, then right: the star flies to the second slot.
    quiz.waitUntilOpen();
    quiz.touchWrong(second);
    sim.advance(0.5);
    mark = sim.mark();
    quiz.touchWord(second);
    EXPECT_EQ(count(sim, mark, "s65right.mp3"), 1u);
    // After a right answer, until the next word, nothing answers.
    quiz.touchWrong(second);
    EXPECT_EQ(count(sim, mark, "s65wrong.mp3"), 0u);
    sim.advance(2.2);
    const auto stars = quiz.goldStars();
    EXPECT_FALSE(stars.at(0));
    EXPECT_TRUE(stars.at(1));
}

TEST(WordQuiz, TheLionsEvenOddsSoundsFollowTheClockSeededGenerator) {
    Sim sim;
    QuizDriver quiz(sim);
    quiz.open(1);
    for (int question = 0; question < 4; ++question) {
        const int word = quiz.waitForWord();
        quiz.waitUntilOpen();
        const std::size_t mark = sim.mark();
        // A wrong touch first (no, no, no or oh), then the right one (well done or good).
        quiz.touchWrong(word);
        sim.advance(0.5);
        quiz.touchWord(word);
        const auto sounds = sim.eventsSince(mark, "effect", [](const Event& e) {
            const std::string f = e.str("file");
            return f == "s65nonono.mp3" || f == "s65aoh.mp3" || f == "s65welldone.mp3" || f == "s65good.mp3";
        });
        ASSERT_EQ(sounds.size(), 2u);
        for (const Event& sound : sounds) {
            // The generator is seeded with the clock (seconds) of the frame that chose.
            const long seconds =
                static_cast<long>(kClockStart + static_cast<long long>(std::floor(sound.t())));
            const bool first = engine::Rand48(seconds).next() % 20 >= 10;
            const bool wrong = sound.str("file") == "s65nonono.mp3" || sound.str("file") == "s65aoh.mp3";
            const std::string expected = wrong ? (first ? "s65nonono.mp3" : "s65aoh.mp3")
                                               : (first ? "s65welldone.mp3" : "s65good.mp3");
            EXPECT_EQ(sound.str("file"), expected) << "at t " << sound.t();
        }
        sim.advance(1.0);
    }
}

// The lion's frames over a question, one entry per 0.1 s animation frame ("s65say3"): recorded every
// simulator frame, a frame held for k tenths of a second becomes k entries.
class LionFilm {
public:
    LionFilm(Sim& sim, QuizDriver& quiz) : sim_(sim), quiz_(quiz) {}

    void run(double seconds) {
        for (long n = std::lround(seconds * 60); n > 0; --n) {
            sim_.frames(1);
            record();
        }
    }
    void tap(engine::Point at) {
        sim_.down(at.x, at.y);
        record();
        sim_.up(at.x, at.y);
        record();
    }
    // Consecutive equal names, each run of r simulator frames taken as round(r / 6) tenths; a frame
    // shown for less than 0.05 s was cut short by a touch and is left out.
    [[nodiscard]] std::string tenths() const {
        std::string out;
        for (std::size_t i = 0; i < seen_.size();) {
            std::size_t j = i;
            while (j < seen_.size() && seen_[j] == seen_[i]) {
                ++j;
            }
            for (long k = std::lround(static_cast<double>(j - i) / 6.0); k > 0; --k) {
                out += (out.empty() ? "" : " ") + seen_[i];
            }
            i = j;
        }
        return out;
    }

private:
    void record() {
        for (const NodeView& child : quiz_.layer().children()) {
            if (child.z() == 99 && child.tag() == -1) {
                std::string frame = child.frame().value_or("?");
                seen_.push_back(frame.substr(0, frame.size() - 4));  // without ".png"
                return;
            }
        }
        seen_.emplace_back("no lion");
    }

    Sim& sim_;
    QuizDriver& quiz_;
    Strings seen_;
};

Strings frames(const std::string& base, const std::vector<int>& numbers) {
    Strings out;
    for (int n : numbers) {
        out.push_back(base + std::to_string(n));
    }
    return out;
}

std::string joined(const Strings& names) {
    std::string out;
    for (const std::string& name : names) {
        out += (out.empty() ? "" : " ") + name;
    }
    return out;
}

Strings upTo(const std::string& base, int count) {
    std::vector<int> numbers;
    for (int n = 1; n <= count; ++n) {
        numbers.push_back(n);
    }
    return frames(base, numbers);
}

TEST(WordQuiz, TheLionPlaysEachReactionWholeAtATenthOfASecondAFrame) {
    Sim sim;
    QuizDriver quiz(sim);
    quiz.open(1);
    LionFilm film(sim, quiz);
    auto pictureOf = [&](bool right, int word) {
        for (const auto& p : quiz.pictures()) {
            if ((p.word == word) == right) {
                return p.where;
            }
        }
        ADD_FAILURE() << "no such picture";
        return engine::Point{};
    };

    const std::size_t start = sim.mark();
    film.run(2.3);  // waits 1 s, says the first word in 1.1 s, waits
    const auto said = sim.eventsSince(start, "effect");
    ASSERT_EQ(said.size(), 1u);
    const int first = QuizDriver::wordOfSound(said[0].str("file"));
    const std::size_t pointed = sim.mark();
    film.tap({172, 110});  // the lion himself
    EXPECT_EQ(effects(sim, pointed), Strings{"s65pointlion.mp3"});
    film.run(1.0);
    film.tap(pictureOf(false, first));
    film.run(0.6);
    film.tap(pictureOf(false, first));            // the second wrong touch ends the question
    film.run(0.4 + 0.4 + 0.5 + 1.0 + 1.1 + 0.2);  // no, sad, a pause, the next word said
    const auto next = sim.eventsSince(
        pointed, "effect", [](const Event& e) { return QuizDriver::wordOfSound(e.str("file")) != 0; });
    ASSERT_EQ(next.size(), 1u);
    film.tap(pictureOf(true, QuizDriver::wordOfSound(next[0].str("file"))));
    film.run(1.0 + 1.0 + 1.1);  // happy, a pause, the third word said

    Strings expected;
    auto add = [&](const Strings& part) { expected.insert(expected.end(), part.begin(), part.end()); };
    // The waiting loop's start, until the next touch cuts it short: 0.2 s after the first word, about
    // 0.3 s after each reaction (the runs above outlast the reactions by that much).
    const Strings waitStart = upTo("u13wait", 3);
    add(upTo("u13wait", 10));
    add(upTo("s65say", 11));
    add(upTo("u13wait", 2));
    add(upTo("s65point", 8));
    add(waitStart);
    add(upTo("s65no", 4));
    add(waitStart);
    add(upTo("s65no", 4));
    add(upTo("s65sad", 4));
    add(Strings(5, "s65sad4"));  // held through the half-second pause
    add(upTo("u13wait", 10));
    add(upTo("s65say", 11));
    add(waitStart);
    add(upTo("s65happy", 10));
    add(upTo("u13wait", 10));
    add(upTo("s65say", 11));
    EXPECT_EQ(film.tenths(), joined(expected));
}

// The waiting loop itself: 1..10, 10 held once more, then 10..1, and again.
TEST(WordQuiz, TheWaitingLionLoopsTwentyOneFrames) {
    Sim sim;
    QuizDriver quiz(sim);
    quiz.open(1);
    quiz.waitForWord();
    sim.advance(1.1);
    LionFilm film(sim, quiz);
    film.run(4.2);
    Strings loop = frames("u13wait", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1});
    Strings expected = loop;
    expected.insert(expected.end(), loop.begin(), loop.end());
    EXPECT_EQ(film.tenths(), joined(expected));
}

struct WayOut {
    int mode;
    bool backKey;
    const char* layer;
};

// The corner silences the quiz before it leaves; the back key plays its sound and leaves the music to
// the next scene, which starts its own.
TEST(WordQuiz, TheBackCornerAndTheBackKeyLeadByMode) {
    for (const WayOut& way : {WayOut{1, false, "TQMainLayer"}, WayOut{2, false, "NewChooseLayer"},
                              WayOut{1, true, "TQMainLayer"}, WayOut{2, true, "NewChooseLayer"}}) {
        SCOPED_TRACE(std::string(way.layer) + (way.backKey ? " by the back key" : " by the corner"));
        Sim sim;
        QuizDriver quiz(sim);
        quiz.open(way.mode);
        quiz.waitForWord();
        sim.advance(0.2);  // the lion is still saying the word: the way out works at all times
        const std::size_t mark = sim.mark();
        if (way.backKey) {
            sim.back();
        } else {
            sim.tap(64, 720);
        }
        sim.frames(2);
        EXPECT_EQ(sceneChanges(sim, mark), Strings{std::string("replace ") + way.layer});
        const auto changes = sim.eventsSince(mark, "scene");
        ASSERT_FALSE(changes.empty());
        EXPECT_EQ(changes[0].str("transition"), "none");

        // What the way out did to the sound (the next scene's music starting is its own).
        std::vector<std::string> sound;
        for (const Event& e : sim.eventsSince(mark)) {
            if (e.ev() == "effect") {
                sound.push_back(e.str("file"));
            } else if (e.ev() == "effects-stop" || (e.ev() == "music" && e.str("op") == "stop")) {
                sound.push_back(e.ev() == "music" ? "music stop" : e.ev());
            }
        }
        const Strings expected =
            way.backKey ? Strings{"basebackaudio.mp3"} : Strings{"effects-stop", "music stop"};
        EXPECT_EQ(sound, expected);
    }
}

TEST(WordQuiz, TwoWrongAnswersOnTheLastQuestionEndInTheResultWhoseCornerStillWorks) {
    Sim sim;
    QuizDriver quiz(sim);
    quiz.open(1);
    for (int question = 0; question < quiz::kQuestions - 1; ++question) {
        const int word = quiz.waitForWord();
        quiz.waitUntilOpen();
        quiz.touchWrong(word);
        sim.advance(0.5);
        quiz.touchWrong(word);
        sim.advance(1.0);
    }
    const int last = quiz.waitForWord();
    quiz.waitUntilOpen();
    quiz.touchWrong(last);
    sim.advance(0.5);
    const std::size_t mark = sim.mark();
    quiz.touchWrong(last);
    sim.advance(0.6);  // no, no, no (0.4 s), then the sad lion
    EXPECT_FALSE(quiz.layer().byType("MyWinLayer")) << "the result came before the sad lion";
    sim.advance(0.8);  // sad (0.4 s from 0.4 s on), then 0.5 s
    const auto win = quiz.layer().byType("MyWinLayer");
    ASSERT_TRUE(win);
    EXPECT_TRUE(win->byTag(1003).has_value()) << "no face for no right answer";
    EXPECT_EQ(win->byTag(1004)->file(), "winGame/nuli.png");
    EXPECT_FALSE(win->byTag(1005)) << "a number for no right answer";
    EXPECT_EQ(quiz.goldStars(), std::vector<bool>(12, false));
    EXPECT_FALSE(sim.eventsSince(mark, "effects-stop").empty());

    // The result layer takes no touches: the quiz's back corner still answers under it.
    const std::size_t before = sim.mark();
    sim.tap(64, 720);
    sim.frames(2);
    EXPECT_EQ(sceneChanges(sim, before), Strings{"replace TQMainLayer"});
}

}  // namespace
}  // namespace pantrio::test
