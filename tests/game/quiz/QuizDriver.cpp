/*
 * Plays the word quiz from what the simulator reports: word sounds come from the event log,
 * pictures and stars from scene dumps. A test calls open once, then for each question waitForWord,
 * waitUntilOpen and a touch; the number waitForWord returns is the one touchWord and touchWrong
 * take. Nothing is remembered between calls except the simulator itself, so each query dumps the
 * scene again and shows the current frame.
 */
#include "tests/game/quiz/QuizDriver.h"

#include <cstdio>

#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/engine/Engine.h"
#include "game/quiz/Fruits_TestLayer.h"
#include "game/quiz/QuizData.h"

namespace pantrio::test {

void QuizDriver::open(int mode) {
    sim_.advance(1.5);
    sim_.engine().director().replaceScene(Fruits_TestLayer::scene(mode));
    sim_.frames(1);
}

int QuizDriver::wordOfSound(const std::string& file) {
    for (int n = 1; n <= quiz::kWordCount; ++n) {
        if (file == quiz::wordSound(n)) {
            return n;
        }
    }
    return 0;
}

// Sounds from before this call do not count: call it before the word starts, or it waits for the
// next one and returns 0 after maxSeconds.
int QuizDriver::waitForWord(double maxSeconds) {
    const std::size_t mark = sim_.mark();
    int word = 0;
    sim_.advanceUntil(
        [&] {
            for (const Event& e : sim_.eventsSince(mark, "effect")) {
                if (int n = wordOfSound(e.str("file")); n != 0) {
                    word = n;
                    return true;
                }
            }
            return false;
        },
        maxSeconds);
    return word;
}

void QuizDriver::waitUntilOpen() {
    // The saying takes 1.1 s; the other 0.1 s is margin.
    sim_.advance(1.2);  // eleven frames of saying, 0.1 s each
}

NodeView QuizDriver::layer() {
    const Dump dump = sim_.dump();
    const auto children = dump.scene().children();
    return children.empty() ? NodeView(nullptr, nullptr) : children.front();
}

std::vector<QuizDriver::Picture> QuizDriver::pictures() {
    std::vector<Picture> out;
    for (const NodeView& child : layer().children()) {
        if (child.tag() != Fruits_TestLayer::kAnswerSceneTag || child.z() != 10) {
            continue;
        }
        for (const NodeView& picture : child.children()) {
            int n = 0;
            const std::string frame = picture.frame().value_or("");
            // "s98Img12.png" gives word 12; a child without such a frame name gives no number and
            // is skipped.
            if (std::sscanf(frame.c_str(), "s98Img%d.png", &n) == 1) {
                out.push_back({n, picture.tag(), picture.wpos()});
            }
        }
    }
    return out;
}

void QuizDriver::touchWord(int word) {
    for (const Picture& p : pictures()) {
        if (p.word == word) {
            sim_.tap(p.where.x, p.where.y);
            return;
        }
    }
    ADD_FAILURE() << "no picture of word " << word;
}

void QuizDriver::touchWrong(int rightWord) {
    for (const Picture& p : pictures()) {
        if (p.word != rightWord) {
            sim_.tap(p.where.x, p.where.y);
            return;
        }
    }
    ADD_FAILURE() << "no wrong picture";
}

// The board is returned even while it is hidden, so callers must ask visible() themselves.
std::optional<NodeView> QuizDriver::hintBoard() {
    for (const NodeView& child : layer().children()) {
        if (child.tag() == Fruits_TestLayer::kHintBoardTag && child.frame() == "s116board.png") {
            return child;
        }
    }
    return std::nullopt;
}

// One entry per star in child order, lit or not; empty when the layer has no gold stars node.
std::vector<bool> QuizDriver::goldStars() {
    std::vector<bool> out;
    for (const NodeView& child : layer().children()) {
        if (child.tag() == Fruits_TestLayer::kGoldStarsTag) {
            for (const NodeView& star : child.children()) {
                out.push_back(star.visible());
            }
        }
    }
    return out;
}

}  // namespace pantrio::test
