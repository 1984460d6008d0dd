#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pantrio::sim {

// One line of a simulator script, parsed. The words of the language are documented in
// docs/simulator.md; `what` names the line's kind, the other fields hold its arguments.
struct Command {
    enum class Kind {
        Wait,    // seconds
        Tap,     // x1 y1
        Down,    // x1 y1, finger
        Move,    // x1 y1, finger
        Up,      // x1 y1, finger
        Cancel,  // x1 y1: the touch taken away (a dialog of the host came over the game)
        Drag,    // x1 y1 x2 y2 seconds
        Back,
        Host,  // host: which callback; number (open-level) or text (levels-info, analytics)
        App,   // app: which lifecycle event
        Dump,
        Screenshot,  // text: the file
        WaitNet,     // seconds: real seconds at most
        Scene,       // text: the scene's name and arguments ("checkout 3 5")
    };
    enum class HostCall {
        MovieEnd,
        CloseApp,
        CancelClose,
        CloseApp2,
        CancelClose2,
        ToStarGame,
        OpenLevel,
        LevelsInfo,
        Analytics,
    };
    enum class AppEvent { Background, Foreground, ContextLost };

    Kind kind = Kind::Wait;
    int line = 0;  // 1-based line number in the script
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double seconds = 0;
    HostCall host = HostCall::MovieEnd;
    AppEvent app = AppEvent::Background;
    int number = 0;
    int finger = 0;  // down, move, up: which finger (0 the first)
    std::string text;

    bool operator==(const Command&) const = default;
};

struct ScriptError {
    int line = 0;
    std::string message;  // what is wrong with the line, without the line number
};

// The default length of a drag and the default real-time limit of wait-net.
inline constexpr double kDefaultDragSeconds = 0.3;
inline constexpr double kDefaultWaitNetSeconds = 10.0;
inline constexpr double kLongestSeconds = 86400.0;  // the longest wait, drag or wait-net a line may ask
inline constexpr double kFarthestPoint = 1e6;       // the largest coordinate, either sign, a line may give
inline constexpr int kLastFinger = 31;              // fingers are numbered 0 to this

// One line: a command, or an error, or neither (a blank line or a comment).
struct ParsedLine {
    std::optional<Command> command;
    std::optional<ScriptError> error;
};

// A whole script up to its first malformed line.
struct ParsedScript {
    std::vector<Command> commands;
    std::optional<ScriptError> error;
};

// Parses one line (without its line break); `line` is its 1-based number.
[[nodiscard]] ParsedLine parseLine(std::string_view text, int line);
// The text without the UTF-8 byte-order mark some editors put at its start: the mark is not part of
// the first line. Every reader of a whole script starts from this.
[[nodiscard]] std::string_view withoutByteOrderMark(std::string_view text);
// Parses every line of a script; stops at the first malformed one.
[[nodiscard]] ParsedScript parseScript(std::string_view text);

// "line 3: ..." as printed on standard error.
[[nodiscard]] std::string describe(const ScriptError& error);

}  // namespace pantrio::sim
