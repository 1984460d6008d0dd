#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ptr.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture;

// A particle emitter read from a particle property list. It emits from its position for `duration`
// seconds (-1: for ever) and then lets the last particles die; with auto-removal switched on it
// removes itself from its parent (with clean-up) once `duration` plus the longest particle life
// (particleLifespan + particleLifespanVariance) have passed since it entered the stage. A list that
// cannot be read gives an emitter of no particles and no duration (and a `missing` event when the
// file does not exist).
//
// When it enters the stage it writes the trace event `particle` {"file", "pos": [x, y]} with its
// position in world design points.
//
// The particles are simulated in the node's own coordinates with a small generator of its own
// (seeded from the file name), so two runs give the same particles and the engine's Random is
// untouched. Keys read (all optional, numbers as written in the file): duration, maxParticles,
// particleLifespan, particleLifespanVariance, angle, angleVariance, speed, speedVariance, gravityx,
// gravityy, sourcePositionVariancex, sourcePositionVariancey, startParticleSize,
// startParticleSizeVariance, finishParticleSize, finishParticleSizeVariance, rotationStart,
// rotationStartVariance, rotationEnd, rotationEndVariance, start/finishColor{Red,Green,Blue,Alpha}
// and their *VarianceRed... companions, blendFuncDestination (1: additive), textureFileName. Each
// number is kept within a range no effect needs to leave (at most 2000 particles, an hour, 4096
// points a particle, a million for the rest); a value outside is taken as the nearest bound, with
// a log line naming the file and the key.
//
//   auto* stars = ParticleSystem::create("unitBtnClick.plist");
//   stars->setAutoRemoveOnFinish(true);
//   stars->setPosition(460, 422);
//   layer->addChild(stars, 150);
class ParticleSystem : public Node {
public:
    struct Particle {
        Point position;  // node coordinates
        float size = 0;  // diameter in points
        Color4F color;
        float rotation = 0;  // degrees, clockwise
    };

    static ParticleSystem* create(const std::string& plist);
    ~ParticleSystem() override;

    bool initWithFile(const std::string& plist);

    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    [[nodiscard]] bool isAutoRemoveOnFinish() const { return autoRemove_; }

    [[nodiscard]] const std::string& fileName() const { return file_; }
    [[nodiscard]] float duration() const { return duration_; }
    [[nodiscard]] unsigned maxParticles() const { return maxParticles_; }
    // Seconds from entering the stage to auto-removal; negative for an endless emitter.
    [[nodiscard]] float lifetime() const;
    [[nodiscard]] double elapsed() const { return elapsed_; }
    [[nodiscard]] bool isActive() const;
    // Stops emitting; the particles alive die out.
    void stopSystem();

    [[nodiscard]] std::vector<Particle> particles() const;
    [[nodiscard]] Texture* texture() const;
    [[nodiscard]] bool isBlendAdditive() const { return additive_; }

    void onEnter() override;
    void update(float dt) override;

protected:
    ParticleSystem();

private:
    struct Live;
    struct Range {
        float base = 0;
        float variance = 0;
    };
    struct ColorRange {
        Color4F base;
        Color4F variance;
    };

    float nextSigned();  // -1..1
    float vary(const Range& range);
    void emitOne();

    std::string file_;
    Ptr<Texture> texture_;
    float duration_ = 0;
    unsigned maxParticles_ = 0;
    Range life_, angle_, speed_, startSize_, endSize_, startSpin_, endSpin_;
    Point gravity_;
    Point sourceVariance_;
    ColorRange startColor_, endColor_;
    bool additive_ = false;
    bool autoRemove_ = false;

    std::vector<Live> live_;
    double elapsed_ = 0;
    double emitCarry_ = 0;
    bool emitting_ = true;
    std::uint32_t seed_ = 1;
};

}  // namespace engine
