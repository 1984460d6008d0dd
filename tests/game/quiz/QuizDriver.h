#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tests/support/Sim.h"

namespace pantrio::test {

// Plays the word quiz in the simulator as a child would: waits for the lion to say the word, reads
// the answer pictures from the dump and touches them where they are drawn.
class QuizDriver {
public:
    explicit QuizDriver(Sim& sim) : sim_(sim) {}

    // From the booted main menu, straight into a quiz of this mode (no transition).
    void open(int mode);

    // Runs until the lion starts saying a word (at most `maxSeconds`); its number, 0 when none came.
    int waitForWord(double maxSeconds = 5.0);
    // Waits out the lion's saying, after which the pictures take touches.
    void waitUntilOpen();

    [[nodiscard]] NodeView layer();
    // The answer scene's pictures: their word numbers in tag order, and where they are drawn.
    struct Picture {
        int word;
        int tag;
        engine::Point where;
    };
    [[nodiscard]] std::vector<Picture> pictures();
    // Touches the picture of `word`, or (word 0) the first picture that is not `notWord`.
    void touchWord(int word);
    void touchWrong(int rightWord);

    // The hint board and the gold stars, from the dump.
    [[nodiscard]] std::optional<NodeView> hintBoard();
    [[nodiscard]] std::vector<bool> goldStars();

    // The number of a word sound ("pubcorn.mp3" is 6), 0 for another sound.
    [[nodiscard]] static int wordOfSound(const std::string& file);

private:
    Sim& sim_;
};

}  // namespace pantrio::test
