// The icon feed's goods-list response handler on any body: icons queued, cached or skipped, never a
// crash; the download chain it starts runs out (every request fails at once here).
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/engine/Engine.h"
#include "engine/net/HttpClient.h"
#include "game/services/TQHttpSingleton.h"
#include "tests/fuzz/FuzzFolder.h"

namespace {

engine::Engine& fuzzEngine() {
    static std::unique_ptr<engine::Engine> engine = fuzzing::makeEngine(fuzzing::makeFolder("goods"));
    return *engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Engine& engine = fuzzEngine();
    pantrio::TQHttpSingleton* feed = pantrio::TQHttpSingleton::getInstance();
    engine::HttpResponse response;
    response.ok = true;
    response.status = 200;
    response.tag = "List";
    response.body.assign(reinterpret_cast<const char*>(data), size);
    feed->httpRequestCompleted(&response);
    // Each failed icon starts the next one: the chain ends within as many rounds as it queued.
    for (int round = 0; engine.http().inFlight() > 0; ++round) {
        if (round > 100000) {
            std::abort();
        }
        engine.http().deliver();
    }
    engine.pool().drain();
    return 0;
}
