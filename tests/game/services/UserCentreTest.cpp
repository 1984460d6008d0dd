// The user-centre bridge: the text with its digest, the child check in the store, and the
// open-level road through the level loader.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include <rapidjson/document.h>

#include "engine/engine/Engine.h"
#include "engine/storage/KeyValueStore.h"
#include "game/host/TQUserSingleton.h"
#include "tests/engine/resources/TempFolder.h"
#include "tests/game/GameTrace.h"
#include "tests/support/Sim.h"

namespace pantrio::test {
namespace {

using Strings = std::vector<std::string>;

std::size_t countLogs(Sim& sim, std::size_t since, const std::string& prefix) {
    const Strings logs = sim.logs(since);
    return static_cast<std::size_t>(std::count_if(
        logs.begin(), logs.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

TEST(UserCentre, TheSameTextTwiceIsSkippedByItsDigestEvenWhenItDidNotParse) {
    Sim sim;
    sim.advance(0.5);
    for (const char* text : {R"({"data":{},"childId":7})", "{not json"}) {
        SCOPED_TRACE(text);
        const std::size_t mark = sim.mark();
        sim.host(std::string("levels-info ") + text);
        sim.host(std::string("levels-info ") + text);
        EXPECT_EQ(countLogs(sim, mark, "parseTheLevelsInfo"), 2u);
        EXPECT_LE(countLogs(sim, mark, "checkTheChildId"), 1u);
    }
}

TEST(UserCentre, ANewChildResetsTheFlagsOnceAndIsStoredAtOnce) {
    testing_support::TempFolder device;
    sim::Options options = Sim::defaultOptions();
    options.writableDir = device.path();
    Sim sim(options);
    sim.advance(0.5);
    engine::KeyValueStore& store = sim.engine().store();
    store.setBool("particle_1", true);
    store.setBool("particle_2", true);

    std::size_t mark = sim.mark();
    sim.host(R"(levels-info {"childId":9})");  // no "data": changes nothing
    EXPECT_FALSE(store.contains("childId"));
    EXPECT_TRUE(store.boolValue("particle_1"));

    sim.host(R"(levels-info {"data":[1],"childId":9})");
    EXPECT_EQ(store.intValue("childId"), 9);
    EXPECT_FALSE(store.boolValue("particle_1", true));
    EXPECT_FALSE(store.boolValue("particle_2", true));
    EXPECT_NE(std::find(sim.logs(mark).begin(), sim.logs(mark).end(), "checkTheChildId 9 : 0"),
              sim.logs(mark).end());
    // Written at once: the device's file holds it.
    std::ifstream file(store.filePath(), std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    const std::string saved = text.str();
    rapidjson::Document doc;
    doc.Parse(saved.c_str());
    ASSERT_TRUE(doc.IsObject()) << saved;
    ASSERT_TRUE(doc.HasMember("childId")) << saved;
    EXPECT_EQ(asNumber(doc["childId"]), 9) << saved;

    // The same child again (another text) leaves the flags alone.
    store.setBool("particle_1", true);
    sim.host(R"(levels-info {"data":{},"childId":9,"more":1})");
    EXPECT_TRUE(store.boolValue("particle_1"));
}

// A text with "data" but no whole child id in int's range is the plug-in's mistake, not another
// child: the stored child and both flags stay, and the log says why.
TEST(UserCentre, ATextWithoutAnIntegerChildIdChangesNothingButALogLine) {
    Sim sim;
    sim.advance(0.5);
    engine::KeyValueStore& store = sim.engine().store();
    sim.host(R"(levels-info {"data":{},"childId":9})");
    ASSERT_EQ(store.intValue("childId"), 9);
    store.setBool("particle_1", true);
    store.setBool("particle_2", true);
    for (const char* text : {R"({"data":{}})", R"({"data":{},"childId":"12abc"})",
                             R"({"data":{},"childId":1e1})", R"({"data":{},"childId":2147483648})",
                             R"({"data":{},"childId":-2147483649})", R"({"data":{},"childId":null})"}) {
        SCOPED_TRACE(text);
        const std::size_t mark = sim.mark();
        sim.host(std::string("levels-info ") + text);
        EXPECT_EQ(store.intValue("childId"), 9);
        EXPECT_TRUE(store.boolValue("particle_1"));
        EXPECT_TRUE(store.boolValue("particle_2"));
        EXPECT_EQ(countLogs(sim, mark, "checkTheChildId"), 0u);
        EXPECT_EQ(countLogs(sim, mark, "parseTheLevelsInfo: no integer childId"), 1u);
        EXPECT_TRUE(sim.eventsSince(mark, "store").empty());
    }
}

// The settings file in a state no read can use: the game does not wait on it, plays on defaults,
// stores the new child in a file of its own, and keeps the old one aside.
TEST(UserCentre, ASettingsFileThatCannotBeReadLeavesTheGamePlayingOnDefaults) {
    namespace fs = std::filesystem;
    const std::vector<std::pair<const char*, void (*)(const std::string&)>> cases = {
        {"a FIFO", [](const std::string& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
        {"a link to an endless device",
         [](const std::string& file) { fs::create_symlink("/dev/zero", file); }},
        {"a file whose read fails",
         [](const std::string& file) { fs::create_symlink("/proc/self/mem", file); }},
    };
    for (const auto& [what, make] : cases) {
        SCOPED_TRACE(what);
        testing_support::TempFolder device;
        const std::string file = device.path() + engine::KeyValueStore::kFileName;
        make(file);
        sim::Options options = Sim::defaultOptions();
        options.writableDir = device.path();
        Sim sim(options);
        sim.advance(2.0);
        EXPECT_EQ(sim.dump().layer(), "TQMainLayer");
        sim.host(R"(levels-info {"data":{},"childId":5})");
        EXPECT_EQ(sim.engine().store().intValue("childId"), 5);
        EXPECT_TRUE(fs::is_regular_file(file)) << "the new child was not stored";
        EXPECT_TRUE(fs::exists(fs::symlink_status(file + engine::KeyValueStore::kAsideSuffix)));
    }
}

struct Level {
    int id;
    const char* loader;  // the layer that replaces the scene, null: the scene stays
};

TEST(UserCentre, OpenLevelRequestsGoThroughTheLoader) {
    for (const Level& level :
         {Level{102, "TQLoadLevelLayer"}, Level{103, "TQLoadLevelLayer"}, Level{42, nullptr}}) {
        SCOPED_TRACE(level.id);
        Sim sim;
        sim.advance(0.5);
        const std::size_t mark = sim.mark();
        sim.host("open-level " + std::to_string(level.id));
        EXPECT_EQ(TQUserSingleton::pendingLevelId, 0);
        sim.frames(2);
        const auto changes = sim.eventsSince(mark, "scene");
        if (level.loader == nullptr) {
            EXPECT_TRUE(changes.empty());
            continue;
        }
        ASSERT_FALSE(changes.empty());
        EXPECT_EQ(changes[0].str("layer"), level.loader);
        EXPECT_EQ(changes[0].str("transition"), "none");
    }
}

TEST(UserCentre, AnOpenLevelRequestBeforeTheBridgeIsOnlyRemembered) {
    Sim sim;
    sim.advance(0.5);
    TQUserSingleton::destroyInstance();
    const std::size_t mark = sim.mark();
    TQUserSingleton::jniCallBack_openTheLevel(102);
    sim.frames(2);
    EXPECT_EQ(TQUserSingleton::pendingLevelId, 102);
    EXPECT_TRUE(sim.eventsSince(mark, "scene").empty());
}

// While the opening video plays, the main menu waits and no scene runs: a level opened then would
// start the game behind the video, and the menu arriving at the video's end would throw it away.
TEST(UserCentre, AnOpenLevelRequestDuringTheOpeningVideoIsOnlyRemembered) {
    sim::Options options = Sim::defaultOptions();
    options.autoMovieEnd = false;
    Sim sim(options);
    sim.advance(0.5);
    const std::size_t mark = sim.mark();
    sim.host("open-level 103");
    sim.advance(1.0);
    EXPECT_EQ(TQUserSingleton::pendingLevelId, 103);
    EXPECT_TRUE(sim.eventsSince(mark, "scene").empty());
    EXPECT_TRUE(sim.eventsSince(mark, "music").empty()) << "the game made sound behind the video";
    sim.host("movie-end");
    sim.advance(2.0);
    EXPECT_EQ(sim.dump().layer(), "TQMainLayer");
    // Once the game runs, the host's request opens the level.
    sim.host("open-level 102");
    sim.advance(1.0);
    EXPECT_EQ(TQUserSingleton::pendingLevelId, 0);
    EXPECT_EQ(sim.dump().layer(), "Vegetables_Fruit_Layer");
}

TEST(UserCentre, TheFirstBridgeAsksForTheTextAndTheParentsButtonOpensTheCentre) {
    Sim sim;
    EXPECT_EQ(hostCalls(sim, 0).front(), "sendMSG_getTheLevelsOfApp()");
    sim.advance(0.5);
    const std::size_t mark = sim.mark();
    sim.tap(1220, 700);
    const Strings calls = hostCalls(sim, mark);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "sendMSG_openUsercenter()"), calls.end());
}

}  // namespace
}  // namespace pantrio::test
