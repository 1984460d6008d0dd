#include "engine/core/Ref.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstdlib>

#include "engine/core/RenderThread.h"

namespace engine {

namespace {
// The innermost pool. Only the rendering thread autoreleases, so a plain pointer is enough.
AutoreleasePool* currentPool = nullptr;
}  // namespace

Ref::~Ref() = default;

void Ref::retain() {
    RenderThread::check("retain");
    assert(references_ > 0 && "retain of a destroyed object");
    ++references_;
}

void Ref::release() {
    RenderThread::check("release");
    assert(references_ > 0 && "release of a destroyed object");
    if (--references_ == 0) {
        delete this;
    }
}

Ref* Ref::autorelease() {
    RenderThread::check("autorelease");
    AutoreleasePool* pool = AutoreleasePool::current();
    if (pool == nullptr) {
        // A programming error that would leak or crash later; stop where it happens.
        std::fprintf(stderr, "engine: autorelease without a pool\n");
        std::abort();
    }
    pool->add(this);
    return this;
}

AutoreleasePool::AutoreleasePool() : previous_(currentPool) {
    currentPool = this;
}

AutoreleasePool::~AutoreleasePool() {
    drain();
    currentPool = previous_;
}

void AutoreleasePool::add(Ref* object) {
    objects_.push_back(object);
}

void AutoreleasePool::drain() {
    // Releasing may destroy objects whose destructors autorelease again; keep going until empty.
    while (!objects_.empty()) {
        std::vector<Ref*> batch;
        batch.swap(objects_);
        for (Ref* object : batch) {
            object->release();
        }
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

AutoreleasePool* AutoreleasePool::current() {
    return currentPool;
}

}  // namespace engine
