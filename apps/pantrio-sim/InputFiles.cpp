#include "apps/pantrio-sim/InputFiles.h"

#include <filesystem>
#include <system_error>

#include "engine/resources/FileUtils.h"

namespace pantrio::sim {
namespace {

// What every pack holds: the main menu's atlas, the first thing the game shows.
constexpr const char* kPackMark = "mainSceneImg.plist";
// A script of hours of play is some megabytes; more is not a script.
constexpr std::size_t kMaxScriptBytes = std::size_t{256} << 20;

}  // namespace

std::string assetPackProblem(const std::string& dir) {
    std::error_code ec;
    if (!std::filesystem::exists(dir, ec)) {
        return "the asset pack '" + dir + "' does not exist";
    }
    if (!std::filesystem::is_directory(dir, ec)) {
        return "the asset pack '" + dir + "' is not a folder";
    }
    if (!std::filesystem::is_regular_file(std::filesystem::path(dir) / kPackMark, ec)) {
        return "'" + dir + "' is not an asset pack (it has no " + kPackMark + ")";
    }
    return {};
}

bool readScriptFile(const std::string& path, std::string& text, std::string& problem) {
    engine::FileRead read = engine::readRegularFile(path, kMaxScriptBytes);
    if (!read.data) {
        problem = "cannot read the script '" + path + "': it " + read.problem;
        return false;
    }
    text = std::move(*read.data);
    return true;
}

}  // namespace pantrio::sim
