#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/trace/Json.h"

namespace engine {

// The event trace: one JSON object per line, each with `t` (simulated seconds since boot, to the
// millisecond) and `ev`, followed by the event's own fields. Without an output it costs nothing
// beyond building the fields, and it can also keep the lines in memory for tests.
//
//   trace.emit("effect", {{"file", "pubclick.mp3"}});
//   // {"t":1.25,"ev":"effect","file":"pubclick.mp3"}
class Trace {
public:
    using TimeSource = std::function<double()>;

    Trace() = default;

    void setTimeSource(TimeSource source) { time_ = std::move(source); }
    void setOutput(std::ostream* out) { out_ = out; }
    // Keeps every line in memory as well (for tests and the player's "save trace").
    void setRecording(bool on) { recording_ = on; }

    [[nodiscard]] bool active() const { return out_ != nullptr || recording_; }
    void emit(std::string_view ev, const Json::Object& fields = {});
    // A sink for the platform log: each line becomes a `log` event with its `text`.
    [[nodiscard]] Log::Sink logSink() {
        return [this](const std::string& text) { emit("log", {{"text", text}}); };
    }

    [[nodiscard]] const std::vector<std::string>& lines() const { return lines_; }
    void clearLines() { lines_.clear(); }

private:
    TimeSource time_;
    std::ostream* out_ = nullptr;
    bool recording_ = false;
    std::vector<std::string> lines_;
    Json::Object head_;  // room for `emit`: the line's time and event
    std::string text_;   // room for `emit`
};

}  // namespace engine
