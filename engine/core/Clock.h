#pragma once

#include <cstdint>
#include <functional>

namespace engine {

// Wall-clock time in seconds since 1970, from a source chosen by the app: the real clock on a device,
// a start time advancing with simulated time in the simulator.
//
//   Clock clock([&] { return start + static_cast<std::int64_t>(director.uptime()); });
//   long seed = static_cast<long>(clock.now());
class Clock {
public:
    using Source = std::function<std::int64_t()>;

    explicit Clock(Source source);

    [[nodiscard]] std::int64_t now() const;

    // The real wall clock. Only the engine calls this (to build the source of a real-time clock).
    static std::int64_t systemNow();

private:
    Source source_;
};

}  // namespace engine
