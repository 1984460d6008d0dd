#include "engine/trace/Trace.h"

#include <cmath>

#include "engine/core/RenderThread.h"

namespace engine {

void Trace::emit(std::string_view ev, const Json::Object& fields) {
    RenderThread::check("a trace event");
    if (!active()) {
        return;
    }
    const double now = time_ ? time_() : 0.0;
    // Millisecond resolution keeps lines readable and identical across runs.
    const double t = std::round(now * 1000.0) / 1000.0;

    // The head of the line and its text are kept from event to event, and the fields are written
    // where they are: an event allocates nothing of its own here.
    if (head_.empty()) {
        head_.emplace_back("t", Json(0.0));
        head_.emplace_back("ev", Json(std::string()));
    }
    head_[0].second = Json(t);
    head_[1].second.setText(ev);
    text_.clear();
    Json::dumpObjectTo({&head_, &fields}, text_);
    if (out_ != nullptr) {
        *out_ << text_ << '\n';
    }
    if (recording_) {
        lines_.push_back(text_);
    }
}

}  // namespace engine
