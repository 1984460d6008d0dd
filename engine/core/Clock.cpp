/*
 * Reads the time from a function given at construction, or returns 0 if that function is empty.
 */
#include "engine/core/Clock.h"

#include <chrono>

namespace engine {

Clock::Clock(Source source) : source_(std::move(source)) {}

std::int64_t Clock::now() const {
    return source_ ? source_() : 0;
}

std::int64_t Clock::systemNow() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace engine
