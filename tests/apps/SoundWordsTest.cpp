// Sounds you can see: the word a sound speaks, and --verbose naming every sound that starts.
#include "apps/pantrio-sim/SoundWords.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "game/quiz/QuizData.h"
#include "tests/support/Sim.h"

namespace {

using pantrio::sim::soundLine;
using pantrio::sim::spokenWord;

// The expected word is more than the file name cut down: pubcakepop.mp3 gains a space and
// s91Deserts.mp3 must read "desserts". An empty word means that the sound speaks none.
TEST(SoundWords, WordSoundsGiveTheirWordAndOtherSoundsNone) {
    const struct {
        const char* file;
        const char* word;
    } cases[] = {
        {"pubtomato.mp3", "tomato"},
        {"pubcakepop.mp3", "cake pop"},
        {"pubteddybear.mp3", "teddy bear"},
        {"s91Seafood.mp3", "seafood"},
        {"s91Deserts.mp3", "desserts"},
        {"pubclick.mp3", ""},
        {"pubclickBig.wav", ""},
        {"publionhappy2.mp3", ""},
        {"pubweightlimit.mp3", ""},
        {"homebackmusic.mp3", ""},
        {"s97two.mp3", ""},
        {"pub.mp3", ""},
        {"pub2.mp3", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(spokenWord(c.file), c.word) << c.file;
    }
    // Every word the quiz says can be read.
    for (int n = 1; n <= pantrio::quiz::kWordCount; ++n) {
        // Word numbers start at 1, so the loop includes kWordCount itself. The file name is
        // printed because the number alone would not tell which sound lacks a word.
        EXPECT_FALSE(spokenWord(pantrio::quiz::wordSound(n)).empty()) << pantrio::quiz::wordSound(n);
    }
    // Three decimals for the time, and the last argument picks "music" or "effect". Only a sound
    // with a word ends in a quoted one.
    EXPECT_EQ(soundLine(1.25, "pubtomato.mp3", false), "sound 1.250 s effect pubtomato.mp3 \"tomato\"");
    EXPECT_EQ(soundLine(0.017, "homebackmusic.mp3", true), "sound 0.017 s music homebackmusic.mp3");
}

// The listening quiz followed without sound: each effect and music of the trace has its line.
TEST(SoundWords, VerboseNamesEverySoundThatStartsWithItsTime) {
    pantrio::sim::Options options = pantrio::test::Sim::defaultOptions();
    options.verbose = true;
    pantrio::test::Sim sim(options);
    ASSERT_TRUE(sim.run("wait 1.5\ntap 154 487\nwait 5"));  // the quiz button
    std::vector<std::string> expected;
    for (const auto& e : sim.events()) {
        // A music event counts only when its op is "play", since any other op starts no sound.
        if (e.str("ev") == "effect" || (e.str("ev") == "music" && e.str("op") == "play")) {
            expected.push_back("pantrio-sim: " + soundLine(e.t(), e.str("file"), e.str("ev") == "music"));
        }
    }
    std::vector<std::string> said;
    std::istringstream notes(sim.notes());
    for (std::string line; std::getline(notes, line);) {
        // Searching backwards from position 0 can match only at the start of the line, so this is
        // a prefix test.
        if (line.rfind("pantrio-sim: sound ", 0) == 0) {
            said.push_back(line);
        }
    }
    // Comparing whole lists also checks order and number: a sound said twice or left out fails.
    EXPECT_EQ(said, expected);
    bool word = false;
    for (const std::string& line : said) {
        // soundLine closes a spoken word with a quote, so the last character tells whether the
        // line has one. No kept line is empty, because each begins with the prefix.
        word = word || line.back() == '"';
    }
    EXPECT_TRUE(word) << "the quiz said no word in five seconds";
}

}  // namespace
