#include "engine/scene/SceneContext.h"

namespace engine {

namespace {
// The context of the live engine: one per process at a time, like the engine itself.
SceneContext* installed = nullptr;
}  // namespace

SceneContext* SceneContext::current() {
    return installed;
}

void SceneContext::install(SceneContext* context) {
    installed = context;
}

}  // namespace engine
