/*
 * Passes the command-line words, without the program's name, to the simulator's runMain along with
 * a software screenshot hook; what runMain returns becomes the exit status.
 */
#include <string>
#include <vector>

#include "apps/pantrio-sim/App.h"
#include "engine/engine/Engine.h"
#include "engine/render/software/Screenshot.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Screenshots through the software renderer: pictures without any display.
    return pantrio::sim::runMain(args, [](engine::Engine& e, const std::string& file, std::string& error) {
        return engine::drawScreenshot(e.director(), e.textures(), file, error);
    });
}
