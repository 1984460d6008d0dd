#include "engine/core/Log.h"

#include <cstdio>

#include "engine/trace/Trace.h"

namespace engine {

Log::Log(Trace& trace) : trace_(trace) {}

void Log::line(const std::string& text) {
    trace_.emit("log", {{"text", text}});
    if (echo_) {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
}

}  // namespace engine
