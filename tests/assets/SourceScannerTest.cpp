/*
 * Feeds small pieces of C++ source, written as strings, to the literal scanner and the asset
 * checker and compares what comes back. The first tests look at the scanner alone: the text it
 * recovers, then the call, argument and line it ties to each literal. The later ones chain both
 * steps, scanning a one-line source and checking its literals against a small index built in
 * memory, so no pack folder is read. Accepted sources must give no finding, while rejected ones
 * must give a first finding with the expected wording.
 */
#include <gtest/gtest.h>

#include "SourceScanner.h"

namespace {

using assetcheck::AssetIndex;
using assetcheck::checkLiterals;
using assetcheck::Literal;
using assetcheck::scanLiterals;

// Keeps text and order but drops line, callee and argument, so a case needs to spell out only the
// strings it expects.
std::vector<std::string> texts(const std::vector<Literal>& literals) {
    std::vector<std::string> out;
    for (const auto& l : literals) {
        out.push_back(l.text);
    }
    return out;
}

TEST(SourceScanner, ReadsLiteralsAsTheCompilerDoes) {
    struct Case {
        const char* what;
        const char* source;
        std::vector<std::string> literals;
    };
    // Outside the R"(...)" row the compiler has already undone one level of escapes: '\\'' here
    // reaches the scanner as '\''. In the digit separator row, an apostrophe taken for a character
    // literal would run from 1'000 to 2'0 and swallow "a.png".
    const std::vector<Case> cases = {
        {"line comment", "// \"gone.png\"\nf(\"kept.png\");", {"kept.png"}},
        {"block comment", "/* \"gone.png\" \n \"gone2.png\" */ g(\"kept.png\");", {"kept.png"}},
        {"adjacent literals join", "f(\"s92Lion\" \"Say1.png\");", {"s92LionSay1.png"}},
        {"escapes", R"(f("a\"b.png", "c\\d.png");)", {"a\"b.png", "c\\d.png"}},
        {"raw string", "f(R\"(x \"y\".png)\");", {"x \"y\".png"}},
        {"raw string with delimiter", "f(R\"~(a)\"b)~\");", {"a)\"b"}},
        {"prefixed literal", "f(u8\"word.mp3\");", {"word.mp3"}},
        {"character literals do not open strings", "c = '\"'; f(\"a.png\"); d = '\\'';", {"a.png"}},
        {"digit separators", "n = 1'000; f(\"a.png\"); m = 2'0;", {"a.png"}},
        {"comment marks inside a literal", "f(\"//not a comment.png\");", {"//not a comment.png"}},
    };
    for (const auto& c : cases) {
        // Whole vectors are compared, so an extra or missing literal fails just as a wrong text
        // does.
        EXPECT_EQ(texts(scanLiterals(c.source)), c.literals) << c.what;
    }
}

TEST(SourceScanner, KnowsTheCallAndArgumentOfEachLiteral) {
    // The pieces join into one source of five lines, numbered from 1; the checks below index its
    // literals in source order.
    const auto literals = scanLiterals(
        "engine::Sprite::createWithFrameName(\"a.png\");\n"
        "menu(MenuItemImage::create(\"n.png\", \"s.png\", cb), x);\n"
        "init_Action(\"s92LionSay\", 15, lion, false, 0, 0.1f);\n"
        "static constexpr Row kRows[] = {{\"t.png\", 1}};\n"
        "load({\"x.png\", \"y.png\"});\n");
    // Stops the test here on a wrong count, since the indexing below would read past the end.
    ASSERT_EQ(literals.size(), 7u);
    EXPECT_EQ(literals[0].callee, "createWithFrameName");
    EXPECT_EQ(literals[0].line, 1);
    // The innermost call counts, not the menu( around it, and the MenuItemImage:: qualifier is
    // left out.
    EXPECT_EQ(literals[1].callee, "create");
    EXPECT_EQ(literals[2].callee, "create");
    EXPECT_EQ(literals[2].argument, 1);
    EXPECT_EQ(literals[3].callee, "init_Action");
    EXPECT_EQ(literals[3].argument, 0);
    EXPECT_EQ(literals[4].callee, "");      // a table, not a call
    EXPECT_EQ(literals[5].callee, "load");  // braces keep the call they are passed to
    // The comma inside the braces does not start a new argument: "y.png" still belongs to argument
    // 0 of load.
    EXPECT_EQ(literals[6].argument, 0);
    EXPECT_EQ(literals[6].line, 5);
}

class CheckLiterals : public testing::Test {
protected:
    CheckLiterals() {
        // The names overlap on purpose: s93soldout.png is both file and frame, while
        // s92_price2.png is a file and S92_price2.png, differing only in case, is a frame.
        index_.files = {"mainBj.png",         "pubclick.mp3",         "BuyClothes/audio/s98lion.mp3",
                        "s92_price2.png",     "s93soldout.png",       "mainSceneImg.png",
                        "mainSceneImg.plist", "pubLionAnimation.png", "pubLionAnimation.plist"};
        index_.frames = {"s92LionSay1.png", "s92LionSay2.png",    "s92WeighA_0001.png", "s92WeighNO_0.png",
                         "S92_price2.png",  "Unitpage_Lion1.png", "s93soldout.png"};
        index_.atlases = {"pubLionAnimation", "mainSceneImg"};
    }
    // The first problem reported for a one-line source, "" when none.
    std::string problem(const std::string& source) const {
        // The scanned literals are gone after this statement; the findings own their strings and
        // stay valid.
        const auto findings = checkLiterals(scanLiterals(source), index_);
        return findings.empty() ? "" : findings.front().problem;
    }
    AssetIndex index_;
};

TEST_F(CheckLiterals, AcceptsWhatThePackHolds) {
    // Partial names pass by matching a held one: "s92WeighA_%04d.png" fits s92WeighA_0001.png, and
    // "Unitpage_Lion" and "1.png" begin and end Unitpage_Lion1.png.
    for (const char* ok : {
             "Sprite::create(\"mainBj.png\");",
             "Sprite::createWithFrameName(\"S92_price2.png\");",
             "Sprite::createWithFrameName(\"s93soldout.png\");",  // both a file and a frame
             "play(\"BuyClothes/audio/s98lion.mp3\");",
             "std::string f = \"s92WeighA_%04d.png\";",
             "format(\"%s%d.png\", base, n);",
             "name + \".png\";",
             "std::string(\"Unitpage_Lion\") + \"1.png\";",
             "init_Action(\"s92LionSay\", 15, lion, false, 0, 0.15f);",
             "init_Action(\"s92WeighNO_\", 2, n, true, 0, 0.6f);",
             "PersonalApi::addBatchNode(\"mainSceneImg\", this);",
             "constexpr const char* kAtlas = \"mainSceneImg\";",
             "TQUmeng::event(\"main_ClickMainBtn\");",
             "log(\"EWaitCatch\");",
         }) {
        EXPECT_EQ(problem(ok), "") << ok;
    }
}

TEST_F(CheckLiterals, ReportsWhatThePackDoesNotHold) {
    struct Case {
        const char* source;
        const char* problem;
    };
    // Case and extension count: mainBJ.png is not mainBj.png, and pubclick.wav is not
    // pubclick.mp3. Both atlas names with one letter too many are reported, but the one passed to
    // addBatchNode as a missing atlas, the plain constant as a misspelling.
    for (const Case& c : {
             Case{"Sprite::create(\"mainBJ.png\");", "is no file or frame"},
             Case{"Sprite::createWithFrameName(\"mainBj.png\");", "picture file, not a frame"},
             Case{"Sprite::createWithFrameName(\"s92_price2.png\");", "picture file, not a frame"},
             Case{"play(\"pubclick.wav\");", "is no file or frame"},
             Case{"std::string f = \"s92WeighB_%04d.png\";", "format names no asset"},
             Case{"init_Action(\"s92LionSya\", 15, lion, false, 0, 0.15f);", "is no atlas"},
             Case{"const char* kBase = \"s92LionWait\";", "is no atlas"},
             Case{"constexpr const char* kAtlas = \"mainSceneImgg\";", "misspelling of \"mainSceneImg\""},
             Case{"addBatchNode(\"pubLionAnimations\", this);", "is no atlas"},
         }) {
        // Looks for a fragment, so the rest of the message may change; a source with no finding
        // gives "" and fails too.
        EXPECT_NE(problem(c.source).find(c.problem), std::string::npos)
            << c.source << " -> " << problem(c.source);
    }
}

}  // namespace
