#pragma once

#include "engine/core/Ref.h"

namespace engine {

// What the scheduler's per-frame updates call: a shared object with an `update(dt)`. Nodes are
// updatable; the scheduler knows nothing more of them.
class Updatable : public Ref {
public:
    virtual void update(float dt) = 0;

protected:
    Updatable() = default;
};

}  // namespace engine
