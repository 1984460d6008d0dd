// The atlas reader on any property-list bytes: frames or a log line, never a crash; the frames it
// made go again with their list.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/engine/Engine.h"
#include "engine/resources/SpriteFrameCache.h"
#include "tests/fuzz/FuzzFolder.h"

namespace {

// A PNG up to its size: all the texture cache reads of a picture here.
const char kPicture[] =
    "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x01\0\0\0\x01\0\x08\x06\0\0\0\0\0\0\0\0IEND\xae\x42\x60\x82";

engine::Engine& engineWithFolder(std::string& folder) {
    static std::string path;
    static std::unique_ptr<engine::Engine> engine = [] {
        path = fuzzing::makeFolder("atlas");
        std::ofstream(path + "atlas.png", std::ios::binary).write(kPicture, sizeof kPicture - 1);
        return fuzzing::makeEngine(path);
    }();
    folder = path;
    return *engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string folder;
    engine::Engine& engine = engineWithFolder(folder);
    fuzzing::writeInput(folder + "atlas.plist", data, size);
    engine::SpriteFrameCache& frames = engine.frames();
    const std::size_t before = frames.count();
    frames.addFramesFromFile("atlas.plist");
    frames.removeFramesFromFile("atlas.plist");
    if (frames.count() != before) {
        std::abort();  // a list's frames go with it
    }
    engine.pool().drain();
    return 0;
}
