/*
 * Runs a small particle simulation whose look is fixed by a property list and a seed hashed from
 * the file name. Loading fills pairs of base and variance; a new particle draws its own values
 * from them once and keeps them until it dies. Entering the stage schedules the updates, and an
 * update ages and drops particles, then emits new ones, then decides whether to stop or leave the
 * tree. Current size, colour and spin are not stored: they are worked out from the remaining life
 * when a snapshot is asked for.
 */
#include "engine/scene/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>

#include "engine/core/FrameTime.h"
#include "engine/core/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/Plist.h"
#include "engine/resources/PlistCache.h"
#include "engine/resources/Texture.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/SceneContext.h"
#include "engine/trace/Trace.h"

namespace engine {

namespace {

// What any effect of the game needs, and far below what would run memory out or overflow a cast:
// the particles alive at once, seconds, and a particle's size in points.
constexpr float kMaxParticles = 2000;
constexpr float kMaxSeconds = 3600;
constexpr float kMaxSize = 4096;
// Speeds, angles, offsets and colours: far off the design area, but finite.
constexpr float kMaxMagnitude = 1e6f;

// The numbers of one particle list, each kept within its range: the list is outside input, and a
// value outside (4000000000 particles, 1e12, inf) is taken as the nearest bound, with a log line.
class Numbers {
public:
    Numbers(const PlistValue& list, const std::string& file, Log& log)
        : list_(list), file_(file), log_(log) {}

    // A missing key or a non-scalar value gives the fallback as it stands, with no log line; only
    // a value that was read is held to the range.
    float operator()(const char* key, float fallback = 0, float low = -kMaxMagnitude,
                     float high = kMaxMagnitude) const {
        const PlistValue* value = list_.find(key);
        if (value == nullptr || !value->isScalar()) {
            return fallback;
        }
        const double read = value->asDouble();
        if (read >= low && read <= high) {
            return static_cast<float>(read);
        }
        // NaN fails both range comparisons, so it lands here and takes the fallback; otherwise
        // 4000000000 for a range of 0..2000 becomes 2000.
        const float used = std::isnan(read) ? std::clamp(fallback, low, high) : read < low ? low : high;
        log_.line("particles: " + file_ + ": " + key + " " + value->text() + " is out of " + text(low) +
                  ".." + text(high) + "; " + text(used) + " used");
        return used;
    }

private:
    static std::string text(float v) {
        std::ostringstream out;
        out << v;
        return out.str();
    }

    // References only: the reader must not outlive the list, the file name and the log it was
    // built from.
    const PlistValue& list_;
    const std::string& file_;
    Log& log_;
};

Color4F lerp(const Color4F& a, const Color4F& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// FNV-1a: a fixed seed per file, so that the same effect looks the same in every run.
std::uint32_t seedFor(const std::string& text) {
    std::uint32_t h = 2166136261u;
    for (unsigned char ch : text) {
        h = (h ^ ch) * 16777619u;
    }
    // Zero would stay zero through every shift and xor in nextSigned, so it is replaced.
    return h != 0 ? h : 1;
}

double rounded(double v) {
    return std::round(v * 1000.0) / 1000.0;
}

}  // namespace

// `life` counts down from `totalLife` to 0; their ratio tells how far the particle is between its
// start and end values.
struct ParticleSystem::Live {
    Point position;
    Point velocity;
    float life = 0;
    float totalLife = 0;
    float startSize = 0, endSize = 0;
    Color4F startColor, endColor;
    float startSpin = 0, endSpin = 0;
};

ParticleSystem::ParticleSystem() = default;

// Defined here, where Live is complete, because destroying the vector of Live needs the full type.
ParticleSystem::~ParticleSystem() = default;

ParticleSystem* ParticleSystem::create(const std::string& plist) {
    return autoreleased(new ParticleSystem(), [&](ParticleSystem* p) { return p->initWithFile(plist); });
}

bool ParticleSystem::initWithFile(const std::string& plist) {
    if (!Node::init()) {
        return false;
    }
    // Set before the early returns below, so an emitter whose list is missing still reports its
    // file name in the `particle` event.
    file_ = plist;
    seed_ = seedFor(plist);
    SceneContext* c = SceneContext::current();
    if (c == nullptr) {
        return true;
    }
    if (!c->files.exists(plist)) {
        c->trace.emit("missing", {{"what", "file"}, {"name", plist}});
        return true;
    }
    const PlistValue& list = c->plists.read(plist);
    if (!list.isDictionary()) {
        return true;  // readPlist has logged why
    }
    const Numbers number(list, plist, c->log);
    // Negative durations mean for ever, and negative lives and sizes are taken as 0 as each
    // particle is made: only their magnitude is bounded.
    duration_ = number("duration", 0, -kMaxMagnitude, kMaxSeconds);
    // The lower bound of 0 matters: casting a negative float to unsigned is undefined. A fraction
    // is cut off, so 12.7 gives 12.
    maxParticles_ = static_cast<unsigned>(number("maxParticles", 0, 0, kMaxParticles));
    const auto seconds = [&](const char* key) { return number(key, 0, -kMaxSeconds, kMaxSeconds); };
    const auto size = [&](const char* key, float fallback) {
        return number(key, fallback, -kMaxSize, kMaxSize);
    };
    life_ = {seconds("particleLifespan"), seconds("particleLifespanVariance")};
    angle_ = {number("angle"), number("angleVariance")};
    speed_ = {number("speed"), number("speedVariance")};
    gravity_ = {number("gravityx"), number("gravityy")};
    sourceVariance_ = {number("sourcePositionVariancex"), number("sourcePositionVariancey")};
    startSize_ = {size("startParticleSize", 0), size("startParticleSizeVariance", 0)};
    // The finish size falls back to the start size, so a list without it keeps particles at one
    // size; startSize_ must therefore be read first. The spin below works the same way.
    endSize_ = {size("finishParticleSize", startSize_.base), size("finishParticleSizeVariance", 0)};
    startSpin_ = {number("rotationStart"), number("rotationStartVariance")};
    endSpin_ = {number("rotationEnd", startSpin_.base), number("rotationEndVariance")};
    const auto color = [&](const char* prefix, float fallback) {
        const std::string p(prefix);
        return Color4F{number((p + "Red").c_str(), fallback), number((p + "Green").c_str(), fallback),
                       number((p + "Blue").c_str(), fallback), number((p + "Alpha").c_str(), fallback)};
    };
    startColor_ = {color("startColor", 1), color("startColorVariance", 0)};
    endColor_ = {color("finishColor", 1), color("finishColorVariance", 0)};
    additive_ = number("blendFuncDestination") == 1;
    if (const PlistValue* texture = list.find("textureFileName");
        texture != nullptr && !texture->text().empty()) {
        texture_ = c->textures.addImage(texture->text());
    }
    return true;
}

// A duration of 2 with a life of 1 and a variance of 0.5 gives 3.5 seconds.
float ParticleSystem::lifetime() const {
    if (duration_ < 0) {
        return -1;
    }
    return duration_ + std::max(0.0f, life_.base + life_.variance);
}

bool ParticleSystem::isActive() const {
    return emitting_;
}

void ParticleSystem::stopSystem() {
    emitting_ = false;
}

Texture* ParticleSystem::texture() const {
    return texture_.get();
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    if (SceneContext* c = SceneContext::current()) {
        // The position is in the parent's coordinates, so the parent's transform, not this node's,
        // takes it to the world.
        const Point world = parent() != nullptr ? parent()->convertToWorldSpace(position()) : position();
        c->trace.emit("particle",
                      {{"file", file_}, {"pos", Json::array({rounded(world.x), rounded(world.y)})}});
    }
    scheduleUpdate();
}

float ParticleSystem::nextSigned() {
    // xorshift32: tiny, fast and ours alone.
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    return static_cast<float>(seed_ / 4294967295.0 * 2.0 - 1.0);
}

// Base 10 with variance 2 gives 8 to 12. A number is drawn even for a variance of 0, so the
// sequence does not depend on which variances are set.
float ParticleSystem::vary(const Range& range) {
    return range.base + range.variance * nextSigned();
}

// The order of the draws is part of the effect's look: swapping two lines here changes what the
// same file shows.
void ParticleSystem::emitOne() {
    Live p;
    p.totalLife = p.life = std::max(0.0f, vary(life_));
    p.position = {sourceVariance_.x * nextSigned(), sourceVariance_.y * nextSigned()};
    const float radians = vary(angle_) * std::numbers::pi_v<float> / 180.0f;
    const float speed = vary(speed_);
    p.velocity = {std::cos(radians) * speed, std::sin(radians) * speed};
    p.startSize = std::max(0.0f, vary(startSize_));
    p.endSize = std::max(0.0f, vary(endSize_));
    const auto color = [&](const ColorRange& c) {
        return Color4F{
            clamp01(c.base.r + c.variance.r * nextSigned()), clamp01(c.base.g + c.variance.g * nextSigned()),
            clamp01(c.base.b + c.variance.b * nextSigned()), clamp01(c.base.a + c.variance.a * nextSigned())};
    };
    p.startColor = color(startColor_);
    p.endColor = color(endColor_);
    p.startSpin = vary(startSpin_);
    p.endSpin = vary(endSpin_);
    live_.push_back(p);
}

void ParticleSystem::update(float dt) {
    elapsed_ += dt;

    for (Live& p : live_) {
        p.life -= dt;
        p.velocity += gravity_ * dt;
        p.position += p.velocity * dt;
    }
    // Dropping the dead before emitting frees their places under maxParticles_ within the same
    // update.
    std::erase_if(live_, [](const Live& p) { return p.life <= 0; });

    if (emitting_) {
        // Keeps about maxParticles_ alive: 100 particles living 2 seconds give 50 a second. A base
        // life of 0 or less emits nothing.
        const float rate = life_.base > 0 ? static_cast<float>(maxParticles_) / life_.base : 0;
        emitCarry_ += dt * rate;
        while (emitCarry_ >= 1 && live_.size() < maxParticles_) {
            emitOne();
            emitCarry_ -= 1;
        }
        // Below the particle limit this holds only the fraction left over, such as 0.5 from 2.5.
        // At the limit it stops a backlog from building up and bursting out when places come free.
        emitCarry_ = std::min(emitCarry_, 1.0);
        // Tested after emitting, so even a duration of 0 gets one update's worth of particles. The
        // epsilon absorbs rounding in the summed frame times.
        if (duration_ >= 0 && elapsed_ + kTimeEpsilon >= duration_) {
            emitting_ = false;
        }
    }

    // The duration test is needed because lifetime() is -1 for an endless emitter, which elapsed_
    // would pass at once.
    if (autoRemove_ && duration_ >= 0 && elapsed_ + kTimeEpsilon >= lifetime()) {
        removeFromParent(true);  // may release this object: nothing may follow
    }
}

std::vector<ParticleSystem::Particle> ParticleSystem::particles() const {
    std::vector<Particle> out;
    out.reserve(live_.size());
    for (const Live& p : live_) {
        // Runs from 0 at birth to 1 at death: a size going from 10 to 2 is 6 at half life. A
        // particle with no life at all counts as finished, which avoids dividing by zero.
        const float t = p.totalLife > 0 ? 1 - p.life / p.totalLife : 1;
        out.push_back({p.position, p.startSize + (p.endSize - p.startSize) * t,
                       lerp(p.startColor, p.endColor, t), p.startSpin + (p.endSpin - p.startSpin) * t});
    }
    return out;
}

}  // namespace engine
