/*
 * Pins down the simulator's script language, one line at a time and as a whole text. Small helpers
 * build the command a line should give, and the tests compare it with what parseLine returns. A
 * parsed line has three outcomes: a command, an error, or neither for a blank line or a comment.
 * parseScript applies the same language to a whole text, counts lines from 1 and reports the first
 * malformed one.
 */
#include "apps/pantrio-sim/Script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pantrio::sim {
namespace {

using Kind = Command::Kind;
using HostCall = Command::HostCall;
using AppEvent = Command::AppEvent;

Command make(Kind kind) {
    Command c;
    c.kind = kind;
    c.line = 7;
    return c;
}

// Works on a copy, so it can wrap another helper's result: `down 5 6 1` is the plain down at 5, 6
// with finger 1 set on top.
Command fingered(Command c, int finger) {
    c.finger = finger;
    return c;
}

// One-point commands expect the second point and the seconds to stay 0. Only the drags in the
// table fill them.
Command points(Kind kind, float x1, float y1, float x2 = 0, float y2 = 0, double seconds = 0) {
    Command c = make(kind);
    c.x1 = x1;
    c.y1 = y1;
    c.x2 = x2;
    c.y2 = y2;
    c.seconds = seconds;
    return c;
}

Command seconds(Kind kind, double s) {
    Command c = make(kind);
    c.seconds = s;
    return c;
}

// Calls without an argument expect number 0 and an empty text, which is also what a bare `host
// levels-info` gives.
Command host(HostCall call, int number = 0, std::string text = "") {
    Command c = make(Kind::Host);
    c.host = call;
    c.number = number;
    c.text = std::move(text);
    return c;
}

Command app(AppEvent event) {
    Command c = make(Kind::App);
    c.app = event;
    return c;
}

Command withText(Kind kind, std::string text) {
    Command c = make(kind);
    c.text = std::move(text);
    return c;
}

TEST(ScriptTest, EveryWordOfTheLanguageParses) {
    struct Case {
        std::string line;
        Command expected;
    };
    // Numbers may carry a plus sign or an exponent, so `move +3 1e2` goes to 3, 100. An explicit
    // finger 0 gives the same command as no finger. Text arguments keep their inner spacing, as
    // the two spaces in `checkout 3  5` show, while the blanks before a trailing comment are
    // dropped.
    const std::vector<Case> cases = {
        {"wait 1.5", seconds(Kind::Wait, 1.5)},
        {"wait 0", seconds(Kind::Wait, 0)},
        {"tap 640 384", points(Kind::Tap, 640, 384)},
        {"down -1 2.25", points(Kind::Down, -1, 2.25f)},
        {"move +3 1e2", points(Kind::Move, 3, 100)},
        {"up 0 0", points(Kind::Up, 0, 0)},
        {"down 5 6 1", fingered(points(Kind::Down, 5, 6), 1)},
        {"move 5 6 31", fingered(points(Kind::Move, 5, 6), 31)},
        {"up 5 6 0", points(Kind::Up, 5, 6)},
        {"cancel 5 6", points(Kind::Cancel, 5, 6)},
        {"drag 1 2 3 4", points(Kind::Drag, 1, 2, 3, 4, kDefaultDragSeconds)},
        {"drag 1 2 3 4 0.5", points(Kind::Drag, 1, 2, 3, 4, 0.5)},
        {"back", make(Kind::Back)},
        {"host movie-end", host(HostCall::MovieEnd)},
        {"host close-app", host(HostCall::CloseApp)},
        {"host cancel-close", host(HostCall::CancelClose)},
        {"host close-app-2", host(HostCall::CloseApp2)},
        {"host cancel-close-2", host(HostCall::CancelClose2)},
        {"host to-star-game", host(HostCall::ToStarGame)},
        {"host open-level -3", host(HostCall::OpenLevel, -3)},
        {"host levels-info {\"childId\": 12,  \"levels\": [1]}",
         host(HostCall::LevelsInfo, 0, "{\"childId\": 12,  \"levels\": [1]}")},
        {"host levels-info", host(HostCall::LevelsInfo)},
        {"host analytics BuyToysLayer", host(HostCall::Analytics, 0, "BuyToysLayer")},
        {"app background", app(AppEvent::Background)},
        {"app foreground", app(AppEvent::Foreground)},
        {"app context-lost", app(AppEvent::ContextLost)},
        {"dump", make(Kind::Dump)},
        {"scene checkout 3  5", withText(Kind::Scene, "checkout 3  5")},
        {"screenshot out/first shot.png", withText(Kind::Screenshot, "out/first shot.png")},
        {"wait-net", seconds(Kind::WaitNet, kDefaultWaitNetSeconds)},
        {"wait-net 2.5", seconds(Kind::WaitNet, 2.5)},
        // Spacing, tabs, a carriage return and a trailing comment do not matter.
        {"\t tap   10\t20  # the big button\r", points(Kind::Tap, 10, 20)},
        // A '#' inside a word is text, not a comment.
        {"host analytics a#b  c # note", host(HostCall::Analytics, 0, "a#b  c")},
    };
    for (const Case& c : cases) {
        const ParsedLine parsed = parseLine(c.line, 7);
        // These two checks stop the test on failure, because the comparison below reads through
        // the optional command.
        ASSERT_FALSE(parsed.error.has_value()) << c.line << ": " << parsed.error->message;
        ASSERT_TRUE(parsed.command.has_value()) << c.line;
        EXPECT_EQ(*parsed.command, c.expected) << c.line;
    }
}

TEST(ScriptTest, BlankLinesAndCommentsGiveNothing) {
    // Neither a command nor an error is a valid result, so a caller can't take a missing command
    // for a failure.
    for (const char* line : {"", "   ", "\t\r", "# wait 1", "   #tap 1 2"}) {
        const ParsedLine parsed = parseLine(line, 1);
        EXPECT_FALSE(parsed.command.has_value()) << line;
        EXPECT_FALSE(parsed.error.has_value()) << line;
    }
}

TEST(ScriptTest, MalformedLinesSayWhatIsWrong) {
    struct Case {
        std::string line;
        std::string mentions;
    };
    // Command words are case-sensitive. Zero seconds is fine for `wait` but not for `wait-net`. A
    // day is 86400 seconds, so 90000 is over the limit, and 1e300 is stopped by that same limit,
    // being a finite number. In the last row the comment is cut off before the arguments are
    // counted, which leaves the file name missing.
    const std::vector<Case> cases = {
        {"jump 1 2", "unknown command 'jump'"},
        {"Tap 1 2", "unknown command 'Tap'"},
        {"tap 1", "missing argument; usage: tap X Y"},
        {"tap 1 2 3", "too many arguments ('3')"},
        {"tap x 2", "'x' is not a number"},
        {"down 1 2 32", "'32' is not a finger (0 to 31); usage: down X Y [FINGER]"},
        {"up 1 2 -1", "'-1' is not a finger"},
        {"move 1 2 1.5", "'1.5' is not a finger"},
        {"tap 1 2 1", "too many arguments ('1')"},
        {"tap 1,5 2", "'1,5' is not a number"},
        {"drag 1 2 3", "usage: drag X1 Y1 X2 Y2 [S]"},
        {"drag 1 2 3 4 -1", "'-1' must be 0 seconds or more"},
        {"wait", "missing argument; usage: wait S"},
        {"scene", "missing argument; usage: scene NAME [ARGS]"},
        {"wait -0.5", "'-0.5' must be 0 seconds or more"},
        {"wait nan", "'nan' is not a number"},
        {"wait inf", "'inf' is not a number"},
        {"wait 1s", "'1s' is not a number"},
        {"wait-net 0", "'0' must be more than 0 seconds"},
        {"wait 1e300", "'1e300' is more than a day"},
        {"drag 1 2 3 4 90000", "'90000' is more than a day"},
        {"back 1", "too many arguments"},
        {"dump now", "too many arguments"},
        {"host", "host wants one of: movie-end, close-app,"},
        {"host fly", "unknown host event 'fly'"},
        {"app sleep", "unknown app event 'sleep'; one of: background, foreground, context-lost"},
        {"app background now", "too many arguments"},
        {"host movie-end 1", "too many arguments"},
        {"host open-level", "usage: host open-level N"},
        {"host open-level 1.5", "'1.5' is not a whole number"},
        {"host open-level 99999999999", "is not a whole number"},
        {"screenshot", "missing argument; usage: screenshot FILE"},
        {"screenshot # no file", "missing argument"},
    };
    for (const Case& c : cases) {
        const ParsedLine parsed = parseLine(c.line, 12);
        ASSERT_TRUE(parsed.error.has_value()) << c.line;
        EXPECT_FALSE(parsed.command.has_value()) << c.line;
        // The parser does not count lines itself here: the 12 handed in has to come back in the
        // error.
        EXPECT_EQ(parsed.error->line, 12) << c.line;
        EXPECT_NE(parsed.error->message.find(c.mentions), std::string::npos)
            << c.line << " -> " << parsed.error->message;
    }
}

TEST(ScriptTest, ScriptsCountEveryLineAndStopAtTheFirstMalformedOne) {
    const ParsedScript good = parseScript("# tour\r\n\nwait 1\r\ntap 1 2\n\ndump");
    ASSERT_FALSE(good.error.has_value()) << good.error->message;
    ASSERT_EQ(good.commands.size(), 3u);
    EXPECT_EQ(good.commands[0].line, 3);
    EXPECT_EQ(good.commands[1].line, 4);
    EXPECT_EQ(good.commands[2].line, 6);

    const ParsedScript bad = parseScript("wait 1\n# fine\ntap 1\nfly\n");
    ASSERT_TRUE(bad.error.has_value());
    EXPECT_EQ(bad.error->line, 3);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(describe(*bad.error).rfind("line 3: ", 0), 0u) << describe(*bad.error);
}

}  // namespace
}  // namespace pantrio::sim
