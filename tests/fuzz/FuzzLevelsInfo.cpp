// The user-centre text handler on any text: skipped, ignored or read for the child id, never a
// crash; a new child id is stored.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/engine/Engine.h"
#include "game/host/TQUserSingleton.h"
#include "tests/fuzz/FuzzFolder.h"

namespace {

engine::Engine& fuzzEngine() {
    static std::unique_ptr<engine::Engine> engine = fuzzing::makeEngine(fuzzing::makeFolder("levels"));
    return *engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Engine& engine = fuzzEngine();
    const std::string text(reinterpret_cast<const char*>(data), size);
    pantrio::TQUserSingleton* user = pantrio::TQUserSingleton::getInstance();
    user->lastInfoDigest.clear();  // each input is a new text, also when libFuzzer repeats one
    user->parseTheLevelsInfo(text);
    pantrio::TQUserSingleton::jniCallBack_levelsAboutApp(text);  // the same text: skipped by its digest
    engine.pool().drain();
    return 0;
}
