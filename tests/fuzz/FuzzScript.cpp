// The simulator's script parser on any bytes: commands or one error naming a line, never a crash;
// every parsed command keeps to the ranges the runner relies on.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "apps/pantrio-sim/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using pantrio::sim::Command;
    const auto script =
        pantrio::sim::parseScript(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const Command& c : script.commands) {
        const bool timed = c.kind == Command::Kind::Wait || c.kind == Command::Kind::Drag ||
                           c.kind == Command::Kind::WaitNet;
        if (timed && !(c.seconds >= 0 && c.seconds <= pantrio::sim::kLongestSeconds)) {
            std::abort();
        }
        if (!std::isfinite(c.x1) || !std::isfinite(c.y1) || !std::isfinite(c.x2) || !std::isfinite(c.y2)) {
            std::abort();
        }
        if (c.finger < 0 || c.finger > pantrio::sim::kLastFinger) {
            std::abort();
        }
    }
    if (script.error) {
        static_cast<void>(pantrio::sim::describe(*script.error));
    }
    return 0;
}
