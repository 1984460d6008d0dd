/*
 * Checks that a small store of integers, booleans and strings keeps its values in a JSON file from
 * one opening to the next. The tests set values through one store, let it flush or close, and read
 * them back through a new store on the same folder. Other tests put damaged, foreign or leftover
 * files there first and watch the trace, which receives both the store's events and its log lines.
 * The order matters: a file must be in place before the store that reads it is opened.
 */
#include "engine/storage/KeyValueStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/trace/Trace.h"
#include "tests/engine/resources/TempFolder.h"

namespace {

using engine::KeyValueStore;

class KeyValueStoreTest : public ::testing::Test {
protected:
    // The tests judge the store by its trace lines, so recording must be on before a store is
    // opened.
    KeyValueStoreTest() { trace.setRecording(true); }

    // Each call gives a fresh store on the same folder, so what it reads can come only from the
    // file and not from an earlier store's memory.
    std::unique_ptr<KeyValueStore> open() { return std::make_unique<KeyValueStore>(files, trace, log); }

    // The order of these members matters: files takes its path from the folder, and log writes
    // into the trace, so each must be declared after what it uses.
    testing_support::TempFolder writable;
    engine::FileUtils files{"", writable.path()};
    engine::Trace trace;
    engine::Log log{trace.logSink()};
};

TEST_F(KeyValueStoreTest, ValuesSurviveAReopen) {
    {
        auto store = open();
        EXPECT_EQ(store->intValue("childId", 0), 0);
        store->setInt("childId", 7);
        store->setBool("particle_1", false);
        store->setBool("particle_2", true);
        // Quotes and non-ASCII letters must come through the JSON escaping unchanged.
        store->setString("name", "Ana \"Bo\" 小明");
        EXPECT_EQ(store->intValue("childId", 0), 7);
        ASSERT_TRUE(store->flush());
    }
    auto store = open();
    EXPECT_EQ(store->intValue("childId", 0), 7);
    // The defaults here are the opposite of the stored values, so a lost value would show instead
    // of passing by luck.
    EXPECT_FALSE(store->boolValue("particle_1", true));
    EXPECT_TRUE(store->boolValue("particle_2", false));
    EXPECT_EQ(store->stringValue("name", ""), "Ana \"Bo\" 小明");
    EXPECT_EQ(store->intValue("absent", -4), -4);
    EXPECT_TRUE(store->contains("particle_1"));
}

TEST_F(KeyValueStoreTest, ReadingTheWrongTypeGivesTheDefault) {
    auto store = open();
    store->setBool("flag", true);
    store->setInt("number", 3);
    // Types are not converted: a stored true is not read as 1, and the default 9 comes back.
    EXPECT_EQ(store->intValue("flag", 9), 9);
    EXPECT_FALSE(store->boolValue("number", false));
    EXPECT_EQ(store->stringValue("number", "d"), "d");
}

TEST_F(KeyValueStoreTest, EverySetAndFlushIsTraced) {
    auto store = open();
    store->setInt("childId", 12);
    store->setBool("particle_1", false);
    store->flush();
    // Each set leaves its line at once and the flush adds its own. There was no file to begin
    // with, and that is not logged as damage.
    ASSERT_EQ(trace.lines().size(), 3u);
    EXPECT_EQ(trace.lines()[0], R"({"t":0,"ev":"store","key":"childId","value":12})");
    EXPECT_EQ(trace.lines()[1], R"({"t":0,"ev":"store","key":"particle_1","value":false})");
    EXPECT_EQ(trace.lines()[2], R"({"t":0,"ev":"store","op":"flush"})");
}

TEST_F(KeyValueStoreTest, ADamagedFileReadsAsDefaultsWithOneLogLine) {
    // An empty file counts as damaged, unlike an absent one. The two million-deep cases make sure
    // that parsing does not use up the stack on nested input.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"cut short", R"({"childId": 7, "parti)"},
        {"not JSON", "\x01\x02garbage"},
        {"not an object", "[1, 2, 3]"},
        {"empty", ""},
        {"nested a million deep", std::string(1000000, '[')},
        {"an object nested a million deep", "{\"a\":" + std::string(1000000, '[')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writable.write(KeyValueStore::kFileName, c.text);
        // The trace is shared by all the cases, so it is emptied before each one to let the count
        // of one line hold.
        trace.clearLines();
        auto store = open();
        EXPECT_EQ(store->intValue("childId", 0), 0);
        EXPECT_TRUE(store->boolValue("particle_1", true));
        ASSERT_EQ(trace.lines().size(), 1u);
        EXPECT_NE(trace.lines()[0].find("pantrio-store.json"), std::string::npos) << trace.lines()[0];
        EXPECT_EQ(store->intValue("other", 1), 1);  // read once: no second line
        EXPECT_EQ(trace.lines().size(), 1u);
    }
}

TEST_F(KeyValueStoreTest, AfterDamageNewValuesAreWrittenOverTheBrokenFile) {
    writable.write(KeyValueStore::kFileName, "{{{");
    {
        auto store = open();
        store->setInt("childId", 5);
        ASSERT_TRUE(store->flush());
    }
    // Drops the complaint about the broken file, so that the check below judges just the second
    // opening.
    trace.clearLines();
    EXPECT_EQ(open()->intValue("childId", 0), 5);
    EXPECT_TRUE(trace.lines().empty());
}

TEST_F(KeyValueStoreTest, ValuesOfOtherKindsInTheFileAreLeftOut) {
    writable.write(KeyValueStore::kFileName, R"({"a": 1, "b": [1], "c": {"d": 2}, "e": 2.5, "f": "x"})");
    auto store = open();
    EXPECT_EQ(store->intValue("a", 0), 1);
    // Values of unsupported kinds are dropped on loading, so the key itself is absent. The number
    // 2.5 goes too and is not rounded to an integer, while its neighbours "a" and "f" are kept.
    EXPECT_FALSE(store->contains("b"));
    EXPECT_FALSE(store->contains("c"));
    EXPECT_FALSE(store->contains("e"));
    EXPECT_EQ(store->stringValue("f", ""), "x");
}

TEST_F(KeyValueStoreTest, UnflushedChangesAreWrittenWhenTheStoreCloses) {
    // The store is a temporary that is destroyed at the end of this statement. Its destructor has
    // to write the value, since nothing calls flush, and the next line reads it from the file.
    open()->setInt("childId", 3);
    EXPECT_EQ(open()->intValue("childId", 0), 3);
}

TEST_F(KeyValueStoreTest, AStaleTemporaryFileFromAKilledWriteIsRemovedAtTheNextLoad) {
    const std::string stale = std::string(KeyValueStore::kFileName) + ".new";
    writable.write(KeyValueStore::kFileName, R"({"childId": 4})");
    // The leftover is cut short and holds another value, 9. Reading 4 below shows that the real
    // file wins.
    writable.write(stale, R"({"childId": 9, "cut)");
    EXPECT_EQ(open()->intValue("childId", 0), 4);
    EXPECT_FALSE(std::filesystem::exists(writable.path() + stale));
}

// The folder given as the device's writable one may be relative to where the process started.
TEST(KeyValueStoreFolder, ARelativeWritableFolderKeepsTheValues) {
    testing_support::TempFolder root;
    std::filesystem::create_directory(root.path() + "w");
    // The current folder belongs to the whole process, so it is saved here and put back before the
    // test ends.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(root.path());
    engine::Trace trace;
    engine::Log log{trace.logSink()};
    {
        engine::FileUtils files{"", "w"};
        KeyValueStore store(files, trace, log);
        store.setInt("childId", 8);
        // EXPECT and not ASSERT: a failure must not leave the test before the old current folder
        // is restored.
        EXPECT_TRUE(store.flush());
    }
    {
        engine::FileUtils files{"", "w"};
        KeyValueStore store(files, trace, log);
        EXPECT_EQ(store.intValue("childId", 0), 8);
    }
    std::filesystem::current_path(before);
    // Compares the exact bytes: an indent of four spaces and a newline at the end.
    EXPECT_EQ(root.read(std::string("w/") + KeyValueStore::kFileName), "{\n    \"childId\": 8\n}\n");
    // A relative folder must be applied once; joining it twice would put the file under w/w.
    EXPECT_FALSE(std::filesystem::exists(root.path() + "w/w"));
}

TEST_F(KeyValueStoreTest, AFlushThatCannotWriteSaysSo) {
    // The folder is not created here, and the store does not create it either, so the write has to
    // fail.
    engine::FileUtils nowhere{"", writable.path() + "missing-folder/"};
    KeyValueStore store(nowhere, trace, log);
    store.setInt("childId", 1);
    EXPECT_FALSE(store.flush());
    // The failure is reported twice, by the return value and by a log line, which is the last one
    // in the trace.
    EXPECT_NE(trace.lines().back().find("cannot write"), std::string::npos);
}

}  // namespace
