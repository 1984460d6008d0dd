// Inputs that the fuzzers of tests/fuzz found to break a reader, kept as regression cases (the same
// bytes also sit in the fuzz corpora as found-*). One row per finding.
#include <gtest/gtest.h>

#include <string>

#include "apps/pantrio-sim/Script.h"

namespace pantrio::sim {
namespace {

TEST(FoundByFuzzing, ScriptCoordinatesTooFarAreRefusedNotMadeInfinite) {
    const struct {
        const char* what;
        std::string script;
        int line;
    } cases[] = {
        {"down with a 112-digit y", "# everwait 1.550\ndown 10 2" + std::string(110, '1') + "\n", 2},
        {"tap with a 150-digit x", "# e.5\ntap 69" + std::string(148, '6') + " 350\n", 2},
        {"drag to 1e39", "drag 0 0 1e39 0\n", 1},
        {"move to -4e38", "move -4e38 0\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ParsedScript parsed = parseScript(c.script);
        ASSERT_TRUE(parsed.error);
        EXPECT_EQ(parsed.error->line, c.line);
        EXPECT_NE(parsed.error->message.find("is farther than 1000000 points"), std::string::npos)
            << parsed.error->message;
    }
    // The farthest point itself is still a coordinate.
    EXPECT_FALSE(parseScript("tap 1e6 -1e6\n").error);
}

}  // namespace
}  // namespace pantrio::sim
