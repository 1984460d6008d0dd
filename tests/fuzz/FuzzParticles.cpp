// The particle reader on any property-list bytes: an emitter whose numbers stay within their
// bounds, run for half a second on the stage, never a crash, a giant allocation or a cast out of
// range.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/director/Director.h"
#include "engine/engine/Engine.h"
#include "engine/resources/PlistCache.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "tests/fuzz/FuzzFolder.h"

namespace {

engine::Engine& engineWithFolder(std::string& folder) {
    static std::string path;
    static std::unique_ptr<engine::Engine> engine = [] {
        path = fuzzing::makeFolder("particles");
        auto made = fuzzing::makeEngine(path);
        made->director().runWithScene(engine::Scene::create());
        made->director().mainLoop(1.0f / 60);  // the scene runs from its first frame
        return made;
    }();
    folder = path;
    return *engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string folder;
    engine::Engine& engine = engineWithFolder(folder);
    fuzzing::writeInput(folder + "effect.plist", data, size);
    engine.plists().clear();  // each input is a new list under the same name, which the engine reads once
    engine::ParticleSystem* effect = engine::ParticleSystem::create("effect.plist");
    if (effect == nullptr || effect->maxParticles() > 2000 || !std::isfinite(effect->lifetime())) {
        std::abort();
    }
    engine.director().runningScene()->addChild(effect);
    for (int frame = 0; frame < 30; ++frame) {
        engine.director().mainLoop(1.0f / 60);
        if (effect->particles().size() > effect->maxParticles()) {
            std::abort();  // never more alive than the bound
        }
    }
    effect->removeFromParent(true);
    engine.director().mainLoop(1.0f / 60);
    return 0;
}
