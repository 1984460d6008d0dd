#pragma once

#include <functional>
#include <string>
#include <utility>

namespace engine {

// The platform log: every line goes to a sink (the engine's sink writes a trace `log` event), and is
// also written to stderr when asked (the desktop player and the simulator's verbose mode). The log
// sits below the trace, so it only knows the sink it is given.
//
//   Log log(trace.logSink());
//   log.line("image download over!!!");  // {"ev":"log","text":"image download over!!!"}
class Log {
public:
    using Sink = std::function<void(const std::string&)>;

    explicit Log(Sink sink) : sink_(std::move(sink)) {}

    void line(const std::string& text);

    void setEchoToStderr(bool on) { echo_ = on; }
    [[nodiscard]] bool echoesToStderr() const { return echo_; }

private:
    Sink sink_;
    bool echo_ = false;
};

}  // namespace engine
