/*
 * Pins the exact text that Json values dump to and the lines Trace builds from them. The expected
 * values are whole strings, so member order, spacing, escapes and number format are all fixed at
 * once. The trace tests use a local Trace with a hand-driven time source and read the result back
 * both from an output stream and from the recorded lines.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/trace/Json.h"
#include "engine/trace/Trace.h"

namespace {

using engine::Json;

TEST(Json, WritesCompactTextWithEscapes) {
    Json j = Json::object();
    j.set("s", "a\"b\\c\n\x01").set("n", 3).set("f", 0.25).set("b", false).set("z", nullptr);
    j.set("a", Json::array({1, 2.5, "x"}));
    EXPECT_EQ(j.dump(), R"({"s":"a\"b\\c\n\u0001","n":3,"f":0.25,"b":false,"z":null,"a":[1,2.5,"x"]})");
}

// Whatever bytes the game hands the trace, the line stays valid UTF-8 and valid JSON.
TEST(Json, TextIsEscapedAndKeptValidUtf8) {
    // Bytes that form no valid sequence each turn into one U+FFFD (EF BF BD), so the three-byte
    // surrogate gives three of them. The zero-byte input needs its explicit length 3, or the
    // string would end after the a.
    const struct {
        const char* what;
        std::string in;
        std::string out;
    } cases[] = {
        {"letters and marks", "caf\xC3\xA9 \xE2\x98\x83 \xF0\x9F\xA6\x81",
         "\"caf\xC3\xA9 \xE2\x98\x83 \xF0\x9F\xA6\x81\""},
        {"control characters", std::string("\b\f\t\x1F\x7F", 5),
         R"("\b\f\t\u001F)"
         "\x7F\""},
        {"a stray continuation byte", "a\x80z", "\"a\xEF\xBF\xBDz\""},
        {"a byte that starts nothing", "\xFF", "\"\xEF\xBF\xBD\""},
        {"a cut-off sequence", "\xE2\x98", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"an overlong slash", "\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"a surrogate", "\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"beyond the last code point", "\xF4\x90\x80\x80",
         "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"a zero byte", std::string("a\0b", 3), R"("a\u0000b")"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Json(c.in).dump(), c.out) << c.what;
        EXPECT_EQ(Json::object({{c.in, 1}}).dump(), "{" + c.out + ":1}") << c.what << " as a key";
    }
}

TEST(Json, NumbersAreShortestAndNonFiniteIsNull) {
    EXPECT_EQ(Json(0.1f).dump(), "0.10000000149011612");  // a float widened: exact, not pretty
    EXPECT_EQ(Json(1280.0).dump(), "1280");
    // The sign of a negative zero is dropped.
    EXPECT_EQ(Json(-0.0).dump(), "0");
    EXPECT_EQ(Json(1.0 / 0.0).dump(), "null");
    EXPECT_EQ(Json(1e21).dump(), "1e+21");
    EXPECT_EQ(Json(-2.5e-7).dump(), "-2.5e-07");
    // This is -(2^53 + 1), which a double cannot hold, so the digits come out right only if
    // integers never pass through one.
    EXPECT_EQ(Json(std::int64_t{-9007199254740993}).dump(), "-9007199254740993");
}

TEST(Trace, LinesCarryTimeToTheMillisecondThenEvent) {
    std::ostringstream out;
    engine::Trace trace;
    double now = 1.23456;
    // The lambda reads now by reference, so the later assignment of 2 moves the time of the second
    // line. The first shows rounding to three places: 1.23456 becomes 1.235, not 1.234.
    trace.setTimeSource([&] { return now; });
    trace.setOutput(&out);
    trace.setRecording(true);
    trace.emit("effect", {{"file", "pubclick.mp3"}});
    now = 2;
    trace.emit("effects-stop");
    EXPECT_EQ(
        out.str(),
        "{\"t\":1.235,\"ev\":\"effect\",\"file\":\"pubclick.mp3\"}\n{\"t\":2,\"ev\":\"effects-stop\"}\n");
    EXPECT_EQ(trace.lines().size(), 2u);
}

TEST(Trace, InactiveTraceWritesNothing) {
    engine::Trace trace;
    EXPECT_FALSE(trace.active());
    trace.emit("log", {{"text", "x"}});
    EXPECT_TRUE(trace.lines().empty());
}

}  // namespace
