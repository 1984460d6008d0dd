#include <string>
#include <vector>

#include "apps/pantrio-sim/App.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return pantrio::sim::runMain(args);
}
