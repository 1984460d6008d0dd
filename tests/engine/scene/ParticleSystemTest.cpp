/*
 * Checks particle emitters by running them: a property list is written into the fixture's
 * temporary folder, an emitter is created from it by file name, added to a running scene and
 * stepped frame by frame. The outcome is read from the emitter's live particles, its place in the
 * scene and the recorded trace. Time moves only when a test steps frames of 1/60 s, so an
 * emitter's end can be pinned to one exact frame.
 */
#include <cmath>
#include <string>

#include "engine/scene/ParticleSystem.h"
#include "tests/engine/scene/EngineFixture.h"

namespace {

using engine::ParticleSystem;

// The duration is pasted in as text, so "-1" can ask for an endless emitter. The other values give
// lives of 0.2 to 0.4 s and angles of 60 to 120 degrees. Keep each key on one line with its value:
// the range test swaps an entry by cutting from its key to the line's end.
std::string emitterList(const std::string& duration) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>duration</key><real>)" +
           duration + R"(</real>
  <key>maxParticles</key><integer>20</integer>
  <key>particleLifespan</key><real>0.3</real>
  <key>particleLifespanVariance</key><real>0.1</real>
  <key>angle</key><real>90</real>
  <key>angleVariance</key><real>30</real>
  <key>speed</key><real>100</real>
  <key>speedVariance</key><real>20</real>
  <key>startParticleSize</key><real>16</real>
  <key>finishParticleSize</key><real>4</real>
  <key>startColorRed</key><real>1</real>
  <key>startColorGreen</key><real>0.5</real>
  <key>startColorBlue</key><real>0</real>
  <key>startColorAlpha</key><real>1</real>
  <key>finishColorAlpha</key><real>0</real>
</dict></plist>)";
}

class ParticleTest : public enginetest::EngineTest {
protected:
    // Written before a test body runs, because creating an emitter reads its list.
    ParticleTest() {
        writeFile("stars.plist", emitterList("0.5"));
        writeFile("endless.plist", emitterList("-1"));
    }
};

TEST_F(ParticleTest, ReportsItsWorldPositionAndRemovesItselfAfterDurationPlusLongestLife) {
    engine::Scene* scene = runScene();
    engine::Node* holder = engine::Node::create();
    holder->setPosition(100, 50);
    scene->addChild(holder);

    ParticleSystem* stars = ParticleSystem::create("stars.plist");
    stars->setAutoRemoveOnFinish(true);
    stars->setPosition(460, 422);
    EXPECT_FLOAT_EQ(stars->lifetime(), 0.9f);  // 0.5 + 0.3 + 0.1
    holder->addChild(stars, 150);

    // No frame has run since the emitter was added, so the report comes from joining a holder
    // already on stage. Its position is the sum of both offsets: 100 + 460 = 560 and 50 + 422 =
    // 472.
    const auto reported = events("particle");
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NE(reported[0].find(R"("ev":"particle","file":"stars.plist","pos":[560,472])"), std::string::npos)
        << reported[0];

    frames(10);
    EXPECT_FALSE(stars->particles().empty());
    EXPECT_LE(stars->particles().size(), 20u);
    frames(43);  // 53 frames: 0.883 s
    EXPECT_EQ(holder->childCount(), 1u);
    // From here only the holder is asked, as nothing in the test keeps the emitter alive once it
    // is removed.
    frames(1);  // 54 frames: 0.9 s
    EXPECT_EQ(holder->childCount(), 0u);
}

TEST_F(ParticleTest, WithoutAutoRemovalTheEmitterStaysAndItsParticlesDieOut) {
    engine::Scene* scene = runScene();
    ParticleSystem* stars = ParticleSystem::create("stars.plist");
    scene->addChild(stars);
    // One second, past the 0.9 s that emission and the longest life take together.
    frames(60);
    EXPECT_EQ(stars->parent(), scene);
    EXPECT_FALSE(stars->isActive());
    EXPECT_TRUE(stars->particles().empty());
}

TEST_F(ParticleTest, AnEndlessEmitterNeverLeaves) {
    engine::Scene* scene = runScene();
    ParticleSystem* fountain = ParticleSystem::create("endless.plist");
    // Set on purpose: automatic removal must not touch an emitter that has no end.
    fountain->setAutoRemoveOnFinish(true);
    scene->addChild(fountain);
    // Ten seconds against lives of at most 0.4 s, so any particle still there was emitted
    // recently.
    frames(600);
    EXPECT_EQ(fountain->parent(), scene);
    EXPECT_TRUE(fountain->isActive());
    EXPECT_FALSE(fountain->particles().empty());
}

TEST_F(ParticleTest, TheSameFileGivesTheSameParticles) {
    engine::Scene* scene = runScene();
    ParticleSystem* a = ParticleSystem::create("stars.plist");
    ParticleSystem* b = ParticleSystem::create("stars.plist");
    scene->addChild(a);
    scene->addChild(b);
    // At 0.2 s both are still within their 0.5 s of emission.
    frames(12);
    const auto pa = a->particles();
    const auto pb = b->particles();
    ASSERT_EQ(pa.size(), pb.size());
    ASSERT_FALSE(pa.empty());
    // Compared index by index and without tolerance, so the order of the particles must match too.
    for (std::size_t i = 0; i < pa.size(); ++i) {
        EXPECT_EQ(pa[i].position, pb[i].position);
        EXPECT_EQ(pa[i].size, pb[i].size);
    }
    // They rise (angle 90 +- 30) and shrink toward their end size.
    EXPECT_GT(pa.front().position.y, 0);
    // The margin lets a particle still at its start size of 16 pass despite rounding.
    EXPECT_LT(pa.front().size, 16.0f + 1e-3f);
}

// A particle list is outside input: a count or a size far past what an effect needs would run
// memory out (4000000000 particles emitted on the first frames) or overflow a cast (1e12).
TEST_F(ParticleTest, NumbersOutOfTheirRangeAreBoundedWithALogLine) {
    struct Case {
        const char* key;
        const char* value;  // as the file writes it
        // The expected log text after the file name; it quotes the value as the file has it, then
        // the bound used instead.
        const char* says;
    };
    const Case cases[] = {
        {"maxParticles", "<integer>4000000000</integer>",
         "maxParticles 4000000000 is out of 0..2000; 2000 used"},
        {"maxParticles", "<real>1e12</real>", "maxParticles 1e12 is out of 0..2000; 2000 used"},
        {"maxParticles", "<real>-1e12</real>", "maxParticles -1e12 is out of 0..2000; 0 used"},
        {"maxParticles", "<real>nan</real>", "maxParticles nan is out of 0..2000; 0 used"},
        {"particleLifespan", "<real>1e30</real>", "particleLifespan 1e30 is out of -3600..3600; 3600 used"},
        {"startParticleSize", "<real>inf</real>", "startParticleSize inf is out of -4096..4096; 4096 used"},
        {"speed", "<real>-1e39</real>", "speed -1e39 is out of -1e+06..1e+06; -1e+06 used"},
    };
    engine::Scene* scene = runScene();
    int written = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.value);
        // A file of its own each: the engine reads a particle's list once.
        const std::string file = "wild" + std::to_string(++written) + ".plist";
        std::string list = emitterList("0.5");
        const std::string key = std::string("<key>") + c.key + "</key>";
        // Searching with the tags around the key keeps "speed" from matching "speedVariance". The
        // old entry is cut so that the list holds the key only once.
        const std::size_t at = list.find(key);
        if (at != std::string::npos) {
            list.erase(at, list.find('\n', at) - at);
        }
        list.insert(list.find("</dict>"), key + c.value);
        writeFile(file, list);
        // The trace keeps the lines of earlier cases, so the test counts from here and expects
        // exactly one more.
        const std::size_t before = events("log").size();
        ParticleSystem* wild = ParticleSystem::create(file);
        ASSERT_NE(wild, nullptr);
        const auto logs = events("log");
        ASSERT_EQ(logs.size(), before + 1);
        EXPECT_NE(logs.back().find("particles: " + file + ": " + c.says), std::string::npos) << logs.back();
        EXPECT_LE(wild->maxParticles(), 2000u);
        scene->addChild(wild);
        frames(30);
        EXPECT_LE(wild->particles().size(), wild->maxParticles());
        // Has nothing to check in the cases where the maximum becomes 0.
        for (const ParticleSystem::Particle& p : wild->particles()) {
            EXPECT_TRUE(std::isfinite(p.position.x) && std::isfinite(p.position.y) && std::isfinite(p.size));
        }
        wild->removeFromParent(true);
        frames(1);
    }
}

TEST_F(ParticleTest, AMissingListIsReportedAndLeavesAtOnce) {
    engine::Scene* scene = runScene();
    ParticleSystem* ghost = ParticleSystem::create("ghost.plist");
    // A missing file still yields an emitter, so callers get an object that can be configured and
    // added as usual.
    ASSERT_NE(ghost, nullptr);
    ghost->setAutoRemoveOnFinish(true);
    scene->addChild(ghost);
    const auto missing = events("missing");
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_NE(missing[0].find(R"("what":"file","name":"ghost.plist")"), std::string::npos);
    frames(1);
    EXPECT_EQ(scene->childCount(), 0u);
}

}  // namespace
