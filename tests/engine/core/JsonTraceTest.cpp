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

TEST(Json, NumbersAreShortestAndNonFiniteIsNull) {
    EXPECT_EQ(Json(0.1f).dump(), "0.10000000149011612");  // a float widened: exact, not pretty
    EXPECT_EQ(Json(1280.0).dump(), "1280");
    EXPECT_EQ(Json(-0.0).dump(), "0");
    EXPECT_EQ(Json(1.0 / 0.0).dump(), "null");
}

TEST(Trace, LinesCarryTimeToTheMillisecondThenEvent) {
    std::ostringstream out;
    engine::Trace trace;
    double now = 1.23456;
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
