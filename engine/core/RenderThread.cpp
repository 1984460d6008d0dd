#include "engine/core/RenderThread.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace engine {

namespace {
// Written on the engine's start and end, read from any thread that asks.
std::atomic<std::thread::id> owner{};
}  // namespace

void RenderThread::claim() {
    owner.store(std::this_thread::get_id());
}

void RenderThread::giveUp() {
    owner.store(std::thread::id{});
}

bool RenderThread::isCurrent() {
    const std::thread::id claimed = owner.load();
    return claimed == std::thread::id{} || claimed == std::this_thread::get_id();
}

#ifndef NDEBUG
void RenderThread::check(const char* what) {
    if (!isCurrent()) {
        std::fprintf(stderr, "engine: %s off the rendering thread\n", what);
        std::abort();
    }
}
#endif

}  // namespace engine
