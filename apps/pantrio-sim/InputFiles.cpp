#include "apps/pantrio-sim/InputFiles.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace pantrio::sim {
namespace {

// What every pack holds: the main menu's atlas, the first thing the game shows.
constexpr const char* kPackMark = "mainSceneImg.plist";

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
    // A folder opens as a stream that reads nothing: it would pass for an empty script.
    if (std::error_code ec; std::filesystem::is_directory(path, ec)) {
        problem = "cannot read the script '" + path + "': it is a folder";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    if (in) {
        all << in.rdbuf();
    }
    if (!in || in.bad()) {
        problem = "cannot read the script '" + path + "'";
        return false;
    }
    text = std::move(all).str();
    return true;
}

}  // namespace pantrio::sim
