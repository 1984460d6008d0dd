// The decimal text of the trace's numbers must be the same in the browser build, whose standard
// library has no floating-point charconv: the portable forms are checked against charconv here.
#include "engine/core/NumberText.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

namespace engine {
namespace {

// Gives the reference text: without a format or precision, to_chars writes the fewest digits that
// read back as the same double, in fixed or scientific form, whichever is shorter. A tie goes to
// fixed, so 0.000123 stays as it is, since 1.23e-04 is also eight characters.
std::string charconvText(double v) {
    char buf[32];
    // The longest such text has 24 characters, as in -2.2250738585072014e-308, so 32 bytes
    // suffice. No terminator is written; the end pointer bounds the string.
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, end);
}

TEST(NumberText, ShortestTextIsCharconvsForTypicalAndExtremeValues) {
    const double values[] = {1,
                             -1,
                             0.1,
                             0.5,
                             1.0 / 3,
                             2.0 / 3,
                             1.817,
                             41.633,
                             1e21,
                             1e22,
                             123456,
                             1234567890123,
                             1e-5,
                             1e-7,
                             0.000123,
                             5e-324,
                             1.7976931348623157e308,
                             2.2250738585072014e-308,
                             100,
                             1e15,
                             1e16,
                             1e17,
                             123.456,
                             -0.016666666666666666,
                             252,
                             1700000000,
                             9007199254740993.0};
    for (double v : values) {
        EXPECT_EQ(shortestTextPortable(v), charconvText(v)) << v;
        EXPECT_EQ(shortestText(v), charconvText(v)) << v;
    }
}

TEST(NumberText, ShortestTextIsCharconvsForRandomDoubles) {
    std::mt19937_64 bits(29);
    int checked = 0;
    while (checked < 20000) {
        // Random bit patterns spread over all exponents and both signs, which a uniform range
        // would not.
        const double v = std::bit_cast<double>(bits());
        // Infinities and NaNs are skipped without being counted, so 20000 finite values are still
        // compared.
        if (!std::isfinite(v)) {
            continue;
        }
        ASSERT_EQ(shortestTextPortable(v), charconvText(v)) << std::bit_cast<std::uint64_t>(v);
        ++checked;
    }
    // Frame times and positions: small decimals, where a trace's numbers mostly are.
    for (int frames = 0; frames < 20000; ++frames) {
        // Rounded to thousandths: frame 1 gives 0.016666..., then 17 / 1000 = 0.017.
        const double t = std::round(frames / 60.0 * 1000) / 1000;
        ASSERT_EQ(shortestTextPortable(t), charconvText(t)) << frames;
    }
}

// A reader must use up the whole text, and on failure, overflow such as 1e400 included, must leave
// the output untouched.
TEST(NumberText, ReadDoubleTakesWhatCharconvTakes) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    const Case cases[] = {
        {"2.5", true, 2.5},   {"-7", true, -7},    {".5", true, 0.5},   {"1e3", true, 1000},
        {"1E-2", true, 0.01}, {"", false, 0},      {"+1", false, 0},    {" 1", false, 0},
        {"1 ", false, 0},     {"0x10", false, 0},  {"1.5e", false, 0},  {"-", false, 0},
        {"abc", false, 0},    {"1e400", false, 0}, {"12abc", false, 0}, {"--1", false, 0},
    };
    for (const Case& c : cases) {
        // The list compiles only while both readers have the same signature.
        for (auto read : {readDouble, readDoublePortable}) {
            // No case expects -99, so finding it afterwards proves that nothing was written.
            double value = -99;
            const std::errc error = read(c.text, value);
            EXPECT_EQ(error == std::errc(), c.ok) << '"' << c.text << '"';
            EXPECT_EQ(value, c.ok ? c.value : -99) << '"' << c.text << '"';
        }
    }
}

}  // namespace
}  // namespace engine
