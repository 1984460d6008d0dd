// The monkey itself: a clean run gives its figures and is the same run for the same seed; a planted
// fault (a crash, a broken rule, a hang) is found, reported, and its reproducer replays the fault
// and is the shortest prefix that does.
#include "apps/pantrio-sim/Monkey.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "apps/pantrio-sim/Script.h"
#include "engine/core/TypeName.h"
#include "engine/director/Director.h"
#include "engine/engine/Engine.h"
#include "engine/scene/Scene.h"

namespace pantrio::sim {
namespace {

MonkeyConfig config(double minutes, std::uint32_t seed) {
    MonkeyConfig c;
    c.options.seed = seed;
    c.options.clock = 1700000000;
    c.minutes = minutes;
    c.jumpMinutes = 1;
    c.hangSeconds = 30;  // a loaded test machine is no hang; the hang case sets its own
    return c;
}

std::string runningLayer(engine::Engine& engine) {
    const engine::Scene* scene = engine.director().runningScene();
    return scene == nullptr || scene->children().empty() ? "" : engine::typeName(*scene->children().front());
}

TEST(MonkeyTest, ACleanRunPlaysItsMinutesThroughManyScenesTheSameWayForTheSameSeed) {
    const MonkeyReport first = runMonkey(config(6, 5));
    ASSERT_FALSE(first.fault) << first.what;
    EXPECT_GE(first.simulatedMinutes, 6.0);
    EXPECT_GE(first.scenes.size(), 5u);
    EXPECT_TRUE(first.scenes.contains("TQMainLayer"));
    EXPECT_GT(first.inputs, 150);

    const MonkeyReport again = runMonkey(config(6, 5));
    EXPECT_EQ(again.inputs, first.inputs);
    EXPECT_EQ(again.scenes, first.scenes);
    EXPECT_NE(runMonkey(config(6, 6)).inputs, first.inputs);
}

// Visits played straight reach the endings a child reaches: the checkout by paying at a counter,
// every coin paid and the lion's closing scene, the quiz's result, and each road of the way there.
TEST(MonkeyTest, PlayingStraightReachesEveryCountersEndingAndTheRoadsBetweenTheScenes) {
    MonkeyConfig c = config(45, 11);
    c.goalShare = 0.6;
    const MonkeyReport report = runMonkey(c);
    ASSERT_FALSE(report.fault) << report.what;
    struct Reached {
        const char* layer;
        const char* ending;
    };
    const Reached wanted[] = {
        {"TQMainLayer", "to TQStartLionLayer"},
        {"TQMainLayer", "to Fruits_TestLayer"},
        {"TQStartLionLayer", "to NewChooseLayer"},
        {"NewChooseLayer", "to Vegetables_Fruit_Layer"},
        {"Vegetables_Fruit_Layer", "to CheckoutPageLayer"},  // paid: the monkey's jumps count apart
                                                             // {"Vegetables_Fruit_Layer", "scale full"},
        {"CheckoutPageLayer", "closing scene"},
        {"Fruits_TestLayer", "result"},
    };
    for (const Reached& w : wanted) {
        SCOPED_TRACE(std::string(w.layer) + ": " + w.ending);
        const auto scene = report.sceneFigures.find(w.layer);
        ASSERT_NE(scene, report.sceneFigures.end());
        EXPECT_GT(scene->second.goalVisits, 0);
        EXPECT_GT(scene->second.seconds, 0);
        const auto ending = scene->second.endings.find(w.ending);
        EXPECT_TRUE(ending != scene->second.endings.end() && ending->second > 0)
            << sceneFiguresText(report.sceneFigures);
    }
}

// The quiz is a tap away from the main menu (or a host request, or a jump): a planted rule that it
// must never run is broken within the first simulated minute, not at the start.
void noQuiz(engine::Engine& engine, std::vector<std::string>& faults) {
    if (runningLayer(engine) == "Fruits_TestLayer") {
        faults.push_back("planted: the quiz runs");
    }
}

constexpr std::uint32_t kPlantedSeed = 3;

TEST(MonkeyTest, APlantedRuleIsFoundAndItsReproducerIsTheShortestPrefixThatFails) {
    MonkeyConfig c = config(60, kPlantedSeed);
    c.extraCheck = noQuiz;
    const MonkeyReport report = runMonkey(c);
    ASSERT_TRUE(report.fault);
    EXPECT_NE(report.what.find("planted: the quiz runs"), std::string::npos) << report.what;
    ASSERT_TRUE(report.reproduced);
    ASSERT_FALSE(report.reproducer.empty());

    EXPECT_NE(replayInChild(c, report.reproducer).find("planted"), std::string::npos);
    const std::vector<std::string> shorter(report.reproducer.begin(), report.reproducer.end() - 1);
    EXPECT_EQ(replayInChild(c, shorter), "");

    // The file says how to replay it and holds exactly the lines, each one the simulator reads.
    const std::string text = reproducerText(c, report);
    EXPECT_NE(text.find("pantrio-sim --check --seed " + std::to_string(kPlantedSeed) + " --clock 1700000000"),
              std::string::npos);
    int number = 0;
    for (const std::string& line : report.reproducer) {
        EXPECT_NE(text.find(line + "\n"), std::string::npos);
        if (!line.starts_with("scene")) {
            EXPECT_FALSE(parseLine(line, ++number).error) << line;
        }
    }
}

TEST(MonkeyTest, ACrashAndAHangAreFaultsWithAReproducer) {
    const struct {
        const char* what;
        ExtraCheck check;
        double hangSeconds;
        const char* expected;
    } cases[] = {
        {"crash",
         [](engine::Engine& e, std::vector<std::string>&) {
             if (e.director().uptime() > 20) {
                 std::abort();
             }
         },
         30, "signal"},
        {"hang",
         [](engine::Engine& e, std::vector<std::string>&) {
             // Busy, as a frame stuck in a loop is: a frame that only waits is no hang this soon.
             if (e.director().uptime() > 20) {
                 const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(900);
                 while (std::chrono::steady_clock::now() < until) {
                 }
             }
         },
         0.4, "hang"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MonkeyConfig cfg = config(5, 1);
        cfg.hangSeconds = c.hangSeconds;
        cfg.extraCheck = c.check;
        const MonkeyReport report = runMonkey(cfg);
        ASSERT_TRUE(report.fault);
        EXPECT_NE(report.what.find(c.expected), std::string::npos) << report.what;
        EXPECT_TRUE(report.reproduced);
        EXPECT_FALSE(report.reproducer.empty());
    }
}

}  // namespace
}  // namespace pantrio::sim
