// The key-value store against a hostile disk: a file cut short at every byte, random bytes, a folder
// in its place, a FIFO, a device, a read error, a read-only folder, a full disk during a flush and a process
// killed during one. Afterwards the store holds the old or the new contents, never a mix, and a file it
// cannot read gives the defaults with one log line.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/trace/Trace.h"
#include "tests/engine/resources/TempFolder.h"

namespace {

using engine::KeyValueStore;

class StoreFaultsTest : public ::testing::Test {
protected:
    StoreFaultsTest() { trace.setRecording(true); }

    std::unique_ptr<KeyValueStore> open() { return std::make_unique<KeyValueStore>(files, trace, log); }

    // Writes a store of three values through the store itself and returns the file's bytes.
    std::string storedFile(int childId, const std::string& name) {
        auto store = open();
        store->setInt("childId", childId);
        store->setBool("particle_1", false);
        store->setString("name", name);
        EXPECT_TRUE(store->flush());
        store.reset();
        return writable.read(KeyValueStore::kFileName);
    }

    std::size_t logLines() {
        std::size_t n = 0;
        for (const std::string& line : trace.lines()) {
            n += line.find(R"("ev":"log")") != std::string::npos ? 1 : 0;
        }
        return n;
    }

    testing_support::TempFolder writable;
    engine::FileUtils files{"", writable.path()};
    engine::Trace trace;
    engine::Log log{trace.logSink()};
};

TEST_F(StoreFaultsTest, AFileCutShortAtAnyByteReadsWholeOrAsDefaultsWithOneLogLine) {
    const std::string full = storedFile(7, "Ana");
    for (std::size_t cut = 0; cut < full.size(); ++cut) {
        SCOPED_TRACE("cut at byte " + std::to_string(cut));
        writable.write(KeyValueStore::kFileName, full.substr(0, cut));
        trace.clearLines();
        auto store = open();
        const int child = store->intValue("childId", 0);
        if (child == 7) {
            // Only the last line break can go without losing a value.
            EXPECT_EQ(store->stringValue("name", ""), "Ana");
            EXPECT_FALSE(store->boolValue("particle_1", true));
            EXPECT_EQ(logLines(), 0u);
        } else {
            EXPECT_EQ(child, 0);
            EXPECT_EQ(store->stringValue("name", "-"), "-");
            EXPECT_TRUE(store->boolValue("particle_1", true));
            EXPECT_EQ(logLines(), 1u);
        }
    }
}

TEST_F(StoreFaultsTest, RandomBytesReadAsDefaultsWithOneLogLine) {
    std::mt19937 random(13);
    for (int round = 0; round < 200; ++round) {
        std::string junk(random() % 300, '\0');
        for (char& c : junk) {
            c = static_cast<char>(random());
        }
        writable.write(KeyValueStore::kFileName, junk);
        trace.clearLines();
        auto store = open();
        EXPECT_EQ(store->intValue("childId", -1), -1);
        EXPECT_LE(logLines(), 1u);
    }
}

// What cannot be read as a settings file may still hold the child's settings: it is moved aside,
// never waited on (a FIFO with no writer would block the game thread for ever), never read to the
// end of an endless device, and the game plays on defaults whose next flush works.
TEST_F(StoreFaultsTest, WhatCannotBeReadIsKeptAsideAndTheGamePlaysOnDefaults) {
    namespace fs = std::filesystem;
    const std::string file = writable.path() + KeyValueStore::kFileName;
    const std::string aside = file + KeyValueStore::kAsideSuffix;
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"a FIFO with no writer", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
         "is a FIFO, not a regular file"},
        {"a folder holding a file",
         [&] {
             fs::create_directory(file);
             writable.write(std::string(KeyValueStore::kFileName) + "/inside.json", "{}");
         },
         "is a folder, not a regular file"},
        // Reading the process's memory at offset 0 fails with EIO, also for root, who reads any
        // file whatever its mode.
        {"a file whose read fails", [&] { fs::create_symlink("/proc/self/mem", file); }, "cannot be read"},
        {"a link to an endless device", [&] { fs::create_symlink("/dev/zero", file); },
         "is a character device"},
        {"a file far larger than settings",
         [&] {
             writable.write(KeyValueStore::kFileName, "{\"childId\":7," + std::string(3 << 20, ' ') + "}");
         },
         "is larger than 1048576 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        trace.clearLines();
        c.make();
        auto store = open();
        EXPECT_EQ(store->intValue("childId", 0), 0);
        ASSERT_EQ(logLines(), 1u);
        EXPECT_NE(trace.lines().back().find(c.says), std::string::npos) << trace.lines().back();
        EXPECT_NE(trace.lines().back().find("kept as " + aside), std::string::npos) << trace.lines().back();
        std::error_code ec;
        EXPECT_TRUE(fs::exists(fs::symlink_status(aside, ec))) << "the old file is gone";
        store->setInt("childId", 4);
        EXPECT_TRUE(store->flush());
        store.reset();
        EXPECT_EQ(open()->intValue("childId", 0), 4);
        if (std::string(c.what) == "a folder holding a file") {
            EXPECT_EQ(writable.read(std::string(KeyValueStore::kFileName) + ".unreadable/inside.json"), "{}");
        }
        fs::remove_all(aside);
        fs::remove(file);
    }
}

TEST_F(StoreFaultsTest, ASecondUnreadableFileDoesNotTakeThePlaceOfTheFirst) {
    const std::string file = writable.path() + KeyValueStore::kFileName;
    writable.write(std::string(KeyValueStore::kFileName) + KeyValueStore::kAsideSuffix, "first");
    std::filesystem::create_symlink("/proc/self/mem", file);
    EXPECT_EQ(open()->intValue("childId", 3), 3);
    EXPECT_EQ(writable.read(std::string(KeyValueStore::kFileName) + KeyValueStore::kAsideSuffix), "first");
    EXPECT_TRUE(std::filesystem::is_symlink(file + KeyValueStore::kAsideSuffix + "-1"));
}

// The new file's name taken by a folder (or a FIFO, or a link) must not make every flush fail.
TEST_F(StoreFaultsTest, SomethingInPlaceOfTheNewFileDoesNotStopTheFlushes) {
    const std::string temp = writable.path() + KeyValueStore::kFileName + engine::FileUtils::kNewFileSuffix;
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"a folder holding a file",
         [&] {
             std::filesystem::create_directory(temp);
             writable.write(std::string(KeyValueStore::kFileName) + ".new/x", "x");
         }},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(temp.c_str(), 0600), 0); }},
        {"a link elsewhere", [&] { std::filesystem::create_symlink(writable.path() + "elsewhere", temp); }},
    };
    int id = 1;
    for (const auto& [what, make] : cases) {
        SCOPED_TRACE(what);
        auto store = open();
        (void)store->intValue("childId");  // the store is read before the name is taken
        make();
        for (int flush = 0; flush < 2; ++flush) {
            store->setInt("childId", ++id);
            EXPECT_TRUE(store->flush());
        }
        store.reset();
        EXPECT_EQ(open()->intValue("childId", 0), id);
        EXPECT_FALSE(std::filesystem::exists(writable.path() + "elsewhere"));
        std::filesystem::remove_all(temp);
    }
}

TEST_F(StoreFaultsTest, AReadOnlyFolderKeepsTheOldFileAndTheFlushFails) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root writes into read-only folders; the full-disk case covers a refused write";
    }
    const std::string old = storedFile(7, "Ana");
    ::chmod(writable.path().c_str(), 0555);
    auto store = open();
    store->setInt("childId", 8);
    EXPECT_FALSE(store->flush());
    ::chmod(writable.path().c_str(), 0755);
    EXPECT_EQ(writable.read(KeyValueStore::kFileName), old);
}

// A child process whose files may not grow past a few bytes: the disk is full for it.
TEST_F(StoreFaultsTest, AFullDiskDuringAFlushKeepsTheOldFile) {
    const std::string old = storedFile(7, "Ana");
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);  // a refused write, not a killed process
        const rlimit limit{16, 16};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        auto store = open();
        store->setString("name", std::string(4096, 'x'));
        ::_exit(store->flush() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the flush said it wrote";
    EXPECT_EQ(writable.read(KeyValueStore::kFileName), old);
    EXPECT_FALSE(std::filesystem::exists(writable.path() + KeyValueStore::kFileName + std::string(".new")));
    trace.clearLines();
    EXPECT_EQ(open()->intValue("childId", 0), 7);
    EXPECT_EQ(logLines(), 0u);
}

// A child flushes two large contents in turn without end and is killed at a random moment: the file
// is always one of them whole.
TEST_F(StoreFaultsTest, AProcessKilledDuringAFlushLeavesTheOldOrTheNewContents) {
    storedFile(1, std::string(200000, 'a'));
    std::mt19937 random(5);
    for (int round = 0; round < 12; ++round) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            auto store = open();
            for (int i = 2;; ++i) {
                store->setInt("childId", i);
                store->setString("name", std::string(200000, static_cast<char>('a' + i % 26)));
                store->flush();
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + random() % 20000));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        trace.clearLines();
        auto store = open();
        const int child = store->intValue("childId", 0);
        ASSERT_GE(child, 1) << "round " << round << ": the file did not read";
        EXPECT_EQ(store->stringValue("name", ""),
                  std::string(200000, static_cast<char>('a' + (child == 1 ? 0 : child % 26))));
        EXPECT_EQ(logLines(), 0u);
    }
}

}  // namespace
