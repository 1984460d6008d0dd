/*
 * Builds the burst from its property list, adds it to the parent and starts the sound if there is
 * one.
 */
#include "game/counters/base/OneShotParticle.h"

#include "engine/audio/AudioEngine.h"
#include "engine/engine/Engine.h"
#include "engine/scene/ParticleSystem.h"

namespace pantrio {

engine::ParticleSystem* OneShotParticle::play(engine::Node* parent, engine::Point at) const {
    engine::ParticleSystem* burst = engine::ParticleSystem::create(file);
    burst->setPosition(at);
    if (scale != 1) {
        burst->setScale(scale);
    }
    // The burst leaves its parent when it finishes, so the returned pointer must not be relied on
    // after that.
    burst->setAutoRemoveOnFinish(true);
    parent->addChild(burst, z);
    if (sound != nullptr) {
        engine::audio().playEffect(sound);
    }
    return burst;
}

}  // namespace pantrio
