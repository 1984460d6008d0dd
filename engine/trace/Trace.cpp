/*
 * Builds one JSON line per event, time and name first, and hands it to the output stream, the
 * recorded lines or both.
 */
#include "engine/trace/Trace.h"

#include <cmath>

#include "engine/core/RenderThread.h"

namespace engine {

void Trace::emit(std::string_view ev, Json::Object fields) {
    // Stands before the early return, so the thread is checked even when tracing is off.
    RenderThread::check("a trace event");
    if (!active()) {
        return;
    }
    const double now = time_ ? time_() : 0.0;
    // Millisecond resolution keeps lines readable and identical across runs.
    const double t = std::round(now * 1000.0) / 1000.0;

    Json::Object line;
    line.reserve(fields.size() + 2);
    line.emplace_back("t", Json(t));
    line.emplace_back("ev", Json(ev));
    for (auto& field : fields) {
        line.push_back(std::move(field));
    }
    std::string text = Json(std::move(line)).dump();
    if (out_ != nullptr) {
        *out_ << text << '\n';
    }
    if (recording_) {
        lines_.push_back(std::move(text));
    }
}

}  // namespace engine
