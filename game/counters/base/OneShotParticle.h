#pragma once

#include "engine/core/Geometry.h"

namespace engine {
class Node;
class ParticleSystem;
}  // namespace engine

namespace pantrio {

// A particle burst that plays once where it is put and removes itself when it is done, with the
// sound that goes with it: the counters' bursts as data, one row each.
//
//   constexpr OneShotParticle kAppear{"wupinchuxianhou.plist", 99, 0.5f, "pubpopout.wav"};
//   kAppear.play(this, dessert->position());
//   constexpr OneShotParticle kCoinFlash{"s97coinFlash.plist", 50};
//   kCoinFlash.play(this, coin->position());
struct OneShotParticle {
    const char* file;  // the particle property list
    int z = 0;
    float scale = 1;
    const char* sound = nullptr;  // started with the burst; null for none

    // Adds the burst to the parent at the point (the parent's coordinates) and starts its sound.
    engine::ParticleSystem* play(engine::Node* parent, engine::Point at) const;
};

}  // namespace pantrio
