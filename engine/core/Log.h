#pragma once

#include <string>

namespace engine {

class Trace;

// The platform log: every line becomes a trace `log` event, and is also written to stderr when
// asked (the desktop player and the simulator's verbose mode).
//
//   Log log(trace);
//   log.line("image download over!!!");  // {"ev":"log","text":"image download over!!!"}
class Log {
public:
    explicit Log(Trace& trace);

    void line(const std::string& text);

    void setEchoToStderr(bool on) { echo_ = on; }
    [[nodiscard]] bool echoesToStderr() const { return echo_; }

private:
    Trace& trace_;
    bool echo_ = false;
};

}  // namespace engine
