/*
 * Hands a line to the sink, if one is set, before any stderr echo.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

void Log::line(const std::string& text) {
    if (sink_) {
        sink_(text);
    }
    if (echo_) {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
}

}  // namespace engine
