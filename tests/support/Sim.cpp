/*
 * Boots a simulator for a test, drives it with scripts or single inputs, and reads what happened
 * back from the engine's trace. Input calls forward straight to the simulator, while script text
 * is parsed first and then run against the same instance. Queries turn trace lines into events on
 * demand and keep them in a cache that shares the trace's indexes. A failed boot leaves the
 * simulator pointer null, and the driving and trace calls dereference it unchecked, so a test must
 * stop there.
 */
#include "tests/support/Sim.h"

#include <gtest/gtest.h>

#include <cmath>

#include "apps/pantrio-sim/Script.h"
#include "apps/pantrio-sim/ScriptRunner.h"
#include "engine/director/Director.h"
#include "engine/engine/Engine.h"
#include "engine/net/curl/CurlTransport.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/trace/Trace.h"

namespace pantrio::test {
namespace {

constexpr std::uint32_t kTestSeed = 1;
constexpr std::int64_t kTestClock = 1700000000;  // 2023-11-14 22:13:20 UTC

}  // namespace

sim::Options Sim::defaultOptions() {
    sim::Options options;
    options.seed = kTestSeed;
    options.clock = kTestClock;
    return options;
}

Sim::Sim(const sim::Options& options) {
    std::string error;
    // The simulator is handed the address of notes_, which is declared before sim_ and so is
    // destroyed after it; keep that member order.
    sim_ = sim::Simulator::boot(
        options,
        sim::Output{nullptr, true, &notes_, [] { return std::make_unique<engine::CurlTransport>(); }}, error);
    if (!sim_) {
        ADD_FAILURE() << "the simulator did not boot: " << error;
    }
}

Sim::~Sim() = default;

engine::Engine& Sim::engine() {
    return sim_->engine();
}

void Sim::dropKeptAtlases() {
    // Kept atlases go first: a texture one of them still held would not count as unused in the
    // next call.
    engine().frames().dropKept();
    engine().textures().removeUnusedTextures();
}

double Sim::now() {
    return engine().director().uptime();
}

bool Sim::run(std::string_view script) {
    const sim::ParsedScript parsed = sim::parseScript(script);
    if (parsed.error) {
        ADD_FAILURE() << "malformed test script, " << sim::describe(*parsed.error);
        return false;
    }
    if (sim::runScript(*sim_, parsed.commands) != 0) {
        ADD_FAILURE() << "the script failed: " << notes();
        return false;
    }
    return true;
}

void Sim::advance(double seconds) {
    sim_->wait(seconds);
}
void Sim::frames(long count) {
    sim_->frames(count);
}

bool Sim::advanceUntil(const std::function<bool()>& done, double maxSeconds) {
    const long limit = std::lround(maxSeconds * sim::Simulator::kFramesPerSecond);
    for (long i = 0; i < limit; ++i) {
        if (done()) {
            return true;
        }
        sim_->frame();
    }
    // The last frame may be the one that fulfils the condition, so it is checked once more; with a
    // limit of 0 this is the only check.
    return done();
}
void Sim::tap(float x, float y) {
    sim_->tap({x, y});
}
void Sim::down(float x, float y) {
    sim_->down({x, y});
}
void Sim::move(float x, float y) {
    sim_->move({x, y});
}
void Sim::up(float x, float y) {
    sim_->up({x, y});
}
void Sim::drag(float x1, float y1, float x2, float y2, double seconds) {
    sim_->drag({x1, y1}, {x2, y2}, seconds);
}
void Sim::back() {
    sim_->back();
}
void Sim::host(std::string_view words) {
    run("host " + std::string(words));
}
void Sim::background() {
    sim_->enterBackground();
}
void Sim::foreground() {
    sim_->enterForeground();
}
void Sim::contextLost() {
    sim_->loseContext();
}

const std::vector<std::string>& Sim::lines() {
    return engine().trace().lines();
}

std::string Sim::traceText() {
    std::string out;
    for (const std::string& line : lines()) {
        out += line;
        out += '\n';
    }
    return out;
}

std::size_t Sim::mark() {
    return lines().size();
}

const Event& Sim::parsed(std::size_t index) {
    // The trace only grows, so what was parsed once stays right.
    while (parsed_.size() <= index) {
        parsed_.emplace_back(lines()[parsed_.size()]);
    }
    return parsed_[index];
}

std::vector<Event> Sim::events(std::string_view ev, const Where& where) {
    return eventsSince(0, ev, where);
}

std::vector<Event> Sim::eventsSince(std::size_t since, std::string_view ev, const Where& where) {
    std::vector<Event> out;
    const std::size_t count = lines().size();
    for (std::size_t i = since; i < count; ++i) {
        const Event& event = parsed(i);
        if ((ev.empty() || event.ev() == ev) && (!where || where(event))) {
            out.push_back(event);
        }
    }
    return out;
}

std::optional<Event> Sim::lastEvent(std::string_view ev) {
    // Testing before decrementing lets the unsigned index reach 0 without wrapping, and an empty
    // trace skips the loop. Unlike in eventsSince, an empty `ev` is no wildcard here.
    for (std::size_t i = lines().size(); i-- > 0;) {
        if (parsed(i).ev() == ev) {
            return parsed(i);
        }
    }
    return std::nullopt;
}

std::vector<std::string> Sim::logs(std::size_t since) {
    std::vector<std::string> out;
    for (const Event& event : eventsSince(since, "log")) {
        out.push_back(event.str("text"));
    }
    return out;
}

Dump Sim::dump() {
    sim_->dump();
    // Takes the newest trace line as the dump, so nothing may be traced between the two
    // statements.
    return Dump(parsed(lines().size() - 1));
}

}  // namespace pantrio::test
