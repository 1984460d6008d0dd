// The monkey itself: a clean run gives its figures and is the same run for the same seed; a planted
// fault (a crash, a broken rule, a hang) is found, reported, and its reproducer replays the fault
// and is the shortest prefix that does.
#include "apps/pantrio-sim/Monkey.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "apps/pantrio-sim/Options.h"
#include "apps/pantrio-sim/Script.h"
#include "engine/core/ScreenMetrics.h"
#include "engine/core/TypeName.h"
#include "engine/director/Director.h"
#include "engine/engine/Engine.h"
#include "engine/resources/FileUtils.h"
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
        {"BuyDessertsLayer", "box full"},
        {"BuyDessertsLayer", "to CheckoutPageLayer"},
        {"NewChooseLayer", "to BuyToysLayer"},
        {"NewChooseLayer", "to BuyClothesLayer"},
        {"BuyToysLayer", "box wrapped"},
        {"BuyToysLayer", "to CheckoutPageLayer"},
        {"BuyClothesLayer", "box wrapped"},
        {"BuyClothesLayer", "to CheckoutPageLayer"},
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

// The words of the reproducer's replay line after the program's name, without its script.
std::vector<std::string> replayWords(const std::string& text) {
    const std::string start = "# Replay: pantrio-sim ";
    const std::size_t at = text.find(start);
    std::istringstream line(text.substr(at + start.size(), text.find('\n', at) - at - start.size()));
    std::vector<std::string> words;
    for (std::string word; line >> word;) {
        words.push_back(word);
    }
    if (words.size() >= 2 && words[words.size() - 2] == "--script") {
        words.resize(words.size() - 2);
    }
    return words;
}

// A fault that shows only with the run's own options (its pack, its surface, its screen, its
// service): replayed with the options the reproducer names, it fails again; with the defaults, not.
TEST(MonkeyTest, TheReproducerCarriesEveryOptionThatShapedTheRun) {
    namespace fs = std::filesystem;
    const fs::path pack = fs::temp_directory_path() / ("pantrio-monkey-pack-" + std::to_string(::getpid()));
    fs::remove(pack);
    fs::create_directory_symlink(PANTRIO_ASSET_PACK_DIR, pack);
    MonkeyConfig c = config(5, 1);
    c.options.assetsDir = pack.string();
    c.options.surfaceWidth = 1000;
    c.options.surfaceHeight = 600;
    c.options.dotsPerInch = 320;
    c.options.screenScale = 2;
    c.options.goodsUrl = "http://127.0.0.1:9";
    c.extraCheck = [pack](engine::Engine& e, std::vector<std::string>& faults) {
        const engine::ScreenMetrics metrics = e.director().screenMetrics();
        const auto url = e.config().settings.find("goods-url");
        if (e.director().uptime() > 10 && e.files().assetsPath().starts_with(pack.string()) &&
            e.director().frameSize().width == 1000 && e.director().frameSize().height == 600 &&
            metrics.dotsPerInch == 320 && metrics.scale == 2 && url != e.config().settings.end() &&
            url->second == "http://127.0.0.1:9") {
            faults.push_back("planted: a fault of this run's options");
        }
    };
    const MonkeyReport report = runMonkey(c);
    ASSERT_TRUE(report.fault);
    ASSERT_TRUE(report.reproduced);

    const std::vector<std::string> words = replayWords(reproducerText(c, report));
    const OptionsResult parsed = parseOptions(words);
    ASSERT_TRUE(parsed.error.empty()) << parsed.error;
    MonkeyConfig replay = config(5, 1);
    replay.options = parsed.options;
    replay.extraCheck = c.extraCheck;
    EXPECT_NE(replayInChild(replay, report.reproducer).find("planted"), std::string::npos)
        << "replayed as the reproducer says, the fault is gone";
    MonkeyConfig plain = config(5, 1);
    plain.extraCheck = c.extraCheck;
    EXPECT_EQ(replayInChild(plain, report.reproducer), "");
    fs::remove(pack);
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
