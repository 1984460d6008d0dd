/*
 * Checks how the simulator's command line becomes an options record, and which command lines are
 * refused. Each test passes a list of words, without a program name in front, to parseOptions and
 * looks at the result's error text first, because an empty text is what marks success. Refusals
 * are matched by a fragment of the message, so the words around it are free to change. The help
 * text from usage() is searched for the same option names.
 */
#include "apps/pantrio-sim/Options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pantrio::sim {
namespace {

TEST(OptionsTest, NoArgumentsGiveTheDocumentedDefaults) {
    const OptionsResult r = parseOptions({});
    ASSERT_EQ(r.error, "");
    EXPECT_FALSE(r.help);
    EXPECT_EQ(r.options.scriptFile, "");
    EXPECT_EQ(r.options.traceFile, "");
    // Seed and clock stay unset instead of 0, so "not given" can be told from `--seed 0`, which
    // gives a real 0 in a later test.
    EXPECT_FALSE(r.options.seed.has_value());
    EXPECT_FALSE(r.options.clock.has_value());
    EXPECT_EQ(r.options.surfaceWidth, 1280);
    EXPECT_EQ(r.options.surfaceHeight, 768);
    EXPECT_FALSE(r.options.network);
    EXPECT_TRUE(r.options.autoMovieEnd);
}

TEST(OptionsTest, EveryOptionReachesItsField) {
    // The surface, network and movie-end values differ from the defaults checked above, so an
    // option that parsed but stored nothing would show.
    const OptionsResult r = parseOptions({"--script",
                                          "s.txt",
                                          "--trace",
                                          "t.jsonl",
                                          "--seed",
                                          "4294967295",
                                          "--clock",
                                          "1700000000",
                                          "--surface",
                                          "800x480",
                                          "--assets",
                                          "pack",
                                          "--writable",
                                          "w",
                                          "--network",
                                          "on",
                                          "--goods-url",
                                          "http://127.0.0.1:9/goods",
                                          "--no-auto-movie-end",
                                          "--verbose"});
    ASSERT_EQ(r.error, "");
    const Options& o = r.options;
    EXPECT_EQ(o.scriptFile, "s.txt");
    EXPECT_EQ(o.traceFile, "t.jsonl");
    // 4294967295 is 2^32 - 1, the largest seed. One more is among the refused values further down.
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_EQ(o.clock, 1700000000);
    EXPECT_EQ(o.surfaceWidth, 800);
    EXPECT_EQ(o.surfaceHeight, 480);
    EXPECT_EQ(o.assetsDir, "pack");
    EXPECT_EQ(o.writableDir, "w");
    EXPECT_TRUE(o.network);
    EXPECT_EQ(o.goodsUrl, "http://127.0.0.1:9/goods");
    EXPECT_FALSE(o.autoMovieEnd);
    EXPECT_TRUE(o.verbose);
}

TEST(OptionsTest, LaterValueWinsAndHelpIsNoted) {
    // `--help` does not end the parsing: the seed after it is still read.
    const OptionsResult r = parseOptions({"--network", "on", "--network", "off", "--help", "--seed", "0"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.help);
    EXPECT_FALSE(r.options.network);
    EXPECT_EQ(r.options.seed, 0u);
}

TEST(OptionsTest, WrongCommandLinesAreRefusedNamingTheCulprit) {
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    };
    // The quotes belong to the expected text, so the whole value has to be named and not just a
    // part of it. 4294967296 must be refused and not wrap round to 0, and an empty value counts as
    // no value.
    const std::vector<Case> cases = {
        {{"--sead", "1"}, "--sead"},
        {{"script.txt"}, "script.txt"},
        {{"--script"}, "--script wants a value"},
        {{"--seed", "-1"}, "'-1'"},
        {{"--seed", "4294967296"}, "'4294967296'"},
        {{"--seed", "12abc"}, "'12abc'"},
        {{"--clock", "1.5"}, "'1.5'"},
        {{"--clock", "-5"}, "'-5'"},
        {{"--surface", "1280"}, "'1280'"},
        {{"--surface", "0x768"}, "'0x768'"},
        {{"--surface", "1280x"}, "'1280x'"},
        {{"--surface", "99999x768"}, "'99999x768'"},
        {{"--network", "yes"}, "'yes'"},
        {{"--trace", ""}, "--trace wants a value"},
    };
    for (const Case& c : cases) {
        const OptionsResult r = parseOptions(c.args);
        // An accepted line leaves the error empty, and no fragment is found in that, so this one
        // check also catches a wrong line that parsed.
        EXPECT_NE(r.error.find(c.mentions), std::string::npos)
            << "args[0]=" << c.args[0] << " error='" << r.error << "'";
    }
}

TEST(OptionsTest, ScreenMetricsTakeDotsPerInchAndAnOptionalScale) {
    struct Case {
        const char* value;
        bool good;
        float dotsPerInch;
        float scale;
    };
    // The scale is 1 when left out, but a comma with nothing on either side is refused. In the
    // refused rows the last two numbers are not read.
    const Case cases[] = {
        {"320", true, 320, 1},  {"240,1.5", true, 240, 1.5f}, {"1,100", true, 1, 100}, {"0", false, 0, 0},
        {"160,0", false, 0, 0}, {"160,", false, 0, 0},        {",2", false, 0, 0},     {"160x2", false, 0, 0},
        {"nan,1", false, 0, 0}, {"20000", false, 0, 0},       {"160,-1", false, 0, 0},
    };
    const Options defaults = parseOptions({}).options;
    EXPECT_EQ(defaults.dotsPerInch, 160);
    EXPECT_EQ(defaults.screenScale, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const OptionsResult r = parseOptions({"--screen-metrics", c.value});
        if (c.good) {
            ASSERT_EQ(r.error, "");
            EXPECT_EQ(r.options.dotsPerInch, c.dotsPerInch);
            EXPECT_EQ(r.options.screenScale, c.scale);
        } else {
            // The message quotes the full value even if one half is fine: "160,0" is named as
            // '160,0'.
            EXPECT_NE(r.error.find(std::string("'") + c.value + "'"), std::string::npos) << r.error;
        }
    }
    EXPECT_NE(usage().find("--screen-metrics"), std::string::npos);
}

TEST(OptionsTest, UsageListsEveryOption) {
    const std::string text = usage();
    for (const char* name : {"--script", "--trace", "--seed", "--clock", "--surface", "--assets",
                             "--writable", "--network", "--goods-url", "--no-auto-movie-end"}) {
        EXPECT_NE(text.find(name), std::string::npos) << name;
    }
}

}  // namespace
}  // namespace pantrio::sim
