#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "apps/pantrio-sim/App.h"
#include "apps/pantrio-sim/modules/ModuleLoader.h"
#include "apps/pantrio-sim/modules/ModuleTransport.h"
#include "apps/pantrio-sim/modules/ScreenshotModule.h"

namespace {

// Screenshots through the software renderer, which lives in a module of its own: SDL and its
// dozens of libraries are loaded at the first screenshot, not at every start.
bool screenshot(PantrioSimScreenshotFn& draw, engine::Engine& e, const std::string& file,
                std::string& error) {
    if (draw == nullptr) {
        const std::filesystem::path folder = pantrio::sim::executableFolder(error);
        void* entry = folder.empty()
                          ? nullptr
                          : pantrio::sim::loadModuleSymbol(folder, pantrio::sim::kScreenshotModuleFile,
                                                           pantrio::sim::kScreenshotSymbol, error);
        if (entry == nullptr) {
            return false;
        }
        draw = reinterpret_cast<PantrioSimScreenshotFn>(entry);
    }
    return draw(e, file, error);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    auto draw = std::make_shared<PantrioSimScreenshotFn>(nullptr);
    const auto screenshots = [draw](engine::Engine& e, const std::string& file, std::string& error) {
        return screenshot(*draw, e, file, error);
    };
    // Likewise libcurl and its libraries, at the first request of a run on line.
    const auto transports = [] { return std::make_unique<pantrio::sim::ModuleTransport>(std::cerr); };
    return pantrio::sim::runMain(args, screenshots, transports);
}
