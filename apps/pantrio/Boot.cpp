/*
 * Turns the player's options into engine settings, and into the line that lets the simulator
 * repeat the run. makeEngineConfig() fills in whatever the options leave out, and replayHeader()
 * has to come after it: it takes seed and clock from the finished config, not from the options, so
 * values drawn from the real time are recorded too.
 */
#include "apps/pantrio/Boot.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "apps/pantrio-sim/Quoted.h"

#ifndef PANTRIO_DEFAULT_ASSETS_DIR
#define PANTRIO_DEFAULT_ASSETS_DIR ""
#endif

namespace pantrio::player {
namespace {

// Only the start of a run takes from the real time; the game reads time through the engine.
std::uint32_t seedFromTime() {
    const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
    // The upper half of the tick count is folded into the lower, so both halves affect the 32-bit
    // seed.
    return static_cast<std::uint32_t>(ticks) ^ static_cast<std::uint32_t>(ticks >> 32);
}

std::int64_t secondsNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string withSlash(std::string dir) {
    // An empty path stays empty; adding a slash would turn it into the root folder.
    if (!dir.empty() && dir.back() != '/') {
        dir += '/';
    }
    return dir;
}

}  // namespace

std::string defaultWritableDir() {
    // Only an absolute XDG_DATA_HOME is accepted; a relative one falls through to HOME, and
    // without that the temporary folder is used.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data == '/') {
        return std::string(data) + "/pantrio/";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::string(home) + "/.local/share/pantrio/";
    }
    return (std::filesystem::temp_directory_path() / "pantrio").string() + "/";
}

std::string builtPack(bool childLook) {
    return childLook ? PANTRIO_CHILD_ASSETS_DIR : PANTRIO_DEFAULT_ASSETS_DIR;
}

std::string replayHeader(const Options& options, const engine::EngineConfig& config, engine::Size surface) {
    std::string line = "# pantrio-sim --seed " + std::to_string(config.seed) + " --clock " +
                       std::to_string(config.clockStart) + " --no-auto-movie-end --surface " +
                       std::to_string(static_cast<int>(surface.width)) + "x" +
                       std::to_string(static_cast<int>(surface.height));
    if (options.network) {
        line += " --network on";
    }
    if (!options.assetsDir.empty()) {
        line += " --assets " + sim::shellWord(options.assetsDir);
    }
    return line;
}

bool makeEngineConfig(const Options& options, std::ostream* trace, engine::EngineConfig& config,
                      std::string& error) {
    const std::string writable =
        withSlash(options.writableDir.empty() ? defaultWritableDir() : options.writableDir);
    std::error_code code;
    std::filesystem::create_directories(writable, code);
    // The folder itself decides, not the return value of create_directories(), which is false for
    // a folder that already exists. config is first written after this check, so a failure leaves
    // it untouched.
    if (!std::filesystem::is_directory(writable)) {
        error = "cannot make the writable folder '" + writable + "'" + (code ? ": " + code.message() : "");
        return false;
    }
    config.assetsDir =
        withSlash(options.assetsDir.empty() ? builtPack(options.childLook) : options.assetsDir);
    config.writableDir = writable;
    // The options are optionals, so a seed or clock given as 0 is kept and not replaced by the
    // time.
    config.seed = options.seed.value_or(seedFromTime());
    config.fixedClock = true;
    config.clockStart = options.clock.value_or(secondsNow());
    config.traceOut = trace;
    config.logToStderr = options.verbose;
    if (!options.goodsUrl.empty()) {
        config.settings["goods-url"] = options.goodsUrl;
    }
    return true;
}

}  // namespace pantrio::player
